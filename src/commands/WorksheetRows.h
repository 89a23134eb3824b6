#pragma once
// Whole worksheet rows inserted or deleted (Worksheet Insert and Delete), and every row
// reference of the worksheet kept pointing at the same data: the formulas' code, the range names,
// every address registered with the stored references (remembered command ranges, the input
// range, graph, print and data ranges as their parts keep them), and each window's title rows and
// movement limits. The rows move in all three groups of key columns that hold one record per
// worksheet cell: the cells, their shadow records and their formula records.
//
// Columns are never inserted or deleted.
#include <array>
#include <cstdint>
#include <functional>

#include "cells/CellStore.h"
#include "cells/RowShift.h"
#include "commands/EditHooks.h"
#include "commands/RangeNames.h"
#include "commands/StoredReferences.h"
#include "screen/MovePointer.h"
#include "screen/WindowState.h"

namespace sheetrun::commands {

enum class RowsResult { kDone, kBelowBoundary, kTooManyRows, kNoRoom };

class WorksheetRows {
 public:
  struct Parts {
    cells::CellStore& store;
    RangeNames& names;
    StoredReferences& references;
    screen::WindowSet& windows;
    // The movement area of each window (a macro may restrict it).
    std::array<screen::MovementArea, 2>& areas;
    EditHooks edit;
    // The formulas' code follows the rows; the formulas walked and changed.
    std::function<void(const cells::RowShift& shift)> adjust_formulas;
    // LastRow and the name count changed: the worksheet state takes them.
    std::function<void()> rows_changed;
  };

  explicit WorksheetRows(Parts parts) : p_(std::move(parts)) {}

  // Rows 1 to this row can be neither inserted nor deleted (0: every row can); a word of the
  // worksheet state.
  int16_t insert_boundary_row = 0;

  // The rows first..last; the block's columns do not matter.
  RowsResult InsertRows(int first, int last);
  RowsResult DeleteRows(int first, int last);

 private:
  RowsResult Check(const cells::RowShift& shift) const;
  // Every row operation is applied to the cells, their shadows and their formula records.
  template <typename F>
  static void ForEachRowColumn(F&& f);
  void AdjustKeptRows(const cells::RowShift& shift);
  void AdjustWindows(const cells::RowShift& shift);
  bool MakeInsertedCells(int first, int last);
  void Finish();

  Parts p_;
};

}  // namespace sheetrun::commands
