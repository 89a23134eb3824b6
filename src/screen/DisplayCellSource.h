#pragma once
// How the display reads cells: one lookup per column field, giving the cell's flags, its
// attribute table entry and its content. The cell store stands behind it in a run; tests put a
// small table of cells behind it.
#include <cstdint>
#include <string_view>

#include "screen/WindowState.h"

namespace sheetrun::screen {

struct DisplayCell {
  uint16_t flags = 0;  // CellFlags
  // The cell's attribute table entry: flags, format word A, format word B (0 for inline
  // attributes, kind 3).
  uint16_t entry_flags = 0;
  uint16_t entry_format_a = 0;
  uint16_t entry_format_b = 0;
  double number = 0;       // kind 0
  int32_t long_value = 0;  // kind 1
  // Kinds 2 and 3: the text without its prefix character; valid until the next lookup.
  std::string_view text;
};

class DisplayCellSource {
 public:
  virtual ~DisplayCellSource() = default;
  // The cell at worksheet column 1..256 and row; false when it does not exist.
  virtual bool ReadCell(int column, int row, DisplayCell& out) = 0;
  // A cell address ("B7", "$B$7") or a range name; for a range its first cell. False when the
  // text names no cell.
  virtual bool LocateCell(std::string_view name, CellPosition& out) = 0;
};

}  // namespace sheetrun::screen
