/*
 * Turns a block of the worksheet into a complete run of records. WriteRecords sets their order and
 * passes each visited cell to WriteCell, which decides by the mode whether it is written and as
 * which record. Nothing here reports a write error; that stays with the output.
 */
#include "files/WorksheetSaver.h"

#include <algorithm>

namespace sheetrun::files {

// Blocks count from 1 and records from 0, so columns 1 to 3 become 0 to 2.
RecordRange WorksheetSaver::AbsoluteRange(const CellBlock& block) {
  return {static_cast<int16_t>(block.first_column - 1), static_cast<int16_t>(block.first_row - 1),
          static_cast<int16_t>(block.last_column - 1), static_cast<int16_t>(block.last_row - 1)};
}

void WorksheetSaver::WriteCell(WorksheetRecordWriter& writer, const SaveCell& cell,
                               const CellBlock& block, SaveMode mode) {
  const int column = cell.column - block.first_column;
  const int row = cell.row - block.first_row;
  if (cell.fixed_label) {
    if (mode != SaveMode::kAll) return;
    // A label over several rows becomes one LABEL per row, clipped to the block. With block rows 5
    // to 8, a label at row 3 over 4 rows gives rows 5 and 6, written as 0 and 1.
    const int last = std::min(cell.row + std::max(cell.rows, 1) - 1, block.last_row);
    for (int r = std::max(cell.row, block.first_row); r <= last; ++r) {
      writer.Label(column, r - block.first_row, cell.prefix, cell.text);
    }
    return;
  }
  // Tested before the calculated flag, so an overridden cell is saved in every mode, its OVERRIDE
  // directly before its value.
  if (cell.overridden) {
    writer.Override(column, row);
  } else if (mode == SaveMode::kInput && cell.calculated) {
    return;
  }
  switch (cell.content) {
    case SaveCell::Content::kBlank:
      writer.Blank(column, row);
      break;
    case SaveCell::Content::kErr:
      writer.Err(column, row);
      break;
    case SaveCell::Content::kNa:
      writer.Na(column, row);
      break;
    case SaveCell::Content::kText:
      writer.Label(column, row, cell.prefix, cell.text);
      break;
    case SaveCell::Content::kNumber:
      writer.Value(column, row, cell.number);
      break;
  }
}

void WorksheetSaver::WriteRecords(WorksheetRecordWriter& writer, WorksheetCells& cells,
                                  const CellBlock& block, SaveMode mode) {
  writer.Bof();
  writer.Range(AbsoluteRange(block));
  for (const NamedBlock& name : cells.RangeNames()) {
    if (block.Contains(name.block)) writer.Name(name.name, AbsoluteRange(name.block));
  }
  cells.VisitCells(block, [&](const SaveCell& cell) { WriteCell(writer, cell, block, mode); });
  writer.Eof();
}

}  // namespace sheetrun::files
