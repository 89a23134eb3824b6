#pragma once
// Where DIF loading and text import put their values: through the entry rules of input cells, so
// that protected and secured cells refuse them as they refuse typing.
#include "files/WorksheetCells.h"

namespace sheetrun::files {

class EntryTarget {
 public:
  virtual ~EntryTarget() = default;
  virtual int LastColumn() const = 0;
  virtual int LastRow() const = 0;
  // 0 when stored; otherwise the MsgNo of the refusal ("Secured cell", "Protected cell"), or -1
  // when the store failed and has reported it.
  virtual int StoreEntry(int column, int row, const LoadValue& value) = 0;
};

}  // namespace sheetrun::files
