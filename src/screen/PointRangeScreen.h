#pragma once
// Range pointing over the real screen: the prompt area, the key reader, the line editor for typed
// ranges, the store's error text for an invalid one, the list of range names for F3, and the
// highlighted rectangle over the worksheet display.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cells/TextBuilder.h"
#include "screen/LineEditor.h"
#include "screen/ListView.h"
#include "screen/MessageDisplay.h"
#include "screen/PointRange.h"
#include "screen/Prompt.h"
#include "screen/PromptArea.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::screen {

class DisplayPointRangeScreen : public PointRangeScreen {
 public:
  // The names for F3, in table order.
  using NameList = std::function<std::vector<std::string>()>;

  DisplayPointRangeScreen(WorksheetDisplay& display, Video& video, KeyInput& keys, ErrorBell& bell,
                          Prompts& prompts, PromptArea& area, LineEditor& editor,
                          MessageDisplay& messages, ListView& list, cells::TextBuilder& builder,
                          NameList names)
      : display_(display),
        video_(video),
        keys_(keys),
        bell_(bell),
        prompts_(prompts),
        area_(area),
        editor_(editor),
        messages_(messages),
        list_(list),
        builder_(builder),
        names_(std::move(names)) {}

  KeyCode GetKey() override { return keys_.GetKey(); }
  void ErrorBeep() override { bell_.ErrorBeep(); }
  std::string MessageText(int msg_no) override { return prompts_.MessageText(msg_no); }
  void ShowPrompt(std::string_view text) override { area_.Show(text); }
  void ClosePrompt() override {
    area_.Close();
    display_.DrawControlPanel();
  }
  void LiftPrompt() override {
    if (area_.BoxOpen()) area_.Close();
  }
  int ModeNo() const override { return display_.ModeNo(); }
  void SetMode(int mode_no) override { display_.DrawModeIndicator(mode_no); }
  void ShowHighlight(const cells::CellRange* rect) override;
  void ShowPointer() override {
    LiftPrompt();
    display_.ShowCellPointer();
  }
  void RedrawWindows() override;
  int16_t EditTyped(std::string_view prompt, std::string& text) override;
  void ReportInvalidCoordinate() override {
    builder_.PushEmptyText();
    builder_.AppendErrorText(10);
    messages_.ShowMessage();
  }
  std::optional<std::string> ChooseName() override;

 private:
  void Paint(const cells::CellRange& rect, bool on);

  WorksheetDisplay& display_;
  Video& video_;
  KeyInput& keys_;
  ErrorBell& bell_;
  Prompts& prompts_;
  PromptArea& area_;
  LineEditor& editor_;
  MessageDisplay& messages_;
  ListView& list_;
  cells::TextBuilder& builder_;
  NameList names_;
  std::optional<cells::CellRange> shown_;
};

}  // namespace sheetrun::screen
