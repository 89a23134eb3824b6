#pragma once
// File Import once the file and the kind are known: each line into the row below the last, from
// the pointer's column: the whole line as a label (Text), or its numbers and quoted labels side by
// side (Numbers). The file is read no further than the line for the worksheet's last row.
#include "files/EntryTarget.h"
#include "formula/Readers.h"
#include "program/CodecFile.h"

namespace sheetrun::files {

struct ImportResult {
  enum class End {
    kDone,
    kRefused,     // a store was refused: its message; the import ended there
    kUnreadable,  // a number the reader refused: "FILE LOADING ERROR -- "
    kReadError,   // the file-error text
    kStoreFailed,
  };
  End end = End::kDone;
  int refused_msg = 0;
  int lines = 0;
  int stored = 0;
};

class TextImport {
 public:
  static ImportResult Import(program::CodecFile& file, EntryTarget& target, int pointer_column,
                             int pointer_row, bool numbers,
                             const formula::ReaderSettings& settings);
};

}  // namespace sheetrun::files
