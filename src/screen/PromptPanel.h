#pragma once
// What menus, prompts and messages need from the worksheet display: the panel's geometry and
// layout switches, the mode word and the redraws of the control panel and the status line.
// The worksheet display implements it; PlainPromptPanel stands in until it is wired and in tests.
#include <cstdint>

#include "screen/KeyInputHooks.h"
#include "screen/StatusLine.h"

namespace sheetrun::screen {

class PromptPanel : public StatusLineHook {
 public:
  // The right column of the control panel and the status line.
  virtual int PanelRight() const = 0;
  virtual int StatusLineRow() const = 0;
  // The boxed layout: the panel, menus and prompts are drawn in pop-up boxes.
  virtual bool BoxedLayout() const = 0;
  // The setting that puts messages on the status line instead of panel line 1.
  virtual bool MessageOnStatusLine() const = 0;
  // False until the screen has been laid out for the worksheet.
  virtual bool ScreenSetUp() const = 0;
  // The mode word's number (ModeNo of the status line).
  virtual int ModeNo() const = 0;
  // Draws the mode word and records the mode.
  virtual void DrawModeIndicator(int mode_no) = 0;
  virtual void DrawControlPanel() = 0;
};

class PlainPromptPanel : public PromptPanel {
 public:
  int16_t panel_right = 80;
  int16_t status_line_row = 25;
  bool boxed_layout = false;
  bool message_on_status_line = false;
  bool screen_set_up = true;
  int mode_no = kReadyMode;
  int control_panel_draws = 0;
  int status_line_draws = 0;

  int PanelRight() const override { return panel_right; }
  int StatusLineRow() const override { return status_line_row; }
  bool BoxedLayout() const override { return boxed_layout; }
  bool MessageOnStatusLine() const override { return message_on_status_line; }
  bool ScreenSetUp() const override { return screen_set_up; }
  int ModeNo() const override { return mode_no; }
  void DrawModeIndicator(int mode) override { mode_no = mode; }
  void DrawControlPanel() override { ++control_panel_draws; }
  void DrawStatusLine() override { ++status_line_draws; }
};

}  // namespace sheetrun::screen
