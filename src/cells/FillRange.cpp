// FillRange: the sequence grows by the missing cells of a rectangle in one backward pass.
#include <algorithm>
#include <vector>

#include "cells/CellStore.h"

namespace sheetrun::cells {

int32_t CellStore::MissingInColumn(int column, int first_row, int last_row) {
  const int32_t end = index_.Linear(column + 1);
  int32_t at = FindCell(column, first_row) ? FoundLinear() : LinearIndex(insertion_);
  int32_t covered = 0;
  for (; at < end; ++at) {
    const CellRecord rec = RecordAtLinear(at);
    if (rec.row > last_row) break;
    const int top = std::max<int>(rec.row, first_row);
    const int bottom = std::min<int>(rec.LastRow(), last_row);
    if (bottom >= top) covered += bottom - top + 1;
  }
  return (last_row - first_row + 1) - covered;
}

// Writes one column of the rectangle into its new place, from its end down: records below the
// rectangle, then the rectangle's rows (existing records kept, runs written once, template
// records for the rest), then the records above it.
void CellStore::FillColumnBackward(int column, int32_t old_start, int32_t old_end, int32_t new_end,
                                   const CellRecord& model, int first_row, int last_row) {
  int32_t r = old_end;
  int32_t w = new_end;
  // Records after the rectangle's rows move as one block.
  int32_t below = r;
  while (below > old_start && RecordAtLinear(below - 1).row > last_row) --below;
  MoveRecords(below, below + (w - r), r - below);
  w -= r - below;
  r = below;

  int row = last_row;
  while (row >= first_row) {
    if (r > old_start) {
      const CellRecord rec = RecordAtLinear(r - 1);
      if (rec.row <= row && row <= rec.LastRow()) {
        if (w != r) WriteLinear(w - 1, rec);
        --r;
        --w;
        row = rec.row - 1;
        continue;
      }
    }
    CellRecord fresh = model;
    fresh.row = static_cast<int16_t>(row);
    WriteLinear(w - 1, fresh);
    --w;
    --row;
  }
  // Records above the rectangle.
  MoveRecords(old_start, old_start + (w - r), r - old_start);
  (void)column;
}

bool CellStore::FillRange(uint16_t template_flags, int first_column, int last_column, int first_row,
                          int last_row, const std::array<uint16_t, 4>& template_words) {
  if (first_column > last_column) std::swap(first_column, last_column);
  if (first_row > last_row) std::swap(first_row, last_row);
  if (first_column < 0 || last_column > kLastKey || first_row < 1 || last_row > kMaxStoreRow) {
    return false;
  }
  if (first_column <= kLastWorksheetKey) BeforeCellsMove(first_column);

  const int columns = last_column - first_column + 1;
  std::vector<int32_t> missing(columns);
  int32_t total = 0;
  for (int i = 0; i < columns; ++i) {
    missing[i] = MissingInColumn(first_column + i, first_row, last_row);
    total += missing[i];
  }
  if (total == 0) return true;

  const int32_t old_end = index_.End();
  if (!EnsureCellPages(PositionOf(old_end + total).page)) return false;
  ForgetFoundCell();

  // Where each column of the rectangle starts now, before anything moves.
  std::vector<int32_t> old_start(columns + 1);
  for (int i = 0; i <= columns; ++i) old_start[i] = index_.Linear(first_column + i);

  // The tail behind the rectangle moves by all missing cells.
  MoveRecords(old_start[columns], old_start[columns] + total, old_end - old_start[columns]);
  index_.ShiftFrom(last_column + 1, total);

  CellRecord model;
  model.flags = template_flags;
  for (int i = 0; i < 4; ++i) model.SetWord(i, template_words[i]);

  // Columns from the last down; each ends where the missing cells before it have pushed it.
  int32_t shift_after = total;
  for (int i = columns - 1; i >= 0; --i) {
    const int32_t shift_before = shift_after - missing[i];
    FillColumnBackward(first_column + i, old_start[i], old_start[i + 1],
                       old_start[i + 1] + shift_after, model, first_row, last_row);
    index_.SetLinear(first_column + i, old_start[i] + shift_before);
    shift_after = shift_before;
  }
  return true;
}

}  // namespace sheetrun::cells
