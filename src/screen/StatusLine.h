#pragma once
// The status line below the worksheet: the indicators at their fixed columns, an application's
// status text or shift-key legend in their place, and the mode word (READY, MENU, ...), which can
// also sit at the right end of the top panel line.
#include <cstdint>

#include "cells/TextBuilder.h"
#include "screen/DisplayInputs.h"
#include "screen/DisplayLayout.h"
#include "screen/PanelText.h"
#include "screen/Video.h"

namespace sheetrun::screen {

// ModeNo values; any other value reads as READY.
enum ModeNo : int16_t {
  kReadyMode = 0,
  kWaitMode = 1,
  kPointMode = 2,
  kEditMode = 4,
  kMenuMode = 5,
  kFindMode = 8,
};

class StatusLine {
 public:
  StatusLine(Video& video, cells::TextBuilder& text, const DisplayInputs& inputs,
             const PanelTexts& texts, PanelTextLayout& layout_texts, const DisplayLayout& layout,
             const LayoutSwitches& switches)
      : video_(video),
        text_(text),
        inputs_(inputs),
        texts_(texts),
        layout_texts_(layout_texts),
        layout_(layout),
        switches_(switches) {}

  // The current mode, recorded by DrawModeIndicator.
  int16_t mode_no = kReadyMode;

  void DrawStatusLine();
  // Records the mode and draws its word.
  void DrawModeIndicator(int mode);

  // Where the last mode word began (0: none drawn yet).
  int ModeColumn() const { return mode_column_; }

 private:
  bool Suppressed() const { return video_.graph_shown != 0 || video_.panel_frozen != 0; }

  Video& video_;
  cells::TextBuilder& text_;
  const DisplayInputs& inputs_;
  const PanelTexts& texts_;
  PanelTextLayout& layout_texts_;
  const DisplayLayout& layout_;
  const LayoutSwitches& switches_;
  int mode_column_ = 0;
};

}  // namespace sheetrun::screen
