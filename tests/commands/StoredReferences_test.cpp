#include "commands/StoredReferences.h"

#include <gtest/gtest.h>

namespace sheetrun::commands {
namespace {

// Moves everything from row 5 down by one, as an inserted row 5 would.
void InsertRow5(cells::CellRange& r) {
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
      [&](const cells::CellRange&) { ++writes; }});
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

}  // namespace
}  // namespace sheetrun::commands
