/*
 * Checks that addresses registered with StoredReferences follow changes of the rows, be they a
 * range, a cell or words reached through a reader and a writer. Adjust applies a function to the
 * registered addresses, while AdjustRows applies a row shift and hands it to the tables as well.
 * What Add and AddTable return must stay alive for as long as the address is to be followed, so
 * the tests hold it in locals.
 */
#include "commands/StoredReferences.h"

#include <gtest/gtest.h>

#include <vector>

namespace sheetrun::commands {
namespace {

// Moves everything from row 5 down by one, as an inserted row 5 would.
void InsertRow5(cells::CellRange& r) {
  // The two ends are tested apart, so a range across row 5 grows: rows 2 to 9 become 2 to 10.
  if (r.first_row >= 5) ++r.first_row;
  if (r.last_row >= 5) ++r.last_row;
}

TEST(StoredReferences, FieldsCellsAndStoredWordsAreAdjustedInOneWalk) {
  StoredReferences references;
  cells::CellRange print_range{1, 2, 4, 9};
  cells::CellRef input_cell{3, 7};
  int16_t stored_words[4] = {2, 1, 2, 3};  // above the row: untouched, never written
  int writes = 0;
  auto a = references.Add(print_range);
  auto b = references.Add(input_cell);
  auto c = references.Add(StoredReferences::Access{
      [&] {
        return cells::CellRange{stored_words[0], stored_words[1], stored_words[2], stored_words[3]};
      },
      [&](const cells::CellRange&) { ++writes; },
      {}});
  references.Adjust(InsertRow5);
  EXPECT_EQ(print_range, (cells::CellRange{1, 2, 4, 10}));
  EXPECT_EQ(input_cell, (cells::CellRef{3, 8}));
  EXPECT_EQ(writes, 0) << "an address the walk leaves as it was is not written";
  EXPECT_EQ(references.Count(), 3);
}

TEST(StoredReferences, ARegistrationEndsWithItsHolder) {
  StoredReferences references;
  cells::CellRange kept{1, 5, 1, 5};
  {
    cells::CellRange gone{1, 5, 1, 5};
    auto temporary = references.Add(gone);
    // The move hands the registration over, so the count stays 1 until moved leaves the block.
    auto moved = std::move(temporary);
    EXPECT_FALSE(temporary.Active());
    EXPECT_TRUE(moved.Active());
    EXPECT_EQ(references.Count(), 1);
  }
  auto registration = references.Add(kept);
  references.Adjust(InsertRow5);  // must not touch the range that went out of scope
  EXPECT_EQ(kept, (cells::CellRange{1, 6, 1, 6}));
  EXPECT_EQ(references.Count(), 1);
}

TEST(StoredReferences, RowsMoveEveryAddressByOneRuleAndTablesAdjustThemselves) {
  StoredReferences references;
  cells::CellRange grows{1, 1, 3, 10};
  cells::CellRange reversed{2, 12, 2, 5};  // kept as the user gave it
  cells::CellRange unset{};
  std::vector<cells::RowShift> heard;
  auto a = references.Add(grows);
  auto b = references.Add(reversed);
  auto c = references.Add(unset);
  auto d = references.AddTable([&](const cells::RowShift& shift) { heard.push_back(shift); });
  const cells::RowShift insert{cells::RowChange::kInsert, 11, 12, 100};
  // Two rows come in at row 11: row 12 becomes 14, row 5 stays, and an end at row 10 stretches to
  // 12.
  references.AdjustRows(insert);
  EXPECT_EQ(grows, (cells::CellRange{1, 1, 3, 12})) << "it ended directly above the rows";
  EXPECT_EQ(reversed, (cells::CellRange{2, 14, 2, 5}));
  EXPECT_EQ(unset, cells::CellRange{}) << "an address not set stays not set";
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, 11);
  references.Adjust(InsertRow5);
  EXPECT_EQ(heard.size(), 1u) << "the old walk does not reach the tables";
}

}  // namespace
}  // namespace sheetrun::commands
