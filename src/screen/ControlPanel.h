#pragma once
// The control panel: line 1 is the cell line (the pointer's address, protection, type and
// content) or the application's own text; lines 2 and 3 show the application's texts unless a
// prompt, the line editor or a menu owns them. The cell line is built once per pointer move and
// kept, so redrawing the panel needs no cell lookup.
#include <array>
#include <cstdint>
#include <string_view>

#include "cells/TextBuilder.h"
#include "screen/DisplayCellSource.h"
#include "screen/DisplayLayout.h"
#include "screen/FormatCell.h"
#include "screen/PanelText.h"
#include "screen/StatusLine.h"
#include "screen/Video.h"
#include "screen/WindowState.h"

namespace sheetrun::screen {

class ControlPanel {
 public:
  static constexpr int kCellLineWidth = 80;
  static constexpr int kNumberWidth = 12;

  ControlPanel(Video& video, cells::TextBuilder& text, DisplayCellSource& cells,
               const CellFormatter& formatter, const FormatSettings& settings,
               const WindowSet& windows, const PanelTexts& texts, PanelTextLayout& layout_texts,
               const DisplayLayout& layout, const LayoutSwitches& switches, StatusLine& status)
      : video_(video),
        text_(text),
        cells_(cells),
        formatter_(formatter),
        settings_(settings),
        windows_(windows),
        texts_(texts),
        layout_texts_(layout_texts),
        layout_(layout),
        switches_(switches),
        status_(status) {}

  // Rebuilds the cell line from the cell under the pointer and writes it.
  void DrawCellLine();
  // Writes panel line 1 from the kept cell line (or its application text) and lines 2 and 3.
  void DrawControlPanel();

  std::string_view CellLine() const {
    return {cell_line_.data(), static_cast<size_t>(cell_line_length_)};
  }

 private:
  bool Suppressed() const { return video_.graph_shown != 0 || video_.panel_frozen != 0; }
  void BuildCellLine();
  void WriteLineOne();

  Video& video_;
  cells::TextBuilder& text_;
  DisplayCellSource& cells_;
  const CellFormatter& formatter_;
  const FormatSettings& settings_;
  const WindowSet& windows_;
  const PanelTexts& texts_;
  PanelTextLayout& layout_texts_;
  const DisplayLayout& layout_;
  const LayoutSwitches& switches_;
  StatusLine& status_;
  std::array<char, kCellLineWidth> cell_line_{};
  int cell_line_length_ = 0;
};

}  // namespace sheetrun::screen
