/*
 * Answers the pointer's questions from the cell store. The tab stop searches turn a column into a
 * range of record numbers and walk it record by record, which relies on records lying in order of
 * column and then row. One record can cover several rows, so results are clipped to the row asked
 * from.
 */
#include "screen/MovePointerCells.h"

#include <algorithm>

namespace sheetrun::screen {

using cells::CellKind;
using cells::CellRecord;

bool StorePointerCells::Filled(int column, int row) {
  if (!store_.FindCell(column, row)) return false;
  const uint16_t flags = store_.Found().flags;
  // Bit 12 marks a cell without a value; fixed labels and blanks of runs count as filled.
  return cells::KindOf(flags) == CellKind::kInlineText || (flags & 0x1000) == 0;
}

bool StorePointerCells::IsTabStop(const CellRecord& record) const {
  if (cells::KindOf(record.flags) == CellKind::kInlineText) return (record.flags & 0x0004) != 0;
  return (store_.Attributes().At(record.flags & cells::cell_flags::kAttributeMask).w0 & 0x0100) !=
         0;
}

int32_t StorePointerCells::LinearAtOrAfter(int column, int row) {
  if (store_.FindCell(column, row)) return cells::LinearIndex(store_.Found().Position());
  return cells::LinearIndex(store_.InsertionPoint());
}

int StorePointerCells::NextTabStopRow(int column, int row, int last_row) {
  if (row > last_row) return 0;
  const int32_t end = store_.Index().Linear(column + 1);
  for (int32_t i = LinearAtOrAfter(column, row); i < end; ++i) {
    const CellRecord rec = store_.RecordAt(cells::PositionOf(i));
    if (rec.row > last_row) break;
    if (rec.LastRow() < row) continue;
    // A run over rows 5 to 20 asked from row 8 gives 8; asked from row 2 it gives 5.
    if (IsTabStop(rec)) return std::max<int>(rec.row, row);
  }
  return 0;
}

int StorePointerCells::PreviousTabStopRow(int column, int row, int first_row) {
  if (row < first_row) return 0;
  const int32_t start = store_.Index().Linear(column);
  int32_t i = LinearAtOrAfter(column, row);
  // The record at the row itself (or a run covering it) counts; one after it does not.
  if (i < store_.Index().Linear(column + 1)) {
    const CellRecord rec = store_.RecordAt(cells::PositionOf(i));
    if (rec.row > row) --i;
  } else {
    --i;
  }
  for (; i >= start; --i) {
    const CellRecord rec = store_.RecordAt(cells::PositionOf(i));
    if (rec.LastRow() < first_row) break;
    if (IsTabStop(rec)) return std::min<int>(rec.LastRow(), row);
  }
  return 0;
}

}  // namespace sheetrun::screen
