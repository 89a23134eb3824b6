/*
 * Tests the changes that touch many records at once: filling a block, deleting one, and moving
 * rows down or up. The records of all columns lie in one sequence, so adding or removing some in
 * one column moves the later columns, and the column index has to follow. The tests read the
 * sequence back with Dump, which returns copies and must be called again after a change.
 */
#include <gtest/gtest.h>

#include "cells/CellStore.h"
#include "cells/StoreHarness.h"

namespace sheetrun::cells {
namespace {

using testing::BlankRun;
using testing::Number;
using testing::StoreHarness;

TEST(FillRangeTest, MissingCellsAreAddedInOrderAndLaterColumnsMoveAcrossPages) {
  StoreHarness h;
  std::vector<CellRecord> tail;
  for (int row = 1; row <= 3000; ++row) tail.push_back(Number(row, -row));
  h.AppendColumn(2, {Number(3, 33), BlankRun(6, 3), Number(10, 100)});
  h.AppendColumn(9, tail);

  const uint16_t flags =
      WithState(WithKind(cell_flags::kProtected, CellKind::kText), ValueState::kBlank);
  ASSERT_TRUE(h.store.FillRange(flags, 1, 2, 2, 1500, {7, 0, 0, 0}));

  auto dump = h.Dump();
  ASSERT_EQ(dump[1].size(), 1499u);
  // Column 2 keeps its cells and its run once; the rest of rows 2..1500 are new.
  const auto& column = dump[2];
  // The run 6..8 covers three of the 1499 rows with one record, which leaves 1497 records.
  ASSERT_EQ(column.size(), 1 + (1499 - 3));
  int expect_row = 2;
  for (const CellRecord& r : column) {
    EXPECT_EQ(r.row, expect_row);
    if (r.row == 3) {
      EXPECT_EQ(r.Number(), 33);
    } else if (r.row == 6) {
      EXPECT_TRUE(IsRun(r.flags));
    } else if (r.row == 10) {
      EXPECT_EQ(r.Number(), 100);
    } else {
      EXPECT_EQ(r.flags, flags);
      EXPECT_EQ(r.Word(0), 7);
    }
    expect_row = r.LastRow() + 1;
  }
  EXPECT_EQ(expect_row, 1501);
  // Column 9 moved intact behind them, over the page boundaries.
  ASSERT_EQ(dump[9].size(), 3000u);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(dump[9][i].Number(), -(i + 1));
  // Column 9 started at linear index 3 and now starts at 1499 + 1497 = 2996, more than two pages
  // further on.
  ASSERT_TRUE(h.store.FindCell(9, 2999));
  EXPECT_EQ(h.store.FoundRecord().Number(), -2999);
  EXPECT_EQ(h.store.RecordCount(), 1499 + 1497 + 3000);
  // Nothing is missing any more.
  const int32_t before = h.store.RecordCount();
  ASSERT_TRUE(h.store.FillRange(flags, 1, 2, 2, 1500));
  EXPECT_EQ(h.store.RecordCount(), before);
}

TEST(DeleteCellsTest, RunsAreTrimmedSplitOrRemovedAndTheIndexFollows) {
  StoreHarness h;
  h.AppendColumn(1, {BlankRun(1, 10), Number(12, 12)});
  h.AppendColumn(2, {BlankRun(3, 2), BlankRun(6, 5)});
  h.AppendColumn(3, {Number(1, 1)});
  ASSERT_TRUE(h.store.DeleteCells(1, 2, 4, 6));
  auto dump = h.Dump();
  // Column 1: the run 1..10 straddles the block: rows 1..3 and 7..10 remain.
  ASSERT_EQ(dump[1].size(), 3u);
  EXPECT_EQ(dump[1][0].row, 1);
  // The split adds a record: what is left on each side of the block gets a count of its own, 3 for
  // rows 1..3 and 4 for rows 7..10.
  EXPECT_EQ(dump[1][0].RunCount(), 3);
  EXPECT_EQ(dump[1][1].row, 7);
  EXPECT_EQ(dump[1][1].RunCount(), 4);
  EXPECT_EQ(dump[1][2].row, 12);
  // Column 2: 3..4 loses row 4 and its run bit; 6..10 becomes 7..10.
  ASSERT_EQ(dump[2].size(), 2u);
  EXPECT_EQ(dump[2][0].row, 3);
  EXPECT_FALSE(IsRun(dump[2][0].flags));
  // With one row left the count word is cleared too, not just the run bit.
  EXPECT_EQ(dump[2][0].Word(1), 0);
  EXPECT_EQ(dump[2][1].row, 7);
  EXPECT_EQ(dump[2][1].RunCount(), 4);
  ASSERT_EQ(dump[3].size(), 1u);
  // Column 1 grew from two records to three, so column 3 starts at 3 + 2 = 5 instead of 4.
  EXPECT_EQ(h.store.Index().Linear(3), 5);
  EXPECT_EQ(h.store.RecordCount(), 6);
}

TEST(ShiftRowsTest, InsertingInsideARunLengthensItAndDeletingShortensOrRemoves) {
  StoreHarness h;
  h.AppendColumn(4, {Number(1, 1), BlankRun(3, 4), Number(8, 8), Number(20, 20)});
  ASSERT_TRUE(h.store.ShiftRowsDown(4, 5, 6));
  auto dump = h.Dump();
  // Rows 5 and 6 open inside the run 3..6, which becomes 3..8 and stays one record.
  EXPECT_EQ(dump[4][1].row, 3);
  EXPECT_EQ(dump[4][1].RunCount(), 6);
  EXPECT_EQ(dump[4][2].row, 10);
  EXPECT_EQ(dump[4][3].row, 22);

  // Delete rows 2..9: the run 3..8 vanishes, the row 10 becomes 2.
  ASSERT_TRUE(h.store.ShiftRowsUp(4, 2, 9));
  dump = h.Dump();
  ASSERT_EQ(dump[4].size(), 3u);
  EXPECT_EQ(dump[4][0].row, 1);
  EXPECT_EQ(dump[4][1].row, 2);
  EXPECT_EQ(dump[4][1].Number(), 8);
  EXPECT_EQ(dump[4][2].row, 14);
  EXPECT_EQ(h.store.RecordCount(), 3);
}

}  // namespace
}  // namespace sheetrun::cells
