#pragma once
// The one routine that erases cells, for every part that does: Range Erase, Move, the macro
// command {BLANK}, Data Query Extract, Data Fill, Worksheet Erase and File Combine.
//
// An erased cell keeps its record, its attributes and its protection and reads as empty: a text
// cell holds an empty text, any other cell the number 0, both in the blank value state. The value
// is stored as an entry, so the entry check may refuse the cell (it is then left as it was) and a
// formula cell becomes overridden, as when the user types over it.
#include "cells/CellTypes.h"
#include "commands/PrepareRange.h"
#include "entry/StoreEntry.h"

namespace sheetrun::commands {

struct EraseResult {
  // The message of the last refusal (19 "Secured cell" or 21 "Protected cell"), 0 when none.
  int refusal_msg = 0;
  bool no_room = false;  // the store found no room; the walk stopped there
  bool Refused() const { return refusal_msg != 0; }
};

class CellEraser {
 public:
  explicit CellEraser(entry::EntryStore& store) : store_(store), preparer_(store) {}

  // One existing cell; a missing cell is left alone (and counts as erased).
  entry::StoreOutcome EraseCell(int column, int row);
  // Every existing cell of the range, column by column and top to bottom; fixed labels and blank
  // runs are first given attribute entries of their own, as Range Erase does. No prompt and no
  // message: the caller shows refusal_msg once if it wants to.
  EraseResult EraseRange(const cells::CellRange& range);

 private:
  entry::EntryStore& store_;
  RangePreparer preparer_;
};

}  // namespace sheetrun::commands
