#pragma once
// Where the control panel, the worksheet area and the status line lie on the screen. The layout
// words follow from three switches of the settings and the screen size, and every drawing
// operation of the worksheet display reads them.
#include <cstdint>

namespace sheetrun::screen {

// Each switch is a yes/no word: any value other than 0 reads as yes.
struct LayoutSwitches {
  int16_t boxed = 0;             // panel and menus in pop-up boxes
  int16_t no_border = 0;         // no row numbers and no column letters
  int16_t borderless_panel = 0;  // with no_border: the panel loses the cell address too
  int16_t mode_on_top = 0;       // the mode word at the right end of panel line 1
  int16_t status_line_off = 0;   // the status line stays blank
};

struct DisplayLayout {
  int16_t panel_right = 80;  // right column of the panel and the status line
  int16_t work_bottom = 24;  // last line of the worksheet area; the status line is the next one
  int16_t border_rows = 4;   // lines above the first cell line
  int16_t border_width = 4;  // width of the row-number border
  // The line above the first cell line carries the column letters.
  bool column_letters = true;

  int StatusLineRow() const { return work_bottom + 1; }
  // First line of the first window: its letter line, or its first cell line without letters.
  int WindowTop() const { return column_letters ? border_rows : border_rows + 1; }
};

// last_screen_row is zero-based (24, 42 or 49), as the video layer keeps it.
DisplayLayout ComputeLayout(const LayoutSwitches& switches, int screen_width, int last_screen_row);

}  // namespace sheetrun::screen
