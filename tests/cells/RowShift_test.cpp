/*
 * Checks how stored row numbers follow when rows are inserted or deleted. A RowShift describes one
 * command by its kind, its block of rows and the sheet's last row. Its adjusting methods change a
 * stored pair in place and return true when nothing of the pair is left.
 */
#include "cells/RowShift.h"

#include <gtest/gtest.h>

namespace sheetrun::cells {
namespace {

struct PairCase {
  const char* what;
  RowChange change;
  int first, last;  // the block
  int16_t f, l;     // the stored pair (l = -1: a single cell in formula code)
  // For a vanished pair the table expects 0 in f_after, and l_after is not compared.
  int16_t f_after, l_after;
  bool vanished;
};

constexpr int kLastRow = 100;

TEST(RowShift, StoredPairsFollowTheirRows) {
  // A range that ends directly above an insertion takes the new rows in, but a single cell does
  // not: with a row inserted at 8, the range 7..7 becomes 7..8, while a cell in row 7 would stay
  // as it is. A deleted cell goes to the row that takes its place, unless the block reaches row
  // 100 and no row follows.
  const PairCase cases[] = {
      // Insert.
      {"a range ending directly above grows", RowChange::kInsert, 11, 12, 1, 10, 1, 12, false},
      {"a range ending two rows above stays", RowChange::kInsert, 12, 13, 1, 10, 1, 10, false},
      {"a range starting at the block moves", RowChange::kInsert, 5, 6, 5, 10, 7, 12, false},
      {"a range over the block grows", RowChange::kInsert, 7, 7, 5, 10, 5, 11, false},
      {"a cell below moves", RowChange::kInsert, 3, 4, 7, -1, 9, -1, false},
      {"a cell at the block moves", RowChange::kInsert, 7, 7, 7, -1, 8, -1, false},
      {"a cell above stays", RowChange::kInsert, 8, 9, 7, -1, 7, -1, false},
      {"a one-cell range above the block grows", RowChange::kInsert, 8, 8, 7, 7, 7, 8, false},
      // Delete.
      {"a cell below moves up", RowChange::kDelete, 3, 4, 7, -1, 5, -1, false},
      {"a deleted cell goes to the first row after", RowChange::kDelete, 6, 8, 7, -1, 6, -1, false},
      {"a cell above stays", RowChange::kDelete, 8, 9, 7, -1, 7, -1, false},
      {"a cell deleted at the sheet's end vanishes", RowChange::kDelete, 98, 100, 99, -1, 0, -1,
       true},
      {"a range wholly deleted vanishes", RowChange::kDelete, 3, 5, 3, 5, 0, 5, true},
      {"a range losing rows inside shrinks", RowChange::kDelete, 7, 9, 3, 9, 3, 6, false},
      {"a range below moves up", RowChange::kDelete, 1, 2, 5, 10, 3, 8, false},
      {"a range starting in the block starts at it", RowChange::kDelete, 4, 6, 5, 10, 4, 7, false},
      {"a range ending in the block ends above it", RowChange::kDelete, 6, 12, 3, 8, 3, 5, false},
      {"a range above stays", RowChange::kDelete, 11, 12, 3, 8, 3, 8, false},
  };
  for (const PairCase& c : cases) {
    const RowShift shift{c.change, c.first, c.last, kLastRow};
    // Copies, because Adjust writes the new rows back into its arguments.
    int16_t f = c.f, l = c.l;
    const bool vanished = shift.Adjust(f, l);
    EXPECT_EQ(vanished, c.vanished) << c.what;
    EXPECT_EQ(f, c.f_after) << c.what;
    if (!c.vanished) {
      EXPECT_EQ(l, c.l_after) << c.what;
    }
  }
}

TEST(RowShift, APairEndingOnTheLastRowKeepsItsWord) {
  // A range name's 65535 and formula code's 0 stand for the last row, however many there are.
  int16_t f = 5, l = 0;
  EXPECT_FALSE((RowShift{RowChange::kInsert, 3, 4, kLastRow}.AdjustToLastRow(f, l)));
  EXPECT_EQ(f, 7);
  EXPECT_EQ(l, 0);
  f = 5;
  EXPECT_FALSE((RowShift{RowChange::kDelete, 90, 100, kLastRow}.AdjustToLastRow(f, l)));
  EXPECT_EQ(l, 0) << "ends above the deleted rows, which were the last: still the last row";
  // Row 95 lies in the deleted block 90..100, so nothing is left of a range from there to the last
  // row.
  f = 95;
  EXPECT_TRUE((RowShift{RowChange::kDelete, 90, 100, kLastRow}.AdjustToLastRow(f, l)));
}

TEST(RowShift, TheLastRowFollowsTheCommand) {
  // Rows 5..14 are 10 rows, so 31990 becomes 32000 or 31980.
  EXPECT_EQ((RowShift{RowChange::kInsert, 5, 14, 31990}.NewLastRow()), 32000);
  EXPECT_EQ((RowShift{RowChange::kDelete, 5, 14, 31990}.NewLastRow()), 31980);
}

}  // namespace
}  // namespace sheetrun::cells
