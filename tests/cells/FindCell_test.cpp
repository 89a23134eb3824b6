/*
 * Tests the searches over the cell sequence: by column and row, by position, with a cursor along
 * one column, and cell by cell over a range. A search by column and row leaves two results in the
 * store: the found position, with offset -1 when there is no record, and, for a miss within the
 * valid range, the insertion point where such a record belongs. Expected positions are worked out
 * from linear indices, with 1365 records of 12 bytes to a page.
 */
#include <gtest/gtest.h>

#include "cells/CellStore.h"
#include "cells/StoreHarness.h"

namespace sheetrun::cells {
namespace {

using testing::BlankRun;
using testing::Number;
using testing::StoreHarness;

// Column 5 holds the even rows 2..6000, spread over five pages behind 1000 records of column 3.
class FindCellTest : public ::testing::Test {
 protected:
  // The 1000 records in front put column 5 at linear indices 1000 to 3999, so it starts inside
  // page 0 and runs across two page boundaries.
  void SetUp() override {
    std::vector<CellRecord> before;
    for (int row = 1; row <= 1000; ++row) before.push_back(Number(row, row));
    h.AppendColumn(3, before);
    std::vector<CellRecord> column;
    for (int row = 2; row <= 6000; row += 2) column.push_back(Number(row, row * 10.0));
    h.AppendColumn(5, column);
  }
  // Where row `row` of column 5 lies (it exists for even rows).
  static StorePosition PositionOfRow(int row) { return PositionOf(1000 + row / 2 - 1); }

