/*
 * Builds a flat index of the sheet's records and answers cell lookups from it. The constructor
 * walks the columns in ascending order, so each column's entries are contiguous and first_ needs
 * only their starting indices. Find takes a column's slice, tries a direct guess, and falls back
 * to a binary search.
 */
#include "formula/CellLocator.h"

namespace sheetrun::formula {

CellLocator::CellLocator(CellAccess& cells) {
  for (int column = 1; column <= cells::kLastWorksheetKey; ++column) {
    first_[column] = static_cast<uint32_t>(entries_.size());
    cells.ForEachInColumn(column, 1, cells::kMaxStoreRow,
                          [&](const CellRecordView& r, StorePosition p) {
                            const bool run = r.IsRun();
                            const int last = run ? r.row + r.RunCount() - 1 : r.row;
                            entries_.push_back({r.row, static_cast<int16_t>(last), run, p});
                            return true;
                          });
  }
  // Closes the last column's slice; a column without records has equal start and end.
  first_[cells::kLastWorksheetKey + 1] = static_cast<uint32_t>(entries_.size());
}

bool CellLocator::Find(int column, int row, StorePosition& position, bool& run) const {
  if (column < 1 || column > cells::kLastWorksheetKey || row < 1) return false;
  uint32_t lo = first_[column], hi = first_[column + 1];
  if (lo == hi || row < entries_[lo].row) return false;
  // A column without gaps has the row where its distance from the first row says.
  const uint32_t guess = lo + static_cast<uint32_t>(row - entries_[lo].row);
  uint32_t at;
  // With rows 5, 6, 7 a lookup of 7 hits lo + 2 at once; gaps or runs can make the guess miss.
  if (guess < hi && entries_[guess].row == row) {
    at = guess;
  } else {
    // The last entry at or above the row.
    while (hi - lo > 1) {
      const uint32_t mid = lo + (hi - lo) / 2;
      if (entries_[mid].row <= row)
        lo = mid;
      else
        hi = mid;
    }
    at = lo;
  }
  const Entry& e = entries_[at];
  // The search may stop at an entry above a gap, which counts only if it is a run reaching the
  // row: one at row 10 with 5 rows covers 10 to 14.
  if (e.row != row && !(e.run && row <= e.last_row)) return false;
  position = e.position;
  run = e.run;
  return true;
}

}  // namespace sheetrun::formula
