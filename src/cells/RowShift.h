#pragma once
// Inserting or deleting worksheet rows keeps every row reference pointing at the same data: cell
// and range references inside formulas, range names, remembered command ranges, window limits.
// RowShift is one such command's block of rows; its two rules turn a stored row pair (first row,
// last row) into the pair after the command. The formula code, the range names and every part
// that keeps an address apply the same rules, so they all agree on where a row went.
#include <cstdint>

namespace sheetrun::cells {

enum class RowChange : uint8_t { kInsert, kDelete };

struct RowShift {
  RowChange change = RowChange::kInsert;
  int first = 0;     // the block's first row
  int last = 0;      // the block's last row
  int last_row = 0;  // the worksheet's LastRow before the command

  int Count() const { return last - first + 1; }
  int NewLastRow() const {
    return change == RowChange::kInsert ? last_row + Count() : last_row - Count();
  }
  // A stored pair f..l. The single-cell form of formula code keeps its row in f with l = -1. On
  // delete, true when the pair vanished: f is then 0 (a vanished single-cell reference keeps row
  // 0, which is no row).
  bool Adjust(int16_t& f, int16_t& l) const;
  // A pair whose last row is the worksheet's last row as the stored range reads it (a last row of
  // 0 or less in formula code, 65535 in a range name): the stored word is kept as it is while
  // the pair still ends on the last row.
  bool AdjustToLastRow(int16_t& f, int16_t& l) const;
};

// The two rules by themselves (block first..last, a stored pair f..l).
void AdjustRowsForInsert(int first, int last, int16_t& f, int16_t& l);
// True when the pair vanished; `last_row` tells whether the block reaches the worksheet's end.
bool AdjustRowsForDelete(int first, int last, int last_row, int16_t& f, int16_t& l);

}  // namespace sheetrun::cells
