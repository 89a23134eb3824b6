#pragma once
// Worksheet Insert and Worksheet Delete: whole worksheet rows inserted or deleted, and every row
// reference of the worksheet kept pointing at the same data: the formulas' code, the range names,
// every address registered with the stored references (remembered command ranges, the input
// range, graph, print and data ranges as their parts keep them), and each window's title rows and
// movement limits. The rows move in all three groups of key columns that hold one record per
// worksheet cell: the cells, their shadow records and their formula records.
//
// The menus offer rows only: columns are never inserted or deleted.
#include <array>
#include <cstdint>
#include <functional>

#include "cells/CellStore.h"
#include "cells/RowShift.h"
#include "commands/CommandScreen.h"
#include "commands/EditHooks.h"
#include "commands/RangeNames.h"
#include "commands/StoredReferences.h"
#include "screen/MovePointer.h"
#include "screen/WindowState.h"

namespace sheetrun::commands {

enum class RowsResult { kDone, kBelowBoundary, kTooManyRows, kNoRoom };

class InsertDeleteRows {
 public:
  static constexpr int kInsertMenu = 9;
  static constexpr int kDeleteMenu = 10;
  static constexpr int kRowItem = 2;
  static constexpr int kInsertMsg = 281;    // "Range to Insert"
  static constexpr int kDeleteMsg = 282;    // "Range to Delete"
  static constexpr int kBoundaryMsg = 283;  // "May Insert/Delete only below row "
  static constexpr int kMaxRowsMsg = 289;   // "Maximum 32000 Rows"

  struct Parts {
    cells::CellStore& store;
    RangeNames& names;
    StoredReferences& references;
    screen::WindowSet& windows;
    // The movement area of each window (a macro may restrict it).
    std::array<screen::MovementArea, 2>& areas;
    CommandScreen& screen;
    EditHooks edit;
    // The formulas' code follows the rows; the formulas walked and changed.
    std::function<void(const cells::RowShift& shift)> adjust_formulas;
    // LastRow and the name count changed: the worksheet state takes them.
    std::function<void()> rows_changed;
  };

  explicit InsertDeleteRows(Parts parts) : p_(std::move(parts)) {}

  // Rows 1 to this row can be neither inserted nor deleted (0: every row can); a word of the
  // worksheet state.
  int16_t insert_boundary_row = 0;

  // The commands: 0 when menu 9 or 10 was escaped, 1 when they ran, -1 after Ctrl+Break.
  int16_t InsertCommand();
  int16_t DeleteCommand();

  // The rows first..last; the block's columns do not matter.
  RowsResult InsertRows(int first, int last);
  RowsResult DeleteRows(int first, int last);

 private:
  int16_t Command(bool insert);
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
