#pragma once
// Copying the values and formats of a block of cells to another place, and moving them. A formula
// belongs to its cell and never travels: copying a formula cell copies its current value, and a
// target that is a formula cell keeps its formula (so the copied value stands until the formula
// is next computed, unless the target was already overridden). References in formulas therefore
// stay as they are.
//
// A copy works cell by cell in reading order and reads the source as it finds it, so a source
// that the copy itself has written is read as written (A1..A10 copied to A2 repeats A1 down to
// A11), as the worksheet's users expect of it. A move copies in an order that is safe for any
// overlap, after checking the whole target first, and erases what the target does not cover.
#include <cstdint>
#include <functional>
#include <string>

#include "cells/CellTypes.h"
#include "commands/CellEraser.h"
#include "commands/EditHooks.h"
#include "entry/StoreEntry.h"

namespace sheetrun::commands {

struct CopyOutcome {
  // The refusal of the entry check (19 or 21), 0 when every target cell took its value.
  int refusal_msg = 0;
  bool outside = false;  // the target block runs past the worksheet's last column or row
  bool overlap = false;  // a transposed target shares cells with its source
  bool no_room = false;  // the store found no memory
  bool Changed() const { return !outside && !overlap; }
};

class BlockCopy {
 public:
  BlockCopy(entry::EntryStore& entry, CellEraser& eraser, EditHooks edit)
      : entry_(entry), eraser_(eraser), edit_(std::move(edit)) {}

  CopyOutcome CopyRange(const cells::CellRange& from, const cells::CellRange& to, bool transpose);
  CopyOutcome MoveRange(const cells::CellRange& from, const cells::CellRange& to);
  // One cell's value, format and protection into another cell, under the entry check. A
  // missing source leaves an existing target blank (and a missing one missing).
  entry::StoreOutcome CopyCell(cells::CellRef source, cells::CellRef target);

  // The block a copy writes: the whole TO range for one source cell; the source's size at the
  // TO range's first cell for a block (replicated across the TO range for one row or column);
  // with rows and columns exchanged for a transpose.
  static cells::CellRange TargetBlock(const cells::CellRange& from, const cells::CellRange& to,
                                      bool transpose);
  // A move's target block: the source's size at the TO range's first cell.
  static cells::CellRange MoveBlock(const cells::CellRange& from, const cells::CellRange& to);

 private:
  using Pair = std::function<bool(cells::CellRef source, cells::CellRef target)>;
  // Every (source, target) pair of a copy in its order; stops when `visit` returns false.
  static void ForEachPair(const cells::CellRange& from, const cells::CellRange& to, bool transpose,
                          const Pair& visit);
  bool Inside(const cells::CellRange& block) const;
  // The targets that will get a value, made at once where the store would otherwise make them
  // one by one, each making moving the records after it (never over the source, whose cells
  // must read as they are).
  bool MakeTargets(const cells::CellRange& from, const cells::CellRange& to, bool transpose);
  bool MissingAllowed();

  entry::EntryStore& entry_;
  CellEraser& eraser_;
  EditHooks edit_;
};

}  // namespace sheetrun::commands
