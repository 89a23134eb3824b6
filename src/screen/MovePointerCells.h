#pragma once
// The cells as pointer movement reads them, from the cell store: whether a cell exists, whether it
// counts as filled for End, and where the tab stops of a column lie.
#include "cells/CellStore.h"
#include "screen/MovePointer.h"

namespace sheetrun::screen {

class StorePointerCells : public PointerCells {
 public:
  explicit StorePointerCells(cells::CellStore& store) : store_(store) {}

  bool Exists(int column, int row) override { return store_.FindCell(column, row); }
  bool Filled(int column, int row) override;
  int NextTabStopRow(int column, int row, int last_row) override;
  int PreviousTabStopRow(int column, int row, int first_row) override;

  // AttributeFlags bit 8, or inline bit 2 for an inline-attribute cell.
  bool IsTabStop(const cells::CellRecord& record) const;

 private:
  // The record number of the cell at (column, row), or of the first record after it.
  int32_t LinearAtOrAfter(int column, int row);

  cells::CellStore& store_;
};

}  // namespace sheetrun::screen
