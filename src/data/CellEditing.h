#pragma once
// The cell editing of the range commands that the data commands erase and copy with: the one
// erase of Range Erase and the single-cell copy of Copy, each with its entry check. The run
// connects them; a data command that needs one that is not connected says so and stops.
#include <functional>

#include "cells/CellTypes.h"
#include "entry/StoreEntry.h"

namespace sheetrun::data {

struct CellEditing {
  // Erases one existing cell as Range Erase does (a missing cell is left alone).
  std::function<entry::StoreOutcome(int column, int row)> erase_cell;
  // Erases the existing cells of a range as Range Erase does, without its prompt: stored, or
  // the outcome of the last cell its entry check refused.
  std::function<entry::StoreOutcome(const cells::CellRange& range)> erase_range;
  // Copies one cell's value and format as Copy does, with the entry check on the target.
  std::function<entry::StoreOutcome(cells::CellRef from, cells::CellRef to)> copy_cell;
};

}  // namespace sheetrun::data
