#include "entry/GridSearch.h"

#include <algorithm>

namespace sheetrun::entry {

namespace {

class Walker {
 public:
  Walker(const GridArea& area, GridProbe& probe, bool wrap)
      : area_(area), probe_(probe), wrap_(wrap) {}

  // Steps over skipped columns in direction d (+1 or -1), wrapping inside the area's columns;
  // false when every column of the area is skipped.
  bool SkipColumns(int& c, int d) {
    for (int n = 0; n <= area_.last_column - area_.first_column; ++n) {
      if (!probe_.SkipsColumn(c)) return true;
      c += d;
      if (c > area_.last_column) c = area_.first_column;
      if (c < area_.first_column) c = area_.last_column;
    }
    return false;
  }

  // Moves (c, r) by one step; false when the step needs a wrap that is not allowed, or when no
  // column can be reached.
  bool Step(int& c, int& r, int dc, int dr, GridCell start) {
    if (dc != 0) {
      // Skipped columns are crossed only up to the area's edge: past it the wrap below moves the
      // row as well.
      c += dc;
      while (c >= area_.first_column && c <= area_.last_column && probe_.SkipsColumn(c)) c += dc;
    }
    if (dr > 0 && r + dr <= area_.last_row && r + dr > probe_.LastStoredRow(c)) {
      // Nothing is stored below: the rest of the column cannot hold a stop. The start cell is
      // not jumped over, so that coming back to it is seen.
      r = (c == start.column && start.row > r && start.row <= area_.last_row) ? start.row
                                                                              : area_.last_row + 1;
    } else {
      r += dr;
    }
    if (r > area_.last_row) {
      if (!wrap_) return false;
      r = area_.first_row;
      c = c + 1 > area_.last_column ? area_.first_column : c + 1;
      if (!SkipColumns(c, +1)) return false;
    } else if (r < area_.first_row) {
      if (!wrap_) return false;
      r = area_.last_row;
      c = c - 1 < area_.first_column ? area_.last_column : c - 1;
      if (!SkipColumns(c, -1)) return false;
    }
    if (c > area_.last_column) {
      if (!wrap_) return false;
      c = area_.first_column;
      r = r + 1 > area_.last_row ? area_.first_row : r + 1;
      if (!SkipColumns(c, +1)) return false;
    } else if (c < area_.first_column) {
      if (!wrap_) return false;
      c = area_.last_column;
      r = r - 1 < area_.first_row ? area_.last_row : r - 1;
      if (!SkipColumns(c, -1)) return false;
    }
    return true;
  }

 private:
  const GridArea& area_;
  GridProbe& probe_;
  bool wrap_;
};

}  // namespace

GridResult GridSearch(const GridArea& area, GridCell start, int dc, int dr, GridProbe& probe,
                      bool wrap) {
  GridResult result;
  if ((dc == 0 && dr == 0) || area.last_column < area.first_column ||
      area.last_row < area.first_row) {
    return result;
  }
  Walker walker(area, probe, wrap);
  int c = start.column;
  int r = start.row;
  // Every cell of the area once, plus the way back to the start: a start that the steps never
  // meet again (a skipped column) cannot make the search run forever.
  const int64_t cells =
      int64_t{area.last_column - area.first_column + 1} * (area.last_row - area.first_row + 1);
  // Along the rows, the rows below every column's last stored cell hold nothing: they are
  // crossed at once.
  int max_stored = area.last_row;
  if (dr == 0) {
    max_stored = 0;
    for (int x = area.first_column; x <= area.last_column; ++x) {
      max_stored = std::max(max_stored, probe.LastStoredRow(x));
    }
    if (max_stored < area.first_row) {
      result.outcome = wrap ? GridOutcome::kBackToStart : GridOutcome::kWouldWrap;
      return result;
    }
  }
  for (int64_t n = 0; n <= cells; ++n) {
    if (!walker.Step(c, r, dc, dr, start)) {
      result.outcome = wrap ? GridOutcome::kBackToStart : GridOutcome::kWouldWrap;
      return result;
    }
    if (dr == 0 && r > max_stored) {
      if (!wrap) {
        if (dc > 0) {
          result.outcome = GridOutcome::kWouldWrap;
          return result;
        }
      } else if (dc > 0) {
        if (start.row > r || (start.row == r && start.column >= c)) break;
        c = area.first_column;
        r = area.first_row;
        if (!walker.SkipColumns(c, 1)) break;
      } else {
        if (start.row > max_stored && (start.row < r || (start.row == r && start.column <= c))) {
          break;
        }
        c = area.last_column;
        r = max_stored;
        if (!walker.SkipColumns(c, -1)) break;
      }
    }
    if (c == start.column && r == start.row) break;
    if (probe.Accepts(c, r)) {
      result.outcome = GridOutcome::kFound;
      result.cell = {c, r};
      return result;
    }
  }
  result.outcome = GridOutcome::kBackToStart;
  return result;
}

}  // namespace sheetrun::entry
