/*
 * Moves the cell pointer for one key or for a burst of waiting keys, and saves and restores a
 * window position. Move calls Step for each key, and Step sends it to an active restricted mode or
 * to one of the private movers, which change the shared pointer, the window's first row or column,
 * or both. window_changed_ gathers over the burst whether the windows need drawing again, and
 * PointerMoved passes it on after the last key. Movers that change the first column lay the
 * columns out again, because later steps read that layout.
 */
#include "screen/MovePointer.h"

#include <algorithm>

namespace sheetrun::screen {

SavedWindowPosition SaveWindowPosition(const WindowSet& windows) {
  const WorksheetWindow& w = windows.Current();
  // The values fill the struct by position, column before row, and swapping the two would still
  // compile.
  return {windows.current_window, w.first_column, w.first_row, windows.pointer};
}

void RestoreWindowPosition(WindowSet& windows, const WorksheetColumns& columns,
                           const SavedWindowPosition& saved) {
  windows.current_window = saved.window;
  WorksheetWindow& w = windows.Current();
  w.first_column = saved.first_column;
  w.first_row = saved.first_row;
  CellPosition p = saved.pointer;
  // With column 5 hidden and 6 shown the pointer returns to 6; at the last column the search runs
  // left. If it leaves the sheet without meeting a visible column, the saved column stays as it
  // is.
  if (columns.Show(p.column) == ColumnShow::kHidden) {
    const int step = p.column >= columns.last_column ? -1 : 1;
    int c = p.column;
    while (c >= 1 && c <= columns.last_column && columns.Show(c) == ColumnShow::kHidden) c += step;
    if (c >= 1 && c <= columns.last_column) p.column = static_cast<int16_t>(c);
  }
  windows.pointer = p;
  LayOutColumns(w, columns);
}

void MovePointer::ResetAreas(int last_column, int last_row) {
  for (MovementArea& a : areas) {
    a = MovementArea{1, 1, static_cast<int16_t>(last_column), static_cast<int16_t>(last_row)};
  }
}

// Starts at the column beside c, so c itself is not tested, and 0 can mean none because columns
// count from 1. With 4 hidden, a step right from 3 gives 5. If the neighbour of c lies outside the
// area the result is 0 at once, even when the step leads towards the area.
int MovePointer::NextColumn(int c, int d) const {
  const MovementArea& area = Area();
  for (int x = c + d; x >= area.first_column && x <= area.last_column; x += d) {
    if (!Hidden(x)) return x;
  }
  return 0;
}

void MovePointer::DropCopies(KeyCode key) {
  while (keys_.PeekTypedKey() == key) keys_.DropTypedKey();
}

bool MovePointer::Move(KeyCode key) {
  window_changed_ = false;
  if (!Step(key)) {
    screen_.ErrorBeep();
    DropCopies(key);
    if (window_changed_) screen_.PointerMoved(true);
    return false;
  }
  // While a macro runs, waiting keys stay where they are and Move handles just its own key. A
  // waiting page key also ends the burst, so the screen is brought up to date before that page is
  // taken.
  while (!keys_.MacroRunning()) {
    const KeyCode next = keys_.PeekTypedKey();
    if (next == key::kNone || !key::IsPointerKey(next) || next == key::kPgUp ||
        next == key::kPgDn) {
      break;
    }
    // Taken off before the step, so a key that cannot move does not come round again. The first
    // key did move, so Move still returns true when a later one fails.
    keys_.DropTypedKey();
    if (!Step(next)) {
      screen_.ErrorBeep();
      DropCopies(next);
      break;
    }
  }
  screen_.PointerMoved(window_changed_);
  return true;
}

bool MovePointer::Step(KeyCode key) {
  // The first active mode takes the key and the rest of Step is skipped. Its kEnded result counts
  // as a move and asks for the windows to be drawn again.
  for (RestrictedMovement* mode : restricted_) {
    if (mode == nullptr || !mode->Active()) continue;
    const bool was_end = end_mode;
    const RestrictedMovement::Result r = mode->Move(key, end_mode);
    if (key != key::kEnd) end_mode = false;
    if (end_mode != was_end) screen_.DrawStatusLine();
    if (r == RestrictedMovement::Result::kEnded) window_changed_ = true;
    return r != RestrictedMovement::Result::kRefused;
  }
  if (key == key::kEnd) {
    end_mode = !end_mode;
    screen_.DrawStatusLine();
    return true;
  }
  const bool was_end = end_mode;
  // End outranks Scroll Lock: End followed by an arrow jumps even while the lock is on.
  const bool scrolling = screen_.ScrollLock() && !was_end;
  bool moved = false;
  switch (key) {
    case key::kLeft:
      moved = was_end ? StepEndArrow(-1, 0) : scrolling ? ScrollBy(-1, 0) : StepArrow(-1, 0);
      break;
    case key::kRight:
      moved = was_end ? StepEndArrow(1, 0) : scrolling ? ScrollBy(1, 0) : StepArrow(1, 0);
      break;
    case key::kUp:
      moved = was_end ? StepEndArrow(0, -1) : scrolling ? ScrollBy(0, -1) : StepArrow(0, -1);
      break;
    case key::kDown:
      moved = was_end ? StepEndArrow(0, 1) : scrolling ? ScrollBy(0, 1) : StepArrow(0, 1);
      break;
    case key::kHome:
      moved = was_end ? EndHome() : Home();
      break;
    case key::kPgUp:
      moved = Page(-1);
      break;
    case key::kPgDn:
      moved = Page(1);
      break;
    case key::kTab:
      moved = TabStop(1);
      break;
    case key::kBackTab:
      moved = TabStop(-1);
      break;
    case key::kF6:
      moved = OtherWindow();
      break;
    default:
      moved = false;
      break;
  }
  // END lasts for one key, and goes even when that key could not move or is unknown here.
  if (was_end) {
    end_mode = false;
    screen_.DrawStatusLine();
  }
  return moved;
}

bool MovePointer::StepArrow(int dc, int dr) {
  CellPosition& p = windows_.pointer;
  const WorksheetWindow& w = windows_.Current();
  const MovementArea& area = Area();
  if (dc != 0) {
    // Outside POINT mode the titles are closed only where they adjoin the scrolling part. With
    // titles in columns 1 to 2 and first column 3, Left at 3 is refused; with first column 10,
    // Left at 10 goes on to 9.
    if (!point_mode && dc < 0 && w.HasTitleColumns() && w.title_last_column + 1 == w.first_column &&
        p.column == w.first_column) {
      return false;
    }
    const int c = NextColumn(p.column, dc);
    if (c == 0) return false;
    p.column = static_cast<int16_t>(c);
    return true;
  }
  const int r = p.row + dr;
  if (r < area.first_row || r > area.last_row) return false;
  if (!point_mode && dr < 0 && w.TitleRowCount() > 0 && w.title_last_row + 1 == w.first_row &&
      p.row == w.first_row) {
    return false;
  }
  p.row = static_cast<int16_t>(r);
  return true;
}

// Walks cell by cell, looking one further ahead, and stops at the last filled cell of a block or
// at the first filled cell after a gap. With rows 1 to 3 and 7 filled, Down from 1 stops at 3,
// from 3 at 7, and from 7 at the last row of the area.
bool MovePointer::StepEndArrow(int dc, int dr) {
  const MovementArea& area = Area();
  CellPosition& p = windows_.pointer;
  int c = p.column;
  int r = p.row;
  bool passed_empty = !cells_.Exists(c, r);
  bool moved = false;
  auto next = [&](int& nc, int& nr) {
    nc = c;
    nr = r;
    if (dc != 0) {
      nc = NextColumn(c, dc);
      return nc != 0;
    }
    nr = r + dr;
    return nr >= area.first_row && nr <= area.last_row;
  };
  for (;;) {
    int nc = 0;
    int nr = 0;
    if (!next(nc, nr)) break;
    c = nc;
    r = nr;
    moved = true;
    int ac = 0;
    int ar = 0;
    if (!next(ac, ar)) break;  // the edge of the area in the direction of travel
    if (!cells_.Filled(c, r)) {
      passed_empty = true;
      continue;
    }
    if (passed_empty || !cells_.Filled(ac, ar)) break;
  }
  if (!moved) return false;
  p = {static_cast<int16_t>(c), static_cast<int16_t>(r)};
  return true;
}

void MovePointer::CarryPointerIntoView() {
  const WorksheetWindow& w = windows_.Current();
  const MovementArea& area = Area();
  CellPosition& p = windows_.pointer;
  if (!w.IsTitleRow(p.row)) {
    const int last = std::min<int>(w.LastScrollRow(), area.last_row);
    if (p.row < w.first_row) p.row = w.first_row;
    if (p.row > last) p.row = static_cast<int16_t>(std::max<int>(last, w.first_row));
  }
  if (!w.IsTitleColumn(p.column) && w.FindColumn(p.column) == nullptr && w.column_count > 0) {
    if (p.column < w.first_column) {
      p.column = w.first_column;
    } else {
      p.column = w.columns[static_cast<size_t>(w.column_count - 1)].column;
    }
  }
}

bool MovePointer::ScrollBy(int dc, int dr) {
  WorksheetWindow& w = windows_.Current();
  const MovementArea& area = Area();
  if (dr != 0) {
    int lowest = area.first_row;
    if (w.TitleRowCount() > 0) lowest = std::max<int>(lowest, w.title_last_row + 1);
    const int first = w.first_row + dr;
    if (first < lowest || first > area.last_row) return false;
    w.first_row = static_cast<int16_t>(first);
  } else {
    const int c = NextColumn(w.first_column, dc);
    if (c == 0 || (w.HasTitleColumns() && c <= w.title_last_column)) return false;
    w.first_column = static_cast<int16_t>(c);
    // Comes before CarryPointerIntoView, which looks the pointer's column up in this layout and
    // would otherwise judge it by the old one.
    LayOutColumns(w, columns_);
  }
  window_changed_ = true;
  CarryPointerIntoView();
  return true;
}

bool MovePointer::Page(int direction) {
  WorksheetWindow& w = windows_.Current();
  const MovementArea& area = Area();
  CellPosition& p = windows_.pointer;
  const int n = std::max(1, w.ScrollLines());
  const bool titles = w.TitleRowCount() > 0;
  const int lowest_first =
      titles ? std::max<int>(area.first_row, w.title_last_row + 1) : area.first_row;
  if (direction > 0) {
    if (p.row >= area.last_row) return false;
    p.row = static_cast<int16_t>(std::min(p.row + n, static_cast<int>(area.last_row)));
    // Keeps the last page full: with 20 lines, no titles and last row 100 the first row stops at
    // 81, so from 75 it goes to 81 and not to 95. The max keeps an area shorter than the window
    // from pulling it above the lowest first row.
    const int highest_first = std::max(lowest_first, area.last_row - n + 1);
    w.first_row = static_cast<int16_t>(std::min(w.first_row + n, highest_first));
  } else {
    if (p.row <= area.first_row) return false;
    if (!point_mode && titles && p.row == w.title_last_row + 1) return false;
    // In POINT mode the pointer may page up into the title rows, while the window's first row
    // still stops below them.
    const int lowest_row = point_mode ? area.first_row : lowest_first;
    p.row = static_cast<int16_t>(std::max(p.row - n, lowest_row));
    w.first_row = static_cast<int16_t>(std::max(w.first_row - n, lowest_first));
  }
  window_changed_ = true;
  return true;
}

bool MovePointer::TabStop(int direction) {
  if (no_tab_stops) return ScreenSideways(direction);
  const MovementArea& area = Area();
  CellPosition& p = windows_.pointer;
  const int r = p.row;
  const int c = p.column;
  // Positions in reading order: the row first, then the column.
  auto before = [](int r1, int c1, int r2, int c2) { return r1 < r2 || (r1 == r2 && c1 < c2); };
  int best_r = 0;
  int best_c = 0;
  auto take = [&](int tr, int tc) {
    if (tr == 0) return;
    const bool better = best_r == 0 || (direction > 0 ? before(tr, tc, best_r, best_c)
                                                      : before(best_r, best_c, tr, tc));
    if (better) {
      best_r = tr;
      best_c = tc;
    }
  };
  for (int x = area.first_column; x <= area.last_column; ++x) {
    if (Hidden(x)) continue;
    if (direction > 0) {
      // Columns to the right may use the pointer's own row; the others start one row down. From
      // row 5 in column 3, column 4 is searched from row 5 and column 2 from row 6.
      const int from = x > c ? r : r + 1;
      if (from <= area.last_row) take(cells_.NextTabStopRow(x, from, area.last_row), x);
    } else {
      const int from = x < c ? r : r - 1;
      if (from >= area.first_row) take(cells_.PreviousTabStopRow(x, from, area.first_row), x);
    }
  }
  if (best_r == 0) {
    // Round the end of the area, up to and including the start.
    for (int x = area.first_column; x <= area.last_column; ++x) {
      if (Hidden(x)) continue;
      if (direction > 0) {
        const int tr = cells_.NextTabStopRow(x, area.first_row, area.last_row);
        // Stops at or before the start are what is left to find here, so the start itself can come
        // up.
        if (tr != 0 && !before(r, c, tr, x)) take(tr, x);
      } else {
        const int tr = cells_.PreviousTabStopRow(x, area.last_row, area.first_row);
        if (tr != 0 && !before(tr, x, r, c)) take(tr, x);
      }
    }
  }
  if (best_r == 0 || (best_r == r && best_c == c)) {
    no_tab_stops = true;
    return ScreenSideways(direction);
  }
  p = {static_cast<int16_t>(best_c), static_cast<int16_t>(best_r)};
  return true;
}

bool MovePointer::ScreenSideways(int direction) {
  WorksheetWindow& w = windows_.Current();
  CellPosition& p = windows_.pointer;
  if (direction > 0) {
    if (w.column_count == 0) return false;
    const int last = w.columns[static_cast<size_t>(w.column_count - 1)].column;
    const int c = NextColumn(last, 1);
    if (c == 0) return false;
    w.first_column = static_cast<int16_t>(c);
  } else {
    // The window's scrolling width, then back from the first column as far as it holds.
    int width = w.right - w.CellsLeft() + 1;
    if (w.HasTitleColumns()) {
      for (int t = w.title_first_column; t <= w.title_last_column; ++t) {
        width -= columns_.ScreenWidth(t, w.default_column_width);
      }
    }
    int first = w.first_column;
    int used = 0;
    for (int c = NextColumn(w.first_column, -1); c != 0; c = NextColumn(c, -1)) {
      if (w.HasTitleColumns() && c <= w.title_last_column) break;
      used += columns_.ScreenWidth(c, w.default_column_width);
      // The first column back is accepted whatever its width, or a column wider than the window
      // would block the way. With width 72 and columns of 9, eight fit and the ninth would make
      // 81.
      if (used > width && first != w.first_column) break;
      first = c;
    }
    if (first == w.first_column) return false;
    w.first_column = static_cast<int16_t>(first);
  }
  LayOutColumns(w, columns_);
  p.column = w.first_column;
  window_changed_ = true;
  return true;
}

bool MovePointer::Home() {
  const WorksheetWindow& w = windows_.Current();
  const MovementArea& area = Area();
  int r = w.TitleRowCount() > 0 ? w.title_last_row + 1 : area.first_row;
  int c = w.HasTitleColumns() ? w.title_last_column + 1 : area.first_column;
  if (Hidden(c)) {
    const int next = NextColumn(c, 1);
    if (next != 0) c = next;
  }
  windows_.pointer = {static_cast<int16_t>(c), static_cast<int16_t>(r)};
  return true;
}

bool MovePointer::EndHome() {
  const MovementArea& area = Area();
  int c = area.last_column;
  if (Hidden(c)) {
    const int next = NextColumn(c, -1);
    if (next != 0) c = next;
  }
  windows_.pointer = {static_cast<int16_t>(c), area.last_row};
  return true;
}

bool MovePointer::OtherWindow() {
  if (windows_.window_count < 2) return false;
  // The pointer is stored before current_window changes and read after it, since Current follows
  // that number; the other order would store it in the wrong window.
  windows_.Current().saved_pointer = windows_.pointer;
  windows_.current_window = static_cast<int16_t>(windows_.current_window == 2 ? 1 : 2);
  windows_.pointer = windows_.Current().saved_pointer;
  window_changed_ = true;
  return true;
}

}  // namespace sheetrun::screen
