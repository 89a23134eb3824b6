/*
 * Freezes rows and columns as titles, and splits the worksheet into two windows or goes back to
 * one. The commands test their conditions before they change a window, so a refused call leaves
 * the view as it was. Where the first column or the width may have changed, LayOutColumns runs
 * last to rebuild the visible columns. Both splits set the borders, then share StartSecondWindow,
 * which trims titles that no longer fit.
 */
#include "screen/TitlesAndWindows.h"

#include <algorithm>

namespace sheetrun::screen {

namespace {

constexpr int kMinCellLines = 2;

}  // namespace

int TitlesAndWindows::WidthOf(const WorksheetWindow& window, int first_column,
                              int last_column) const {
  int width = 0;
  for (int c = first_column; c <= last_column; ++c) {
    width += columns_.ScreenWidth(c, window.default_column_width);
  }
  return width;
}

ViewChange TitlesAndWindows::TitlesHorizontal() {
  WorksheetWindow& w = windows_.Current();
  const CellPosition p = windows_.pointer;
  if (p.row <= w.first_row) return ViewChange::kRefused;
  // Titles that end right above the scrolling rows are extended: with titles 1 to 3, first row 4
  // and the pointer on row 6 they become 1 to 5. If the window has scrolled on to row 20, the new
  // titles start at 20 instead.
  const bool joins = w.title_last_row > 0 && w.title_last_row + 1 == w.first_row;
  const int first = joins ? w.title_first_row : w.first_row;
  // The difference is the number of title rows, and one line must be left to scroll: with 20 cell
  // lines, 19 titles pass and 20 are refused.
  if (p.row - first > w.CellLines() - 1) return ViewChange::kRefused;
  w.title_first_row = static_cast<int16_t>(first);
  w.title_last_row = static_cast<int16_t>(p.row - 1);
  w.first_row = p.row;
  return ViewChange::kChanged;
}

ViewChange TitlesAndWindows::TitlesVertical() {
  WorksheetWindow& w = windows_.Current();
  const CellPosition p = windows_.pointer;
  if (p.column <= w.first_column) return ViewChange::kRefused;
  const bool joins = w.HasTitleColumns() && w.title_last_column + 1 == w.first_column;
  const int first = joins ? w.title_first_column : w.first_column;
  for (int c = first; c < p.column; ++c) {
    // Shown-but-marked columns count as hidden here: they vanish once pointing ends.
    if (columns_.HiddenBit(c)) return ViewChange::kHiddenColumn;
  }
  // An equal width is refused as well, since at least one screen column must stay free beside the
  // titles.
  if (WidthOf(w, first, p.column - 1) >= w.right - w.CellsLeft() + 1) return ViewChange::kRefused;
  w.title_first_column = static_cast<int16_t>(first);
  w.title_last_column = static_cast<int16_t>(p.column - 1);
  w.first_column = p.column;
  LayOutColumns(w, columns_);
  return ViewChange::kChanged;
}

ViewChange TitlesAndWindows::ClearTitles(const MovementArea& area) {
  WorksheetWindow& w = windows_.Current();
  if (w.TitleRowCount() == 0 && !w.HasTitleColumns()) return ViewChange::kUnchanged;
  if (w.TitleRowCount() > 0) {
    // The scrolling part takes back the rows the titles held: titles 1 to 3 above row 4 give row
    // 1, with area.first_row as the lower limit.
    w.first_row =
        static_cast<int16_t>(std::max<int>(area.first_row, w.first_row - w.TitleRowCount()));
  }
  if (w.HasTitleColumns()) {
    // As many columns left of the scrolling ones as fit into the width the titles took.
    const int room = WidthOf(w, w.title_first_column, w.title_last_column);
    int used = 0;
    int first = w.first_column;
    for (int c = w.first_column - 1; c >= area.first_column && c >= 1; --c) {
      used += columns_.ScreenWidth(c, w.default_column_width);
      // With a room of 18 and columns 9 wide, two columns come back and a third would make 27, so
      // first keeps the last one that fitted.
      if (used > room) break;
      first = c;
    }
    w.first_column = static_cast<int16_t>(first);
  }
  w.title_first_row = w.title_last_row = 0;
  w.title_first_column = w.title_last_column = 0;
  LayOutColumns(w, columns_);
  return ViewChange::kChanged;
}

void TitlesAndWindows::FitTitles(WorksheetWindow& window) const {
  if (window.TitleRowCount() > window.CellLines() - 1) {
    // Cuts the titles to CellLines() - 1 rows: rows 1 to 10 in 6 lines become 1 to 5, and
    // scrolling starts at 6. With a single line the end falls before the start, and the titles are
    // dropped.
    window.title_last_row = static_cast<int16_t>(window.title_first_row + window.CellLines() - 2);
    if (window.title_last_row < window.title_first_row) {
      window.title_first_row = window.title_last_row = 0;
    } else {
      window.first_row = static_cast<int16_t>(window.title_last_row + 1);
    }
  }
  if (window.HasTitleColumns()) {
    const int room = window.right - window.CellsLeft() + 1;
    while (window.HasTitleColumns() &&
           WidthOf(window, window.title_first_column, window.title_last_column) >= room) {
      // Title columns are given up from the right, each becoming the first scrolling column. When
      // the last one goes, both ends are set to 0, which ends the loop.
      --window.title_last_column;
      window.first_column = static_cast<int16_t>(window.title_last_column + 1);
      if (window.title_last_column < window.title_first_column) {
        window.title_first_column = window.title_last_column = 0;
      }
    }
  }
}

void TitlesAndWindows::StartSecondWindow() {
  WorksheetWindow& one = windows_.windows[0];
  WorksheetWindow& two = windows_.windows[1];
  two.first_row = one.first_row;
  two.first_column = one.first_column;
  two.title_first_row = one.title_first_row;
  two.title_last_row = one.title_last_row;
  two.title_first_column = one.title_first_column;
  two.title_last_column = one.title_last_column;
  two.default_column_width = one.default_column_width;
  two.global_flags = one.global_flags;
  two.global_format_a = one.global_format_a;
  two.global_format_b = one.global_format_b;
  two.saved_pointer = windows_.pointer;
  windows_.window_count = 2;
  windows_.current_window = 1;
  // Titles are fitted before the columns are laid out, as fitting may move first_column.
  FitTitles(one);
  FitTitles(two);
  LayOutColumns(one, columns_);
  LayOutColumns(two, columns_);
}

ViewChange TitlesAndWindows::SplitHorizontal() {
  if (windows_.window_count != 1) return ViewChange::kRefused;
  WorksheetWindow& one = windows_.windows[0];
  const int line = one.LineOfRow(windows_.pointer.row);
  if (line == 0 || line == one.CellsTop() || line == one.bottom) return ViewChange::kRefused;
  // Window 1 keeps the lines above; window 2 has its letter line where the pointer was.
  WorksheetWindow two = one;
  two.top = static_cast<int16_t>(line);
  // Both parts need two cell lines: with the first cell line at 5, a pointer on 6 is refused and 7
  // is the first line that can pass. The test uses the local copy, before anything shared is
  // written.
  if (line - one.CellsTop() < kMinCellLines || two.CellLines() < kMinCellLines) {
    return ViewChange::kRefused;
  }
  windows_.windows[1] = two;
  one.bottom = static_cast<int16_t>(line - 1);
  windows_.split_direction = 0;
  windows_.split_at = static_cast<int16_t>(line);
  StartSecondWindow();
  return ViewChange::kChanged;
}

ViewChange TitlesAndWindows::SplitVertical() {
  if (windows_.window_count != 1) return ViewChange::kRefused;
  WorksheetWindow& one = windows_.windows[0];
  const VisibleColumn* at = one.FindColumn(windows_.pointer.column);
  if (at == nullptr || one.column_count == 0) return ViewChange::kRefused;
  const VisibleColumn& last = one.columns[static_cast<size_t>(one.column_count - 1)];
  if (at->screen_column == one.CellsLeft() || at->column == last.column) {
    return ViewChange::kRefused;
  }
  const int column = at->screen_column;
  WorksheetWindow two = one;
  two.left = static_cast<int16_t>(column);
  if (two.CellsLeft() > two.right) return ViewChange::kRefused;
  windows_.windows[1] = two;
  one.right = static_cast<int16_t>(column - 1);
  windows_.split_direction = -1;
  windows_.split_at = static_cast<int16_t>(column);
  StartSecondWindow();
  return ViewChange::kChanged;
}

ViewChange TitlesAndWindows::ClearWindows() {
  if (windows_.window_count != 2) return ViewChange::kRefused;
  if (windows_.current_window == 2) {
    // The pointer is stored in window 2 before window 1's own is loaded, or it would be lost.
    windows_.Window(2).saved_pointer = windows_.pointer;
    windows_.current_window = 1;
    windows_.pointer = windows_.Window(1).saved_pointer;
  }
  windows_.window_count = 1;
  return ViewChange::kChanged;
}

ViewChange TitlesAndWindows::SetSync(bool on) {
  windows_.sync_scrolling = static_cast<int16_t>(on ? -1 : 0);
  // With a single window only the setting is recorded; no scrolling position changes.
  if (!on || windows_.window_count != 2) return ViewChange::kChanged;
  WorksheetWindow& current = windows_.Current();
  WorksheetWindow& other = windows_.Window(windows_.current_window == 2 ? 1 : 2);
  if (windows_.split_direction == 0) {
    other.first_row = current.first_row;
  } else {
    other.first_column = current.first_column;
    LayOutColumns(other, columns_);
  }
  return ViewChange::kChanged;
}

}  // namespace sheetrun::screen
