/*
 * Works out how much of the screen a terminal can show and words the notice for one that is too
 * small. Both functions depend on their arguments alone, so they can be called again after each
 * resize.
 */
#include "host/linux/ScreenFit.h"

#include <algorithm>
#include <vector>

namespace sheetrun::host {

ScreenFit FitScreen(int screen_rows, int screen_columns, int terminal_lines, int terminal_columns) {
  ScreenFit fit;
  fit.columns = std::clamp(terminal_columns, 0, screen_columns);
  if (terminal_lines >= screen_rows && terminal_columns >= screen_columns) {
    fit.rows = screen_rows;
    return fit;
  }
  fit.notice = terminal_lines >= 1 && terminal_columns >= 1;
  // One line is kept for the notice: a screen of 25 rows on 24 lines shows 23. With 0 lines the
  // clamp turns -1 into 0.
  fit.rows = std::clamp(terminal_lines - 1, 0, screen_rows);
  return fit;
}

std::string SizeNotice(int screen_rows, int screen_columns, int terminal_lines,
                       int terminal_columns) {
  const std::string rows = std::to_string(screen_rows);
  const std::string columns = std::to_string(screen_columns);
  const std::string has_rows = std::to_string(terminal_lines);
  const std::string has_columns = std::to_string(terminal_columns);
  // The longest wording that fits.
  const std::vector<std::string> wordings = {
      "The screen needs " + rows + " rows and " + columns + " columns; the terminal has " +
          has_rows + " rows and " + has_columns + " columns",
      "Needs " + rows + " rows and " + columns + " columns (has " + has_rows + " and " +
          has_columns + ")",
      "Needs " + rows + " rows, " + columns + " columns",
      "Needs " + rows + "x" + columns,
      rows + "x" + columns,
  };
  const size_t width = static_cast<size_t>(std::max(terminal_columns, 0));
  std::string notice = wordings.back();
  // The wordings must stay in order from longest to shortest, as the first that fits wins. For 25
  // by 80 in 30 columns that is the third, 25 characters long.
  for (const std::string& wording : wordings) {
    if (wording.size() <= width) {
      notice = wording;
      break;
    }
  }
  // Pads a short notice to the full line, and cuts even the shortest wording when the terminal is
  // narrower.
  notice.resize(width, ' ');
  return notice;
}

}  // namespace sheetrun::host
