#pragma once
// Worksheet Erase: after "Clear all input cells" is answered Yes, every existing input cell of
// the worksheet (a cell of its own attributes whose input-field fill is set) is erased through
// the one cell-erase routine, column by column from the top; cells the entry check refuses stay
// as they are, without a message. Labels, formulas without an input field and fixed cells are not
// touched.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "cells/CellStore.h"

namespace sheetrun::commands {

class WorksheetErase {
 public:
  static constexpr int kClearMsg = 8;  // "Clear all input cells"

  struct Parts {
    cells::CellStore& store;
    // The yes/no question by MsgNo (no default): true for Yes.
    std::function<bool(int msg_no)> ask_yes_no;
    // EraseCell: false when the entry check kept the cell.
    std::function<bool(int column, int row)> erase_cell;
    std::function<void()> recalc_if_automatic;
    std::function<void()> redraw;
  };
  explicit WorksheetErase(Parts parts) : p_(std::move(parts)) {}

  // 0 when the question was answered No or escaped, 1 when the cells were erased.
  int16_t Run();
  // The input cells of the worksheet in the order they are erased.
  std::vector<std::pair<int, int>> InputCells();

 private:
  Parts p_;
};

}  // namespace sheetrun::commands
