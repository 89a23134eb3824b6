/*
 * Checks that settings survive the trip through a program state image, whose data block runs from
 * kDataSettings up to kFreeForOtherParts. One test writes a filled-in structure and reads it back,
 * then compares the bytes outside the block with a copy taken earlier. The other starts from
 * random bytes and requires that reading alone turns them into usable settings.
 */
#include "data/DataState.h"

#include <gtest/gtest.h>

#include <random>

namespace sheetrun::data {
namespace {

namespace st = program::state_offset;

TEST(DataState, TheSettingsGoIntoTheWorksheetStateAndComeBack) {
  DataSettings s;
  s.fill = {{2, 2, 2, 10}, 1.5, -0.25, 1e300};
  // Row 32000 and column 256 do not fit in one byte, so a field stored too narrowly would come
  // back changed.
  s.sort = {{1, 2, 4, 32000}, 2, 256, SortOrder::kDescending, SortOrder::kAscending};
  s.query = {{1, 1, 4, 40}, {6, 1, 7, 2}, {9, 1, 12, 1}, QueryOperation::kUnique};
  s.tables.count = 3;
  s.tables.entries[0] = {{2, 2, 4, 5}, TableKind::kTwoWay};
  s.tables.entries[1] = {{7, 2, 9, 9}, TableKind::kOneWay};
  s.tables.entries[2] = {{11, 3, 13, 9}, TableKind::kTwoWay};
  s.tables.input1 = {1, 1};
  s.tables.input2 = {256, 32000};
  s.matrix = {{1, 1, 3, 3}, {5, 1, 5, 1}, {1, 5, 2, 6}, {4, 5, 5, 6}, {7, 5, 7, 5}};
  s.regression = {{2, 2, 4, 20}, {5, 2, 5, 20}, {7, 1, 7, 1}, Intercept::kZero};
  s.parse = {{1, 1, 1, 50}, {3, 1, 3, 1}};
  s.distribution = {{1, 1, 1, 20}, {3, 1, 3, 5}};
  program::StateImage state = program::StateImage::Delivered();
  const program::StateImage before = state;
  WriteDataSettings(s, state);
  EXPECT_EQ(ReadDataSettings(state), s);
  // Only the data block changed.
  for (int i = 0; i < program::StateImage::kSize; ++i)
    if (i < st::kDataSettings || i >= st::kFreeForOtherParts) {
      ASSERT_EQ(state.Byte(i), before.Byte(i)) << i;
    }
  // A new program's state has none of them: a single-table slot and nothing set.
  EXPECT_EQ(ReadDataSettings(before), DataSettings{});
}

TEST(DataState, ADamagedBlockReadsAsSettingsThatCanBeUsed) {
  std::mt19937 random(17);
  for (int round = 0; round < 500; ++round) {
    program::StateImage state;
    // Three bytes in four are 0 to 2, so small, plausible values mix with wild ones.
    for (int i = st::kDataSettings; i < st::kFreeForOtherParts; ++i)
      state.SetByte(i, static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 3));
    const DataSettings s = ReadDataSettings(state);
    for (const cells::CellRange* r : {&s.fill.range, &s.sort.range, &s.query.input, &s.query.output,
                                      &s.regression.x, &s.parse.input, &s.distribution.bins})
      EXPECT_TRUE(!IsSet(*r) || OnWorksheet(*r));
    ASSERT_GE(s.tables.count, 1);
    ASSERT_LE(s.tables.count, TableList::kMaxTables);
    // Starts at 1 because entry 0 is the single table's slot, which may be unset.
    for (int i = 1; i < s.tables.count; ++i) {
      EXPECT_TRUE(OnWorksheet(s.tables.entries[static_cast<size_t>(i)].range));
      EXPECT_NE(s.tables.entries[static_cast<size_t>(i)].kind, TableKind::kNone);
    }
    // Infinity minus itself is NaN, as is NaN minus itself, and NaN never equals 0.
    EXPECT_TRUE(s.fill.step - s.fill.step == 0) << "no NaN or infinity";
    // Repaired settings must be stable: writing and rereading them may change nothing more.
    program::StateImage again;
    WriteDataSettings(s, again);
    EXPECT_EQ(ReadDataSettings(again), s);
  }
}

}  // namespace
}  // namespace sheetrun::data
