#pragma once
// Column widths: Worksheet Column Set-Width and Reset-Width for the current column, Column-Range
// for a range of columns, and Worksheet Global ColWidth for the current window's width. The width
// prompt offers the width in force; Left and Right change it by one and show it at once while the
// prompt stays, a typed width from 1 to 240 is taken, and Esc puts back the widths that were in
// force before the prompt. The widths go into the worksheet state, so that saved parameters keep
// them.
#include <cstdint>
#include <functional>
#include <vector>

#include "commands/CommandScreen.h"
#include "program/StateImage.h"
#include "screen/Prompt.h"
#include "screen/WindowState.h"
#include "screen/WorksheetColumns.h"

namespace sheetrun::commands {

class ColumnWidths {
 public:
  static constexpr int kColumnWidthMsg = 173;  // "Enter column width (0-240)"
  static constexpr int kGlobalWidthMsg = 212;  // "Enter Global column width (1-240)"
  static constexpr int kRangeMsg = 246;        // "Enter range for column-width change"
  static constexpr int kColumnRangeMenu = 105;
  static constexpr int kLowest = 1;
  static constexpr int kHighest = 240;

  struct Parts {
    screen::Prompts& prompts;
    screen::WindowSet& windows;
    screen::WorksheetColumns& columns;
    program::StateImage& state;
    MenuPrompt menu;
    // A range of columns pointed with the prompt: false when escaped.
    std::function<bool(int msg_no, int& first_column, int& last_column)> point_columns;
    // The windows drawn again with the widths in force (the prompt stays).
    std::function<void()> redraw_windows;
  };
  explicit ColumnWidths(Parts parts) : p_(std::move(parts)) {}

  // The Worksheet Column items by their codes: 1 Set-Width, 2 Reset-Width, 5 Column-Range. What
  // the command leaves for menu 39: 0 escaped, 1 done, -1 Ctrl+Break.
  int16_t ColumnCommand(int code);
  // Worksheet Global ColWidth.
  int16_t GlobalWidth();

  // Stores a width (0: the global width) for the columns, in the display and the state.
  void SetWidths(int first_column, int last_column, int width);

 private:
  int16_t SetRange(int first_column, int last_column);

  Parts p_;
};

}  // namespace sheetrun::commands
