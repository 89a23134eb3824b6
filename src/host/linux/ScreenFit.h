#pragma once
// The PC screen in a terminal of any size. A larger terminal shows it whole at the top left. A
// smaller one shows what fits and gives its last line to a notice, in reverse video, of the rows
// and columns the screen needs; the screen buffer itself is never touched.
#include <string>

namespace sheetrun::host {

struct ScreenFit {
  int rows = 0;     // screen rows shown
  int columns = 0;  // screen columns shown
  bool notice = false;
};

ScreenFit FitScreen(int screen_rows, int screen_columns, int terminal_lines, int terminal_columns);

// The notice for the terminal's last line, exactly terminal_columns wide.
std::string SizeNotice(int screen_rows, int screen_columns, int terminal_lines,
                       int terminal_columns);

}  // namespace sheetrun::host
