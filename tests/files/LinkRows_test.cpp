/*
 * Takes three link entries through one row insert and then one row delete, the second working on
 * what the first left. Entries writes them encoded, one cell each, down the link column, and
 * LinkedRows decodes that column back into the row each entry names. AdjustLinkRows is given the
 * number of entries and is expected to return how many remain.
 */
#include "files/LinkRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cells/StoreHarness.h"
#include "formula/LinkEntry.h"

namespace sheetrun::files {
namespace {

using cells::RowChange;
using cells::RowShift;
using formula::LinkEntryText;

class LinkRowsTest : public ::testing::Test {
 protected:
  void Entries(const std::vector<LinkEntryText>& entries) {
    int row = formula::kFirstLinkRow;
    for (const LinkEntryText& e : entries) {
      h.store.FillRange(0x0600, formula::kLinkEntryColumn, formula::kLinkEntryColumn, row, row);
      ASSERT_TRUE(h.store.FindCell(formula::kLinkEntryColumn, row++));
      h.store.StoreCellText(formula::EncodeLinkEntry(e));
    }
  }
  std::vector<int> LinkedRows(int count) {
    std::vector<int> rows;
    for (int i = 0; i < count; ++i) {
      // A cell that is gone or does not decode adds nothing, so a removed entry shows as a shorter
      // list.
      if (!h.store.FindCell(formula::kLinkEntryColumn, formula::kFirstLinkRow + i)) continue;
      LinkEntryText e;
      if (formula::DecodeLinkEntry(h.Text(), e)) rows.push_back(e.row);
    }
    return rows;
  }
  cells::testing::StoreHarness h;
};

TEST_F(LinkRowsTest, EntriesFollowTheirCellsAndGoWithThem) {
  Entries({{2, 3, "A.WK1", "A1"}, {2, 8, "A.WK1", "B2"}, {3, 12, "B", "TOTAL"}});
  // Two rows go in at row 5: the entry for row 3 stays, 8 becomes 10 and 12 becomes 14.
  EXPECT_EQ(AdjustLinkRows(h.store, h.builder, 3, RowShift{RowChange::kInsert, 5, 6, 100}), 3);
  EXPECT_EQ(LinkedRows(3), (std::vector<int>{3, 10, 14}));
  // Rows 9 to 10 deleted: the second entry's cell goes, the third moves up into its place.
  EXPECT_EQ(AdjustLinkRows(h.store, h.builder, 3, RowShift{RowChange::kDelete, 9, 10, 102}), 2);
  EXPECT_EQ(LinkedRows(3), (std::vector<int>{3, 12}));
  LinkEntryText e;
  // The second slot must now hold the former third entry whole, not just its row number.
  ASSERT_TRUE(h.store.FindCell(formula::kLinkEntryColumn, formula::kFirstLinkRow + 1));
  ASSERT_TRUE(formula::DecodeLinkEntry(h.Text(), e));
  EXPECT_EQ(e.reference, "TOTAL");
}

}  // namespace
}  // namespace sheetrun::files
