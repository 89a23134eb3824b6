#include "formula/CellLocator.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"
#include "formula/StoreCells.h"

namespace sheetrun::formula {
namespace {

using cells::testing::BlankRun;
using cells::testing::Number;

// The locator must say of every row exactly what the store's lookup says: the same record, a
// run for the rows it covers, nothing in the gaps, before the first record and after the last.
TEST(CellLocator, SaysOfEveryRowWhatTheStoresLookupSays) {
  cells::testing::StoreHarness harness;
  // A: a dense block, B: gaps and runs, C: empty, D: one record past a page, E: a long dense
  // column over several pages that starts below row 1.
  harness.AppendColumn(1, {Number(1, 1), Number(2, 2), Number(3, 3), Number(4, 4)});
  harness.AppendColumn(2, {BlankRun(2, 3), Number(5, 5), Number(9, 9), BlankRun(10, 4),
                           Number(20, 20), BlankRun(21, 1)});
  harness.AppendColumn(4, {Number(7, 1)});
  std::vector<cells::CellRecord> long_column;
  for (int row = 3; row <= 3000; ++row) long_column.push_back(Number(row, row));
  harness.AppendColumn(5, long_column);
  StoreCells cells(harness.store);
  const CellLocator locator(cells);

  for (int column = 0; column <= 7; ++column) {
    for (int row = -1; row <= 3002; ++row) {
      CellRecordView record;
      StorePosition expected;
      const bool found = column >= 1 && cells.Find(column, row, record, expected);
      StorePosition position;
      bool run = false;
      ASSERT_EQ(locator.Find(column, row, position, run), found) << column << " " << row;
      if (!found) continue;
      EXPECT_EQ(position, expected) << column << " " << row;
      EXPECT_EQ(run, record.IsRun()) << column << " " << row;
    }
  }
}

}  // namespace
}  // namespace sheetrun::formula
