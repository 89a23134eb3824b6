#include "data/DataFill.h"

#include "data/DataFixture.h"

namespace sheetrun::data {
namespace {

using testing::R;

class DataFillTest : public testing::DataFixture {
 protected:
  FillSettings settings;
  DataFill fill{cells, screen, settings};
};

TEST_F(DataFillTest, SeriesStopAndEraseAsTheEdgeCasesSay) {
  struct Case {
    const char* name;
    cells::CellRange range;
    double start, step, stop;
    std::vector<std::string> a;  // column A, rows 1..6
    std::vector<std::string> b;  // column B, rows 1..2
  };
  const Case cases[] = {
      {"stop passed: the rest erased",
       R(1, 1, 1, 6),
       1,
       2,
       10,
       {"1", "3", "5", "7", "9", "blank"},
       {"-", "-"}},
      {"step 0: the start everywhere",
       R(1, 1, 1, 6),
       4,
       0,
       1,
       {"4", "4", "4", "4", "4", "4"},
       {"-", "-"}},
      {"row by row", R(1, 1, 2, 2), 1, 1, 100, {"1", "3", "9", "9", "9", "9"}, {"2", "4"}},
      {"tenths reach their stop",
       R(1, 1, 1, 6),
       0,
       0.1,
       0.3,
       {"0", "0.1", "0.2", "0.3", "blank", "blank"},
       {"-", "-"}},
      {"downwards", R(1, 1, 1, 6), 10, -3, 1, {"10", "7", "4", "1", "blank", "blank"}, {"-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().DeleteCells(1, 2, 1, 10);
    for (int r = 1; r <= 6; ++r) Number(1, r, 9);  // what the fill must replace or erase
    settings = {c.range, c.start, c.step, c.stop};
    fill.Fill(c.range);
    EXPECT_EQ(Column(1, 1, 6), c.a);
    EXPECT_EQ(Column(2, 1, 2), c.b);
    EXPECT_TRUE(screen.messages.empty());
  }
  // Exactly the stop value, not 0.30000000000000004.
  store().DeleteCells(1, 1, 1, 10);
  settings = {R(1, 1, 1, 4), 0, 0.1, 0.3};
  fill.Fill(settings.range);
  EXPECT_EQ(Value(1, 4), 0.3);
  EXPECT_EQ(Value(1, 3), 0.2);
}

TEST_F(DataFillTest, AProtectedCellIsLeftAndTheWalkGoesOnWithOneMessage) {
  protection.GlobalProtection() = 1;
  FixedLabel(1, 2, "keep");
  FixedLabel(1, 4, "keep");
  // Input cells to fill: all but the two labels.
  for (int r : {1, 3, 5}) InputCells(R(1, r, 1, r));
  settings = {R(1, 1, 1, 5), 1, 1, 5};
  fill.Fill(settings.range);
  EXPECT_EQ(Column(1, 1, 5), (std::vector<std::string>{"1", "'keep", "3", "'keep", "5"}));
  EXPECT_EQ(screen.messages, (std::vector<int>{entry::kMsgProtectedCell}));
}

TEST_F(DataFillTest, EscGoesBackOnePromptAndTheAnswersAreRemembered) {
  const cells::CellRange range = R(1, 1, 1, 3);
  // Range, start 5, step 1, Esc at stop (back to step), step 2, stop 9.
  screen.ranges = {range};
  screen.numbers = {5, 1, std::nullopt, 2, 9};
  EXPECT_TRUE(fill.Run());
  EXPECT_EQ(Column(1, 1, 3), (std::vector<std::string>{"5", "7", "9"}));
  EXPECT_EQ(settings, (FillSettings{range, 5, 2, 9}));
  // Esc at the start goes back to the range, where the range is offered; Esc there leaves.
  screen.ranges = {range, std::nullopt};
  screen.numbers = {std::nullopt};
  EXPECT_FALSE(fill.Run());
  ASSERT_EQ(screen.offered.size(), 3u);
  EXPECT_EQ(screen.offered[1], range);
  EXPECT_EQ(screen.offered[2], range);
  EXPECT_EQ(settings.start, 5);
}

}  // namespace
}  // namespace sheetrun::data
