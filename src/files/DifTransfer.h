#pragma once
// File # Save and Load once the file, the range and the tuple order are known: a block of the
// worksheet as DIF tuples (order R: one tuple per column, C: one per row), and DIF items back into
// the worksheet from the cell pointer.
#include "files/DifReader.h"
#include "files/DifWriter.h"
#include "files/EntryTarget.h"
#include "files/WorksheetCells.h"
#include "program/CodecFile.h"

namespace sheetrun::files {

enum class TupleOrder { kRows, kColumns };  // R: tuples are columns; C: tuples are rows

struct DifLoadResult {
  enum class End {
    kDone,         // EOD reached
    kHeaderShort,  // the file ended inside the twelve header lines: "FILE LOADING ERROR -- "
    kFormatError,  // "Format Error in Input DIF File"
    kFileEnded,    // no EOD: "FILE LOADING ERROR -- "
    kReadError,    // the file-error text, then "FILE LOADING ERROR -- "
    kStoreFailed,  // the store ran out and has said so
  };
  End end = End::kDone;
  int refused_msg = 0;  // the refusal of the last refused cell, shown once at the end
  int stored = 0;
};

class DifTransfer {
 public:
  // False after a write error (the file's error state holds it).
  static bool Save(program::CodecFile& file, WorksheetCells& cells, const CellBlock& block,
                   TupleOrder order);
  // The twelve header lines, skipped before the order is asked for: kDone, or how the file ended
  // inside them (kHeaderShort, kReadError).
  static DifLoadResult::End SkipHeader(DifReader& reader);
  // The data part after the header, into the worksheet from the cell pointer.
  static DifLoadResult Load(DifReader& reader, EntryTarget& target, int pointer_column,
                            int pointer_row, TupleOrder order);
};

}  // namespace sheetrun::files
