#pragma once
// The prompt layer's view of the worksheet display: its layout words, its mode word and its
// redraws.
#include <cstdint>

#include "screen/PromptPanel.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::screen {

class PromptDisplayPanel : public PromptPanel {
 public:
  // message_on_status_line: the setting; screen_set_up: set once the worksheet screen is drawn.
  PromptDisplayPanel(WorksheetDisplay& display, const int16_t& message_on_status_line,
                     const bool& screen_set_up)
      : display_(display),
        message_on_status_line_(message_on_status_line),
        screen_set_up_(screen_set_up) {}

  int PanelRight() const override { return display_.layout.panel_right; }
  int StatusLineRow() const override { return display_.layout.StatusLineRow(); }
  bool BoxedLayout() const override { return display_.switches.boxed != 0; }
  bool MessageOnStatusLine() const override { return message_on_status_line_ != 0; }
  bool ScreenSetUp() const override { return screen_set_up_; }
  int ModeNo() const override { return display_.ModeNo(); }
  void DrawModeIndicator(int mode_no) override { display_.DrawModeIndicator(mode_no); }
  void DrawControlPanel() override { display_.DrawControlPanel(); }
  void DrawStatusLine() override { display_.DrawStatusLine(); }

 private:
  WorksheetDisplay& display_;
  const int16_t& message_on_status_line_;
  const bool& screen_set_up_;
};

}  // namespace sheetrun::screen
