// Removing records and renumbering rows.
#include <algorithm>

#include "cells/CellStore.h"

namespace sheetrun::cells {

// A piece of a run: one row loses the run bit (and its count word, which would read as text).
void CellStore::MakePiece(CellRecord& r, int row, int count) {
  r.row = static_cast<int16_t>(row);
  if (count > 1) {
    r.flags |= cell_flags::kInlineRun;
    r.SetRunCount(static_cast<uint16_t>(count));
  } else {
    r.flags &= ~cell_flags::kInlineRun;
    r.SetRunCount(0);
  }
}

// Works in two passes. The first splits runs that stick out on both sides of the block, the only
// step that needs room for more records. The second copies the kept records down over the removed
// ones, with write never ahead of read, and then moves everything behind the block to close the
// gap.
bool CellStore::DeleteCells(int first_column, int last_column, int first_row, int last_row) {
  if (first_column > last_column) std::swap(first_column, last_column);
  if (first_row > last_row) std::swap(first_row, last_row);
  first_column = std::max(first_column, 0);
  last_column = std::min(last_column, kLastKey);
  if (first_column > last_column) return true;
  if (first_column <= kLastWorksheetKey) BeforeCellsMove(first_column);
  ForgetFoundCell();

  // A run reaching past both sides of the block becomes two pieces first: the pass below only
  // ever shortens a record.
  for (int column = first_column; column <= last_column; ++column) {
    if (!FindCell(column, first_row)) continue;
    CellRecord run = FoundRecord();
    if (!IsRun(run.flags) || run.row >= first_row || run.LastRow() <= last_row) continue;
    const int32_t at = FoundLinear();
    const int last = run.LastRow();
    if (!InsertGap(column, at + 1, 1)) return false;
    // For a run over rows 2-20 and a block of rows 5-9, the tail gets 11 rows from row 10 and the
    // head keeps 3 from row 2.
    CellRecord tail = run;
    MakePiece(tail, last_row + 1, last - last_row);
    MakePiece(run, run.row, first_row - run.row);
    WriteLinear(at, run);
    WriteLinear(at + 1, tail);
  }

  int32_t read = index_.Linear(first_column);
  int32_t write = read;
  for (int column = first_column; column <= last_column; ++column) {
    // The next column's entry still holds its old position here; it is rewritten only when the
    // loop gets there.
    const int32_t end = index_.Linear(column + 1);
    index_.SetLinear(column, write);
    for (; read < end; ++read) {
      CellRecord rec = RecordAtLinear(read);
      const int last = rec.LastRow();
      bool changed = false;
      if (last >= first_row && rec.row <= last_row) {
        if (rec.row >= first_row && last <= last_row) {
          // No record will name these chunks once this one is skipped, so they are given back
          // first.
          texts_.Release(rec);
          continue;
        }
        if (rec.row < first_row) {
          MakePiece(rec, rec.row, first_row - rec.row);
        } else {
          MakePiece(rec, last_row + 1, last - last_row);
        }
        changed = true;
      }
      if (changed || write != read) WriteLinear(write, rec);
      ++write;
    }
  }
  const int32_t removed = read - write;
  if (removed > 0) {
    const int32_t tail_start = read;
    // Moved while the index still has the old end, from which the number of records to move is
    // taken.
    MoveRecords(tail_start, write, index_.End() - tail_start);
    index_.SetLinear(last_column + 1, write);
    index_.ShiftFrom(last_column + 2, -removed);
  }
  return true;
}

// No record changes place, so the column index stays as it is; only row numbers and run lengths
// change.
bool CellStore::ShiftRowsDown(int column, int first, int last) {
  if (column < 0 || column > kLastKey || last < first) return false;
  const int n_rows = last - first + 1;
  const int32_t end = index_.Linear(column + 1);
  int32_t at = FindCell(column, first) ? FoundLinear() : LinearIndex(insertion_);
  ForgetFoundCell();
  // Renumbered in place, a page at a time.
  while (at < end) {
    const StorePosition p = PositionOf(at);
    // Stops at the end of the page: from offset 16344, which is record 1362, at most 3 records are
    // left.
    const int32_t n = std::min<int32_t>(end - at, kRecordsPerPage - p.offset / kRecordBytes);
    uint8_t* rec = vm_.AccessPage(p.page) + p.offset;
    for (int32_t i = 0; i < n; ++i, rec += kRecordBytes) {
      // Flags lie at byte 0, the row at 2 and the run count at 6. A run of 6 from row 3 ends at
      // row 8, so inserting rows 5-6 makes its count 8.
      const int row = ReadI16(rec + 2);
      if (row >= first) {
        WriteI16(rec + 2, static_cast<int16_t>(row + n_rows));
      } else if (IsRun(ReadU16(rec)) && row + ReadU16(rec + 6) - 1 >= first) {
        // Rows inserted inside a run lengthen it.
        WriteU16(rec + 6, static_cast<uint16_t>(ReadU16(rec + 6) + n_rows));
      }
    }
    at += n;
  }
  return true;
}

bool CellStore::ShiftRowsUp(int column, int first, int last) {
  if (column < 0 || column > kLastKey || last < first) return false;
  const int n = last - first + 1;
  const int32_t end = index_.Linear(column + 1);
  int32_t read = FindCell(column, first) ? FoundLinear() : LinearIndex(insertion_);
  ForgetFoundCell();
  int32_t write = read;
  for (; read < end; ++read) {
    CellRecord rec = RecordAtLinear(read);
    const int rec_last = rec.LastRow();
    if (rec.row > last) {
      rec.row = static_cast<int16_t>(rec.row - n);
    } else if (rec_last < first) {
      // Unchanged.
    } else if (rec.row >= first && rec_last <= last) {
      // Every row of the record was deleted; left in place it would break the order.
      texts_.Release(rec);
      continue;
    } else if (rec.row < first) {
      // Deleting rows 5-7 from a run over 3-10 keeps 2 rows above and 3 below, now rows 3-7. For a
      // run over 3-6 nothing lies below, and the second term is 0.
      const int keep = (first - rec.row) + std::max(0, rec_last - last);
      MakePiece(rec, rec.row, keep);
    } else {
      // The rows that remain follow the deleted ones directly and so move up to first: deleting
      // 5-7 turns a run over 6-10 into one over 5-7.
      MakePiece(rec, first, rec_last - last);
    }
    WriteLinear(write, rec);
    ++write;
  }
  RemoveRecords(column, write, read - write);
  return true;
}

}  // namespace sheetrun::cells
