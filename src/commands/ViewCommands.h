#pragma once
// Worksheet Titles (menu 2) and Worksheet Windows (menu 3): the menus and what each item does to
// the windows, the refusals (the bell, or message 254 for a hidden column in the titles), the
// full redraw after a change, and the window state kept for saved parameters.
#include <cstdint>
#include <functional>

#include "commands/CommandScreen.h"
#include "program/StateImage.h"
#include "screen/MovePointer.h"
#include "screen/TitlesAndWindows.h"

namespace sheetrun::commands {

class ViewCommands {
 public:
  static constexpr int kTitlesMenu = 2;
  static constexpr int kWindowsMenu = 3;

  struct Parts {
    screen::WindowSet& windows;
    const screen::WorksheetColumns& columns;
    const screen::MovePointer& mover;  // the movement area of the current window
    program::StateImage& state;
    MenuPrompt menu;
    std::function<void()> error_beep;
    std::function<void(int msg_no)> show_message;
    std::function<void()> redraw;
  };
  explicit ViewCommands(Parts parts) : p_(std::move(parts)), views_(p_.windows, p_.columns) {}

  // What each leaves for the Worksheet menu: 0 escaped, 1 done (refused ones too), -1 Ctrl+Break.
  int16_t Titles();
  int16_t Windows();

 private:
  // The bell or the message for a refusal; true when the windows changed.
  bool Report(screen::ViewChange change);
  int16_t Finish(bool changed);

  Parts p_;
  screen::TitlesAndWindows views_;
};

}  // namespace sheetrun::commands
