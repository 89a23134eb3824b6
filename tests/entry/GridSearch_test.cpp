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

TEST(GridSearch, ASkippedColumnAtTheEdgeStillWrapsToTheNextRow) {
  struct Case {
    int skipped;
    GridCell start;
    int dc;
    GridCell found;
  };
  const Case cases[] = {
      {4, {3, 5}, 1, {2, 6}},   // past the last column: next row
      {4, {3, 6}, 1, {2, 5}},   // and after the last row, the first
      {2, {3, 6}, -1, {4, 5}},  // before the first column: previous row
      {2, {3, 5}, -1, {4, 6}},  // and before the first row, the last
      {2, {4, 5}, 1, {3, 6}},   // wrapped onto a skipped first column: on past it
  };
  for (const Case& c : cases) {
    SetProbe p;
    for (int col = 2; col <= 4; ++col) p.stops.insert({{col, 5}, {col, 6}});
    p.skipped = {c.skipped};
    EXPECT_EQ(GridSearch(kArea, c.start, c.dc, 0, p).cell, c.found)
        << c.skipped << " " << c.start.column << "," << c.start.row << " " << c.dc;
  }
  // Without wrapping, the hidden edge column is the edge.
  SetProbe p;
  p.stops = {{2, 6}, {4, 5}};
  p.skipped = {4};
  EXPECT_EQ(GridSearch(kArea, {3, 5}, 1, 0, p, false).outcome, GridOutcome::kWouldWrap);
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

namespace sheetrun::entry {
namespace {

TEST(GridSearch, RowSearchCrossesTheEmptyRowsBelowEveryColumn) {
  SparseProbe p;  // only column 7 holds cells, down to row 40
  GridArea sheet{1, 1, 256, 32000};
  p.stops = {{7, 40}};
  // Right from far below: round the end of the worksheet to row 1, then along the rows.
  GridResult r = GridSearch(sheet, {3, 20000}, 1, 0, p);
  EXPECT_EQ(r.cell, (GridCell{7, 40}));
  EXPECT_LT(p.probes, 256 * 41);
  // Left from far below goes up to the last stored row at once.
  p.probes = 0;
  r = GridSearch(sheet, {3, 20000}, -1, 0, p);
  EXPECT_EQ(r.cell, (GridCell{7, 40}));
  EXPECT_LT(p.probes, 300);
  // Nothing to stop at: back to the start, from inside the stored rows or below them.
  p.stops.clear();
  p.probes = 0;
  EXPECT_EQ(GridSearch(sheet, {3, 20000}, 1, 0, p).outcome, GridOutcome::kBackToStart);
  EXPECT_EQ(GridSearch(sheet, {3, 10}, -1, 0, p).outcome, GridOutcome::kBackToStart);
  EXPECT_LT(p.probes, 2 * 256 * 41);
  // Without wrapping, a row below everything refuses at once.
  EXPECT_EQ(GridSearch(sheet, {3, 20000}, 1, 0, p, false).outcome, GridOutcome::kWouldWrap);
}

}  // namespace
}  // namespace sheetrun::entry
