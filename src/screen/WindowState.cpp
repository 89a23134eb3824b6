/*
 * Maps between worksheet cells and screen positions for one or two windows. WindowSet::LayOut sets
 * the rectangles and then calls LayOutColumns, whose column list FindColumn and ScrollToShow read.
 * That list must therefore be laid out again after a change of rectangle, titles, widths or first
 * column; rows are computed on demand and need no such step.
 */
#include "screen/WindowState.h"

#include <algorithm>

namespace sheetrun::screen {

int WorksheetWindow::LineOfRow(int row) const {
  int line = 0;
  if (IsTitleRow(row)) {
    line = CellsTop() + row - title_first_row;
  } else if (row >= first_row && row <= LastScrollRow()) {
    line = ScrollTop() + row - first_row;
  }
  // Also rejects the initial 0 and title rows that fall below the window's bottom.
  return line >= CellsTop() && line <= bottom ? line : 0;
}

int WorksheetWindow::RowOfLine(int line) const {
  if (line < CellsTop() || line > bottom) return 0;
  if (line < ScrollTop()) return title_first_row + line - CellsTop();
  return first_row + line - ScrollTop();
}

const VisibleColumn* WorksheetWindow::FindColumn(int column) const {
  for (int i = 0; i < column_count; ++i) {
    if (columns[static_cast<size_t>(i)].column == column) return &columns[static_cast<size_t>(i)];
  }
  return nullptr;
}

void LayOutColumns(WorksheetWindow& window, const WorksheetColumns& columns) {
  window.column_count = 0;
  int x = window.CellsLeft();
  const int right = window.right;
  // The first column that takes space, in case not even it fits.
  int first_spaced = 0;
  // Returns false once a column does not fit, which ends the layout; a column of width 0 is passed
  // over and the walk goes on.
  auto add = [&](int column) {
    const int width = columns.ScreenWidth(column, window.default_column_width);
    if (width == 0) return true;
    if (first_spaced == 0) first_spaced = column;
    if (x + width - 1 > right || window.column_count >= WorksheetWindow::kMaxVisibleColumns) {
      return false;
    }
    window.columns[static_cast<size_t>(window.column_count++)] = {
        static_cast<int16_t>(column), static_cast<int16_t>(x), static_cast<int16_t>(width),
        columns.Show(column) == ColumnShow::kShownMarked};
    x += width;
    return true;
  };
  // Shared by both loops: when a title column does not fit, no scrolling column is tried after it.
  bool room = true;
  if (window.HasTitleColumns()) {
    for (int c = window.title_first_column; room && c <= window.title_last_column; ++c) {
      room = add(c);
    }
  }
  for (int c = window.first_column; room && c <= WorksheetColumns::kColumns; ++c) room = add(c);
  // Keeps at least one column on the screen: with cells from column 74 to 80, a first column 9
  // wide is listed with width 7.
  if (window.column_count == 0 && first_spaced != 0 && window.CellsLeft() <= right) {
    window.columns[0] = {static_cast<int16_t>(first_spaced),
                         static_cast<int16_t>(window.CellsLeft()),
                         static_cast<int16_t>(right - window.CellsLeft() + 1),
                         columns.Show(first_spaced) == ColumnShow::kShownMarked};
    window.column_count = 1;
  }
}

ScrollChange ScrollToShow(WorksheetWindow& window, const WorksheetColumns& columns,
                          CellPosition cell) {
  ScrollChange change;
  if (!window.IsTitleRow(cell.row) && window.ScrollLines() > 0) {
    int first = window.first_row;
    if (cell.row < first) {
      first = cell.row;
    } else if (cell.row > window.LastScrollRow()) {
      // Puts the cell on the last line: with 20 scrolling lines, row 25 makes row 6 the first.
      first = cell.row - window.ScrollLines() + 1;
    }
    change.rows = first - window.first_row;
    window.first_row = static_cast<int16_t>(first);
  }
  if (!window.IsTitleColumn(cell.column) && columns.TakesSpace(cell.column)) {
    int first = window.first_column;
    if (cell.column < first) {
      first = cell.column;
    } else if (window.FindColumn(cell.column) == nullptr) {
      // The cell lies right of the window: make it the last column that fits.
      int scroll_left = window.CellsLeft();
      // The scrolling columns start after the last title column now listed, or at CellsLeft
      // without titles.
      for (int i = 0; i < window.column_count; ++i) {
        const VisibleColumn& v = window.columns[static_cast<size_t>(i)];
        if (window.IsTitleColumn(v.column)) scroll_left = v.screen_column + v.width;
      }
      const int room = window.right - scroll_left + 1;
      int total = columns.ScreenWidth(cell.column, window.default_column_width);
      first = cell.column;
      // Walks left from the cell while whole columns fit. With 76 positions and widths of 9,
      // column 12 takes in columns 5 to 11 (72 in all) and first becomes 5. Stopping at a title
      // column keeps it from being shown twice.
      for (int c = cell.column - 1; c >= 1 && !window.IsTitleColumn(c); --c) {
        const int width = columns.ScreenWidth(c, window.default_column_width);
        if (width == 0) continue;
        if (total + width > room) break;
        total += width;
        first = c;
      }
    }
    if (first != window.first_column) {
      window.first_column = static_cast<int16_t>(first);
      LayOutColumns(window, columns);
      change.columns = true;
    }
  }
  return change;
}

void WindowSet::LayOut(const DisplayLayout& layout, const WorksheetColumns& columns) {
  for (WorksheetWindow& w : windows) {
    w.letter_lines = layout.column_letters ? 1 : 0;
    w.border_width = layout.border_width;
    w.top = static_cast<int16_t>(layout.WindowTop());
    w.left = 1;
    w.bottom = layout.work_bottom;
    w.right = layout.panel_right;
  }
  WorksheetWindow& one = windows[0];
  WorksheetWindow& two = windows[1];
  if (window_count == 2) {
    if (split_direction == 0) {
      one.bottom = static_cast<int16_t>(split_at - 1);
      two.top = split_at;
    } else {
      one.right = static_cast<int16_t>(split_at - 1);
      two.left = split_at;
    }
    const bool fits = one.CellLines() >= 2 && two.CellLines() >= 2 &&
                      one.CellsLeft() <= one.right && two.CellsLeft() <= two.right;
    // Window 1 gets back the edge the split took, and current_window must not go on naming a
    // window that is no longer shown.
    if (!fits) {
      window_count = 1;
      current_window = 1;
      one.bottom = layout.work_bottom;
      one.right = layout.panel_right;
    }
  }
  LayOutColumns(one, columns);
  if (window_count == 2) LayOutColumns(two, columns);
}

}  // namespace sheetrun::screen
