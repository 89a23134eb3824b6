#pragma once
// The stepping search of the input range and of drill-down: from a cell, step in one direction
// through a rectangle, wrapping at its edges (right and left run row by row, up and down column
// by column), until a cell that the caller accepts, or until the search comes back to where it
// started.
#include <cstdint>

namespace sheetrun::entry {

struct GridArea {
  int first_column = 1;
  int first_row = 1;
  int last_column = 1;
  int last_row = 1;
  bool Contains(int c, int r) const {
    return c >= first_column && c <= last_column && r >= first_row && r <= last_row;
  }
};

struct GridCell {
  int column = 0;
  int row = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

class GridProbe {
 public:
  virtual ~GridProbe() = default;
  // The search stops on this cell.
  virtual bool Accepts(int column, int row) = 0;
  // The column is stepped over (a hidden column that is not shown).
  virtual bool SkipsColumn(int column) = 0;
  // The last row of the column that holds a stored cell, or 0 when none: a downward search that
  // passes it goes on at once in the next column. A probe without the knowledge returns a large
  // number.
  virtual int LastStoredRow(int column) { return 1 << 30; }
};

enum class GridOutcome {
  kFound,        // `cell` is the accepted cell
  kBackToStart,  // every cell was tried
  kWouldWrap,    // a step without wrapping reached the area's edge
};

struct GridResult {
  GridOutcome outcome = GridOutcome::kBackToStart;
  GridCell cell;
};

// One search step in direction (dc, dr), each -1, 0 or 1. Without wrap, reaching an edge of the
// area ends the search with kWouldWrap.
GridResult GridSearch(const GridArea& area, GridCell start, int dc, int dr, GridProbe& probe,
                      bool wrap = true);

}  // namespace sheetrun::entry
