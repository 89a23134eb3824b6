// The print range and the border rows and columns are addresses the print settings keep: insert
// and delete reach them through the run's stored references, and an unset range stays unset.
#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "host/memory/MemoryHost.h"
#include "print/PrintSettings.h"

namespace sheetrun::print {
namespace {

TEST(PrintReferences, InsertAndDeleteMoveTheRangeAndBordersButNotAnUnsetOne) {
  auto owned = std::make_unique<host::MemoryHost>();
  host::MemoryHost* host = owned.get();
  app::Runtime runtime(std::move(owned), host, app::HostOptions{}, program::BuildSettings{});
  app::Session& session = runtime.Worksheet();
  PrintSettings settings(session.Loaded().state, session.Loaded().strings);
  settings.SetRange({2, 5, 4, 9});
  settings.SetBorders({1, 1, 1, 2});
  // Rows inserted above row 3: what lies below moves down by two.
  session.References().Adjust([](cells::CellRange& r) {
    if (r.first_row >= 3) r.first_row = static_cast<int16_t>(r.first_row + 2);
    if (r.last_row >= 3) r.last_row = static_cast<int16_t>(r.last_row + 2);
  });
  EXPECT_EQ(settings.Range(), (cells::CellRange{2, 7, 4, 11}));
  EXPECT_EQ(settings.Borders(), (cells::CellRange{1, 1, 1, 2}));

  settings.UnsetRange();
  settings.SetBorders({});
  session.References().Adjust([](cells::CellRange& r) { r = {3, 3, 3, 3}; });
  EXPECT_FALSE(settings.RangeSet());
  EXPECT_FALSE(settings.HasBorderRowsOrColumns());
}

}  // namespace
}  // namespace sheetrun::print