  StoreHarness h;
};

TEST_F(FindCellTest, EveryRowIsFoundAtItsPositionAndEveryGapGivesTheNextPosition) {
  for (int row = 1; row <= 6001; ++row) {
    const bool found = h.store.FindCell(5, row);
    if (row % 2 == 0 && row <= 6000) {
      ASSERT_TRUE(found) << row;
      EXPECT_EQ(h.store.Found().Position(), PositionOfRow(row)) << row;
      EXPECT_EQ(h.store.FoundRecord().Number(), row * 10.0);
    } else {
      ASSERT_FALSE(found) << row;
      EXPECT_EQ(h.store.Found().offset, -1);
      // Before row 2 the insertion point is the column's start; after 6000, its end.
      const StorePosition expected = row > 6000 ? h.store.Index().At(6) : PositionOfRow(row + 1);
      EXPECT_EQ(h.store.InsertionPoint(), expected) << row;
    }
  }
}

TEST_F(FindCellTest, ARowBeforeTheFirstRecordOfALaterPageInsertsAtOffsetZero) {
  // Find the first record of page 1 that belongs to column 5 and ask for the row just before it.
  const CellRecord first = h.store.RecordAt({1, 0});
  // Index 1365 holds row 732, so the missing row is 731. Its place is the start of page 1, not the
  // space behind the last record of page 0.
  ASSERT_FALSE(h.store.FindCell(5, first.row - 1));
  EXPECT_EQ(h.store.InsertionPoint(), (StorePosition{1, 0}));
}

TEST_F(FindCellTest, ArgumentsOutOfRangeLeaveTheInsertionPoint) {
  // An ordinary miss sets an insertion point first. The calls below are out of range and leave it
  // as it was, so after such a call it says nothing about the cell asked for.
  ASSERT_FALSE(h.store.FindCell(5, 3));
  const StorePosition kept = h.store.InsertionPoint();
  for (auto [column, row] : {std::pair{5, 0}, {-1, 4}, {799, 4}, {5, -7}}) {
    EXPECT_FALSE(h.store.FindCell(column, row));
    EXPECT_EQ(h.store.Found().offset, -1);
    EXPECT_EQ(h.store.InsertionPoint(), kept);
  }
}

TEST_F(FindCellTest, AnEmptyColumnInsertsAtItsStart) {
  // Column 4 has no records, so its start is also the start of column 5.
  EXPECT_FALSE(h.store.FindCell(4, 10));
  EXPECT_EQ(h.store.InsertionPoint(), h.store.Index().At(4));
  EXPECT_EQ(h.store.InsertionPoint(), PositionOf(1000));
  EXPECT_FALSE(h.store.FindCell(1, 1));
  EXPECT_EQ(h.store.InsertionPoint(), (StorePosition{0, 0}));
}

TEST(FindCellRunTest, ARowInsideARunFindsTheRunAndTheRowAfterItInsertsBehindIt) {
  StoreHarness h;
  h.AppendColumn(2, {Number(1, 1), BlankRun(3, 4), Number(9, 9)});
  for (int row = 3; row <= 6; ++row) {
    ASSERT_TRUE(h.store.FindCell(2, row)) << row;
    EXPECT_EQ(h.store.Found().Position(), (StorePosition{0, 12}));
  }
  // The run ends at 3 + 4 - 1 = 6; row 7 belongs before row 9, the third record, at 2 * 12 = 24.
  EXPECT_FALSE(h.store.FindCell(2, 7));
  EXPECT_EQ(h.store.InsertionPoint(), (StorePosition{0, 24}));
  // By position, as the program file's loader finds its records.
  ASSERT_TRUE(h.store.LocateRecord({0, 12}));
  EXPECT_EQ(h.store.FoundRecord().row, 3);
  EXPECT_FALSE(h.store.LocateRecord({0, 36}));
  EXPECT_FALSE(h.store.LocateRecord({0, 13}));
}

TEST(FindCellRunTest, CursorWalksAColumnAndTheRowByRowFormCoversRuns) {
  StoreHarness h;
  h.AppendColumn(2, {Number(1, 1), BlankRun(3, 3), Number(9, 9)});
  h.AppendColumn(3, {Number(1, 5)});
  // Row 2 has no record, so the walk begins with the next one, row 3, and stops at the end of
  // column 2 without entering column 3.
  h.store.PositionCursor(2, 2);
  std::vector<int> rows;
  while (h.store.NextRecord()) rows.push_back(h.store.CursorRow());
  EXPECT_EQ(rows, (std::vector<int>{3, 9}));
  EXPECT_EQ(h.store.Found().offset, -1);

  h.store.PositionCursor(2, 1);
  std::vector<int> present;
  for (int row = 1; row <= 10; ++row) {
    // Here the run answers for each of its rows 3, 4 and 5, while the walk above met it once.
    if (h.store.RecordForRow(row)) present.push_back(row);
  }
  EXPECT_EQ(present, (std::vector<int>{1, 3, 4, 5, 9}));
}

TEST(WalkRangeTest, RowsOuterColumnsInnerFollowingTheRangeDirection) {
  StoreHarness h;
  h.AppendColumn(1, {Number(2, 1)});
  h.store.CurrentRange() = {2, 3, 1, 2};  // given reversed
  h.store.WalkStart();
  std::vector<std::pair<int, int>> cells;
  std::vector<bool> found;
  while (h.store.WalkNext()) {
    cells.emplace_back(h.store.WalkCell().column, h.store.WalkCell().row);
    found.push_back(h.store.Found().Found());
  }
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{2, 3}, {1, 3}, {2, 2}, {1, 2}}));
  EXPECT_EQ(found, (std::vector<bool>{false, false, false, true}));

  // Sorts the range held in the store as well, so the walk now starts at column 1, row 2.
  h.store.WalkStartNormalised();
  EXPECT_EQ(h.store.CurrentRange(), (CellRange{1, 2, 2, 3}));
  ASSERT_TRUE(h.store.WalkNext());
  EXPECT_EQ(h.store.WalkCell(), (CellRef{1, 2}));
  EXPECT_TRUE(h.store.Found().Found());
}

}  // namespace
}  // namespace sheetrun::cells
