// SetInlineAttributes: blank cells with equal inline attributes share one RunRecord; a change to
// one row of a run splits it around that row.
#include <vector>

#include "cells/CellStore.h"

namespace sheetrun::cells {

namespace {
// The flags that must agree for blank cells to share a run.
constexpr uint16_t kRunKeyMask =
    static_cast<uint16_t>(~(cell_flags::kInlineRun | cell_flags::kTransientMark));
constexpr uint8_t kStoreOwnedBits = cell_flags::kInlineRun | cell_flags::kInlineResultText;
}  // namespace

bool CellStore::MergeableBlank(const CellRecord& r) {
  return KindOf(r.flags) == CellKind::kInlineText && StateOf(r.flags) == ValueState::kBlank &&
         !IsResultText(r.flags) && (r.flags & cell_flags::kFormula) == 0 && r.Word(0) == 0;
}

// Joins the record at `at` with the record before and the record after it when they are blank
// cells with the same flags and their rows touch.
void CellStore::MergeBlankAround(int column, int32_t at) {
  CellRecord cell = RecordAtLinear(at);
  if (!MergeableBlank(cell)) return;
  const int32_t start = index_.Linear(column);
  if (at > start) {
    CellRecord prev = RecordAtLinear(at - 1);
    if (MergeableBlank(prev) && (prev.flags & kRunKeyMask) == (cell.flags & kRunKeyMask) &&
        prev.LastRow() + 1 == cell.row) {
      const int count = (cell.LastRow() - prev.row) + 1;
      MakePiece(prev, prev.row, count);
      WriteLinear(at - 1, prev);
      RemoveRecords(column, at, 1);
      --at;
      cell = prev;
    }
  }
  if (at + 1 < index_.Linear(column + 1)) {
    const CellRecord next = RecordAtLinear(at + 1);
    if (MergeableBlank(next) && (next.flags & kRunKeyMask) == (cell.flags & kRunKeyMask) &&
        cell.LastRow() + 1 == next.row) {
      const int count = (next.LastRow() - cell.row) + 1;
      MakePiece(cell, cell.row, count);
      WriteLinear(at, cell);
      RemoveRecords(column, at + 1, 1);
    }
  }
}

bool CellStore::SetInlineAttributes(int column, int row, uint8_t attributes) {
  if (column < 0 || column > kLastKey || row < 1 || row > kMaxStoreRow) return false;
  const uint8_t chosen = attributes & static_cast<uint8_t>(~kStoreOwnedBits);
  if (!FindCell(column, row)) {
    CellRecord blank;
    blank.flags =
        static_cast<uint16_t>(WithState(WithKind(0, CellKind::kInlineText), ValueState::kBlank) |
                              cell_flags::kProtected | chosen);
    blank.row = static_cast<int16_t>(row);
    const int32_t at = LinearIndex(insertion_);
    if (!InsertGap(column, at, 1)) return false;
    WriteLinear(at, blank);
    MergeBlankAround(column, at);
    return true;
  }
  CellRecord rec = FoundRecord();
  if (KindOf(rec.flags) != CellKind::kInlineText) return false;
  const int32_t at = FoundLinear();
  const uint16_t flags =
      static_cast<uint16_t>((rec.flags & 0xFF00) | (rec.flags & kStoreOwnedBits) | chosen);
  if (!IsRun(rec.flags)) {
    rec.flags = flags;
    WriteLinear(at, rec);
    MergeBlankAround(column, at);
    return true;
  }
  if (flags == rec.flags) return true;

  // Split the run around the row: the rows before, the row itself, the rows after.
  std::vector<CellRecord> pieces;
  const int last = rec.LastRow();
  if (row > rec.row) {
    CellRecord before = rec;
    MakePiece(before, rec.row, row - rec.row);
    pieces.push_back(before);
  }
  CellRecord single = rec;
  single.flags = flags;
  MakePiece(single, row, 1);
  const int32_t single_at = at + static_cast<int32_t>(pieces.size());
  pieces.push_back(single);
  if (row < last) {
    CellRecord after = rec;
    MakePiece(after, row + 1, last - row);
    pieces.push_back(after);
  }
  const int32_t extra = static_cast<int32_t>(pieces.size()) - 1;
  if (extra > 0 && !InsertGap(column, at + 1, extra)) return false;
  for (size_t i = 0; i < pieces.size(); ++i) WriteLinear(at + static_cast<int32_t>(i), pieces[i]);
  MergeBlankAround(column, single_at);
  return true;
}

}  // namespace sheetrun::cells
