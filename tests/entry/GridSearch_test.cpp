#include "entry/GridSearch.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace sheetrun::entry {
namespace {

struct SetProbe : GridProbe {
  std::set<std::pair<int, int>> stops;
  std::set<int> skipped;
  int probes = 0;
  bool Accepts(int c, int r) override {
    ++probes;
    return stops.count({c, r}) != 0;
  }
  bool SkipsColumn(int c) override { return skipped.count(c) != 0; }
};

// A 3 by 2 area: columns 2..4, rows 5..6.
const GridArea kArea{2, 5, 4, 6};

TEST(GridSearch, RightAndLeftRunRowByRowAndWrap) {
  SetProbe p;
  p.stops = {{2, 6}, {3, 5}};
  EXPECT_EQ(GridSearch(kArea, {3, 5}, 1, 0, p).cell, (GridCell{2, 6}));
  EXPECT_EQ(GridSearch(kArea, {2, 6}, 1, 0, p).cell, (GridCell{3, 5}));   // past the last cell
  EXPECT_EQ(GridSearch(kArea, {3, 5}, -1, 0, p).cell, (GridCell{2, 6}));  // before the first
}

TEST(GridSearch, DownAndUpRunColumnByColumn) {
  SetProbe p;
  p.stops = {{3, 5}, {4, 6}};
  EXPECT_EQ(GridSearch(kArea, {3, 5}, 0, 1, p).cell, (GridCell{4, 6}));
  EXPECT_EQ(GridSearch(kArea, {4, 6}, 0, 1, p).cell, (GridCell{3, 5}));
  EXPECT_EQ(GridSearch(kArea, {3, 5}, 0, -1, p).cell, (GridCell{4, 6}));
}

TEST(GridSearch, OnlyStopIsTheStartComesBack) {
  SetProbe p;
  p.stops = {{2, 5}};
  for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    GridResult r = GridSearch(kArea, {2, 5}, dc, dr, p);
    EXPECT_EQ(r.outcome, GridOutcome::kBackToStart);
  }
  EXPECT_LE(p.probes, 4 * 6);
}

TEST(GridSearch, SkippedColumnsAreSteppedOver) {
  SetProbe p;
  p.stops = {{3, 5}, {3, 6}, {4, 5}};
  p.skipped = {3};
  EXPECT_EQ(GridSearch(kArea, {2, 5}, 1, 0, p).cell, (GridCell{4, 5}));
  // Down past the bottom of column 2 wraps into column 4.
  EXPECT_EQ(GridSearch(kArea, {2, 6}, 0, 1, p).cell, (GridCell{4, 5}));
}

TEST(GridSearch, WithoutWrapTheEdgeRefuses) {
  SetProbe p;
  p.stops = {{2, 6}};
  EXPECT_EQ(GridSearch(kArea, {3, 5}, 1, 0, p, false).outcome, GridOutcome::kWouldWrap);
  EXPECT_EQ(GridSearch(kArea, {2, 5}, 0, 1, p, false).cell, (GridCell{2, 6}));
}

TEST(GridSearch, StartInASkippedColumnStillEnds) {
  SetProbe p;
  p.skipped = {2};
  EXPECT_EQ(GridSearch(kArea, {2, 5}, 1, 0, p).outcome, GridOutcome::kBackToStart);
  p.skipped = {2, 3, 4};
  EXPECT_EQ(GridSearch(kArea, {2, 5}, 0, 1, p).outcome, GridOutcome::kBackToStart);
}

// A whole worksheet searched downwards costs the stored rows, not the empty ones.
struct SparseProbe : SetProbe {
  int LastStoredRow(int c) override { return c == 7 ? 40 : 0; }
};

TEST(GridSearch, DownwardSearchJumpsPastTheLastStoredCell) {
  SparseProbe p;
  p.stops = {{7, 40}};
  GridArea sheet{1, 1, 256, 32000};
  GridResult r = GridSearch(sheet, {3, 10}, 0, 1, p);
  EXPECT_EQ(r.cell, (GridCell{7, 40}));
  EXPECT_LT(p.probes, 200);
  p.stops.clear();
  p.probes = 0;
  EXPECT_EQ(GridSearch(sheet, {3, 10}, 0, 1, p).outcome, GridOutcome::kBackToStart);
  EXPECT_LT(p.probes, 1000);
}

}  // namespace
}  // namespace sheetrun::entry
