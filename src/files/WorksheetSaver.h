#pragma once
// The records of a saved block: BOF, RANGE, the names that lie inside it, the cells by the save
// mode, EOF. Cell positions are relative to the block's first cell, RANGE and NAME absolute.
#include <cstdint>

#include "files/WorksheetCells.h"
#include "files/WorksheetRecordWriter.h"

namespace sheetrun::files {

enum class SaveMode : int16_t {
  kInput = 0,  // input values and overridden cells
  kBoth = 1,   // also calculated values
  kAll = -1,   // also the application's own labels
};

class WorksheetSaver {
 public:
  static void WriteRecords(WorksheetRecordWriter& writer, WorksheetCells& cells,
                           const CellBlock& block, SaveMode mode);
  static void WriteCell(WorksheetRecordWriter& writer, const SaveCell& cell, const CellBlock& block,
                        SaveMode mode);
  static RecordRange AbsoluteRange(const CellBlock& block);
};

}  // namespace sheetrun::files
