// The data commands' remembered ranges and input cells in a wired run: registered with the
// stored-reference registry, so insert and delete move them, and kept in the worksheet state.
#include "app/DataModule.h"

#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "data/DataState.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::app {
namespace {

using cells::CellRange;

// What inserting (count > 0) or deleting (count < 0) rows from `at` does to a kept range: rows
// from `at` on move; a range whose rows were all deleted ends before it begins.
auto Rows(int at, int count) {
  return [at, count](CellRange& r) {
    auto shift = [&](int16_t& row, bool last) {
      if (count > 0) {
        if (row >= at) row = static_cast<int16_t>(row + count);
      } else if (row >= at - count) {
        row = static_cast<int16_t>(row + count);
      } else if (row >= at) {
        row = static_cast<int16_t>(last ? at - 1 : at);
      }
    };
    shift(r.first_row, false);
    shift(r.last_row, true);
  };
}

TEST(DataModule, TheKeptRangesFollowInsertAndDeleteAndTheStateKeepsThem) {
  auto owned = std::make_unique<host::MemoryHost>();
  host::MemoryHost* host = owned.get();
  Runtime runtime(std::move(owned), host, HostOptions{}, program::BuildSettings{});
  Session& run = runtime.Worksheet();
  data::DataSettings& s = run.Data().Settings();
  s.sort.range = {1, 5, 3, 9};
  s.sort.primary_column = 2;
  s.query.criteria = {6, 1, 7, 2};
  s.tables.count = 3;
  s.tables.entries[1] = {{3, 10, 4, 12}, data::TableKind::kOneWay};
  s.tables.entries[2] = {{3, 20, 5, 24}, data::TableKind::kTwoWay};
  s.tables.input1 = {1, 6};

  run.References().Adjust(Rows(5, 2));
  EXPECT_EQ(s.sort.range, (CellRange{1, 7, 3, 11}));
  EXPECT_EQ(s.query.criteria, (CellRange{6, 1, 7, 2}));
  EXPECT_EQ(s.tables.entries[1].range, (CellRange{3, 12, 4, 14}));
  EXPECT_EQ(s.tables.input1, (cells::CellRef{1, 8}));
  EXPECT_EQ(data::ReadDataSettings(run.Loaded().state).sort.range, s.sort.range);

  // Deleting every row of the first stored table drops it; the one below moves up. The sort key
  // is a column, which row changes leave alone.
  run.References().Adjust(Rows(12, -3));
  EXPECT_EQ(s.sort.primary_column, 2);
  EXPECT_EQ(s.tables.entries[1].kind, data::TableKind::kNone);
  const data::DataSettings kept = data::ReadDataSettings(run.Loaded().state);
  ASSERT_EQ(kept.tables.count, 2);
  EXPECT_EQ(kept.tables.entries[1].range, (CellRange{3, 19, 5, 23}));
  EXPECT_EQ(s.tables.input1, (cells::CellRef{1, 8}));
}

}  // namespace
}  // namespace sheetrun::app
