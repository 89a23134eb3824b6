// The title and window rules on the window words alone: titles that join the ones there, the
// limits a window keeps its titles within, Clear inside the movement area, and a second window
// taking the first one's titles as far as they fit.
#include "screen/TitlesAndWindows.h"

#include <gtest/gtest.h>

namespace sheetrun::screen {
namespace {

class Views : public ::testing::Test {
 protected:
  void SetUp() override { LayOut(); }
  void LayOut() { windows.LayOut(ComputeLayout({}, 80, 24), columns); }
  void PointAt(int column, int row) {
    windows.pointer = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
  }
  WorksheetWindow& One() { return windows.windows[0]; }

  WindowSet windows;
  WorksheetColumns columns;
  TitlesAndWindows views{windows, columns};
};

TEST_F(Views, TitleRowsJoinOnlyTheTitlesRightAboveThem) {
  PointAt(1, 3);
  ASSERT_EQ(views.TitlesHorizontal(), ViewChange::kChanged);
  PointAt(1, 5);
  ASSERT_EQ(views.TitlesHorizontal(), ViewChange::kChanged);
  EXPECT_EQ(One().title_first_row, 1);
  EXPECT_EQ(One().title_last_row, 4);
  // Scrolled away from them, new titles start afresh at the first scrolling row.
  One().first_row = 20;
  PointAt(1, 22);
  ASSERT_EQ(views.TitlesHorizontal(), ViewChange::kChanged);
  EXPECT_EQ(One().title_first_row, 20);
  EXPECT_EQ(One().title_last_row, 21);
  EXPECT_EQ(One().first_row, 22);
}

TEST_F(Views, AWindowKeepsAtLeastOneScrollingLine) {
  // 20 cell lines: 19 title rows at most.
  PointAt(1, 21);
  EXPECT_EQ(views.TitlesHorizontal(), ViewChange::kRefused);
  PointAt(1, 20);
  EXPECT_EQ(views.TitlesHorizontal(), ViewChange::kChanged);
  EXPECT_EQ(One().TitleRowCount(), 19);
}

TEST_F(Views, TitleColumnsRefuseHiddenOnesAndAWidthThatFillsTheWindow) {
  columns.SetHidden(2, true);
  PointAt(4, 1);
  EXPECT_EQ(views.TitlesVertical(), ViewChange::kHiddenColumn);
  EXPECT_FALSE(One().HasTitleColumns());
  columns.SetHidden(2, false);
  columns.column_width[0] = 76;  // the whole cell width of the window
  PointAt(2, 1);
  EXPECT_EQ(views.TitlesVertical(), ViewChange::kRefused);
}

TEST_F(Views, ClearStopsAtTheMovementArea) {
  One().first_row = 6;
  One().first_column = 4;
  PointAt(6, 8);
  ASSERT_EQ(views.TitlesHorizontal(), ViewChange::kChanged);
  ASSERT_EQ(views.TitlesVertical(), ViewChange::kChanged);  // D and E, 18 positions
  MovementArea area;
  area.first_row = 7;
  area.first_column = 5;
  ASSERT_EQ(views.ClearTitles(area), ViewChange::kChanged);
  EXPECT_EQ(One().first_row, 7) << "8 less 2 title rows would be 6, but the area starts at 7";
  EXPECT_EQ(One().first_column, 5) << "D and E would fit, but the area starts at E";
  EXPECT_EQ(One().TitleRowCount(), 0);
  EXPECT_FALSE(One().HasTitleColumns());
  EXPECT_EQ(views.ClearTitles(area), ViewChange::kUnchanged);
}

TEST_F(Views, ASecondWindowTakesTheTitlesAsFarAsTheyFit) {
  PointAt(1, 11);
  ASSERT_EQ(views.TitlesHorizontal(), ViewChange::kChanged);  // rows 1-10
  // The pointer's row is on line 15; window 1 keeps 10 cell lines, window 2 has 9.
  ASSERT_EQ(views.SplitHorizontal(), ViewChange::kChanged);
  LayOut();
  const WorksheetWindow& two = windows.windows[1];
  EXPECT_EQ(windows.window_count, 2);
  EXPECT_EQ(One().TitleRowCount(), 9);
  EXPECT_EQ(two.TitleRowCount(), 8);
  EXPECT_EQ(two.first_row, 9);
  EXPECT_EQ(two.saved_pointer, (CellPosition{1, 11}));
  EXPECT_EQ(views.SplitVertical(), ViewChange::kRefused);
}

TEST_F(Views, SplitsNeedTwoCellLinesOnEachSide) {
  PointAt(1, 2);  // line 6: window 1 would keep one cell line
  EXPECT_EQ(views.SplitHorizontal(), ViewChange::kRefused);
  PointAt(1, 19);  // line 23: window 2 would have one
  EXPECT_EQ(views.SplitHorizontal(), ViewChange::kRefused);
  PointAt(1, 3);
  EXPECT_EQ(views.SplitHorizontal(), ViewChange::kChanged);
  EXPECT_EQ(views.ClearWindows(), ViewChange::kChanged);
  EXPECT_EQ(views.ClearWindows(), ViewChange::kRefused);
}

TEST_F(Views, SyncGivesTheOtherWindowTheScrollPosition) {
  PointAt(1, 10);
  ASSERT_EQ(views.SplitHorizontal(), ViewChange::kChanged);
  LayOut();
  One().first_row = 30;
  EXPECT_EQ(views.SetSync(true), ViewChange::kChanged);
  EXPECT_EQ(windows.windows[1].first_row, 30);
  EXPECT_NE(windows.sync_scrolling, 0);
  views.SetSync(false);
  EXPECT_EQ(windows.sync_scrolling, 0);
}

}  // namespace
}  // namespace sheetrun::screen
