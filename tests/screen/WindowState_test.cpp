// Column layout, the hidden test, the screen layouts and scrolling that keeps a cell visible.
#include "screen/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sheetrun::screen {
namespace {

// Show() combines the column's own hidden bit, show_hidden_mode and bit 15 of security_flags. A
// column whose bit is clear stays visible even with mode -1 and bit 15 set; in these cases a
// hidden one is shown, with a mark, for mode -1 with bit 15 clear.
TEST(WorksheetColumnsTest, HiddenTestHasThreeResults) {
  struct Case {
    bool hidden_bit;
    int16_t show_hidden;
    uint16_t security;
    ColumnShow expected;
  };
  const Case cases[] = {
      {false, 0, 0, ColumnShow::kVisible},    {false, -1, 0x8000, ColumnShow::kVisible},
      {true, 0, 0, ColumnShow::kHidden},      {true, -1, 0, ColumnShow::kShownMarked},
      {true, 1, 0x8000, ColumnShow::kHidden},  // bit 15 keeps hidden columns hidden in every mode
  };
  for (const Case& c : cases) {
    WorksheetColumns columns;
    columns.SetHidden(30, c.hidden_bit);
    columns.show_hidden_mode = c.show_hidden;
    columns.security_flags = c.security;
    EXPECT_EQ(columns.Show(30), c.expected) << c.hidden_bit << " " << c.show_hidden;
  }
}

// Columns count from 1 and their bits are packed eight to an element: column c is bit (c - 1) % 8
// of element (c - 1) / 8. Column 256 gives 255 / 8 = 31 and 255 % 8 = 7, hence 0x80 in element 31.
TEST(WorksheetColumnsTest, BitsAndColumnsOutsideTheSheet) {
  WorksheetColumns columns;
  columns.SetHidden(1, true);
  columns.SetHidden(10, true);
  columns.SetHidden(256, true);
  EXPECT_EQ(columns.hidden_columns[0], 0x01);
  EXPECT_EQ(columns.hidden_columns[1], 0x02);  // column 10: bit 1 of word 1
  EXPECT_EQ(columns.hidden_columns[31], 0x80);
  columns.SetHidden(10, false);
  EXPECT_EQ(columns.hidden_columns[1], 0);
  // Mode -1 would show a hidden column with a mark, so kHidden below comes from the range check: a
  // column outside 1 to last_column is hidden though its bit is clear. last_column itself still
  // counts as inside.
  columns.show_hidden_mode = -1;
  columns.last_column = 100;
  EXPECT_EQ(columns.Show(0), ColumnShow::kHidden);
  EXPECT_EQ(columns.Show(101), ColumnShow::kHidden);
  EXPECT_EQ(columns.Show(257), ColumnShow::kHidden);
  EXPECT_EQ(columns.Show(100), ColumnShow::kVisible);
}

TEST(DisplayLayoutTest, SwitchesGiveTheLayoutWords) {
  struct Case {
    LayoutSwitches switches;
    int panel_right, work_bottom, border_rows, border_width;
    bool letters;
  };
  // boxed alone takes 8 columns and 2 lines from the work area, so 80 x 24 becomes 72 x 22; adding
  // no_border gives them back. no_border alone drops the column letters but keeps 4 border rows
  // and width 4, which shrink when boxed or borderless_panel joins it.
  const Case cases[] = {
      {{}, 80, 24, 4, 4, true},
      {{.boxed = -1}, 72, 22, 2, 0, true},
      {{.boxed = -1, .no_border = -1}, 80, 24, 2, 0, false},
      {{.no_border = -1, .borderless_panel = -1}, 80, 24, 3, 0, false},
      {{.no_border = -1}, 80, 24, 4, 4, false},
  };
  for (const Case& c : cases) {
    const DisplayLayout layout = ComputeLayout(c.switches, 80, 24);
    EXPECT_EQ(layout.panel_right, c.panel_right);
    EXPECT_EQ(layout.work_bottom, c.work_bottom);
    EXPECT_EQ(layout.border_rows, c.border_rows);
    EXPECT_EQ(layout.border_width, c.border_width);
    EXPECT_EQ(layout.column_letters, c.letters);
  }
  // The status line lies one row below the work area, so work_bottom 49 gives 50.
  EXPECT_EQ(ComputeLayout({}, 80, 49).StatusLineRow(), 50);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { windows.LayOut(ComputeLayout({}, 80, 24), columns); }
  WorksheetWindow& Window() { return windows.Current(); }
  // "column@screen_column/width" for each visible column.
  std::string Shown() {
    std::string s;
    for (int i = 0; i < Window().column_count; ++i) {
      const VisibleColumn& v = Window().columns[static_cast<size_t>(i)];
      s += std::to_string(v.column) + "@" + std::to_string(v.screen_column) + "/" +
           std::to_string(v.width) + (v.marked ? "*" : "") + " ";
    }
    return s;
  }
  void Relayout() { LayOutColumns(Window(), columns); }

  WorksheetColumns columns;
  WindowSet windows;
};

TEST_F(WindowTest, NormalLayoutShowsEightColumnsOfNine) {
  EXPECT_EQ(Window().top, 4);
  EXPECT_EQ(Window().CellsTop(), 5);
  EXPECT_EQ(Window().CellsLeft(), 5);
  EXPECT_EQ(Window().ScrollLines(), 20);
  // 76 positions: eight columns of 9 fit, the ninth would end at column 85.
  EXPECT_EQ(Shown(), "1@5/9 2@14/9 3@23/9 4@32/9 5@41/9 6@50/9 7@59/9 8@68/9 ");
}

TEST_F(WindowTest, HiddenColumnsTakeNoSpaceUnlessShown) {
  columns.SetHidden(2, true);
  // Widths are indexed from 0, so [2] is column 3. With column 2 hidden the widths add up to 9 +
  // 20 + 5 * 9 = 74 of 76; showing it again costs 9 positions and pushes column 8 out.
  columns.column_width[2] = 20;
  Relayout();
  EXPECT_EQ(Shown(), "1@5/9 3@14/20 4@34/9 5@43/9 6@52/9 7@61/9 8@70/9 ");
  columns.show_hidden_mode = -1;
  Relayout();
  EXPECT_EQ(Shown(), "1@5/9 2@14/9* 3@23/20 4@43/9 5@52/9 6@61/9 7@70/9 ");
}

// A first column of 100 is cut to the 76 available positions instead of being left out.
TEST_F(WindowTest, FirstColumnWiderThanTheWindowIsCut) {
  columns.column_width[0] = 100;
  Relayout();
  EXPECT_EQ(Shown(), "1@5/76 ");
  columns.column_width[0] = 76;
  Relayout();
  EXPECT_EQ(Shown(), "1@5/76 ");
}

TEST_F(WindowTest, TitleColumnsComeFirst) {
  Window().title_first_column = 1;
  Window().title_last_column = 1;
  Window().first_column = 5;
  Relayout();
  EXPECT_EQ(Shown(), "1@5/9 5@14/9 6@23/9 7@32/9 8@41/9 9@50/9 10@59/9 11@68/9 ");
}

TEST_F(WindowTest, ScrollingKeepsTheCellVisible) {
  struct Step {
    CellPosition cell;
    int first_row, first_column, rows_moved;
    bool columns_changed;
  };
  // From A1: down past the bottom line, back above the top, right past the last column, left.
  const Step steps[] = {
      {{1, 20}, 1, 1, 0, false},   {{1, 21}, 2, 1, 1, false},   {{1, 100}, 81, 1, 79, false},
      {{1, 80}, 80, 1, -1, false}, {{8, 80}, 80, 1, 0, false},  {{9, 80}, 80, 2, 0, true},
      {{20, 80}, 80, 13, 0, true}, {{12, 80}, 80, 12, 0, true}, {{13, 80}, 80, 12, 0, false},
  };
  // The steps share one window, so each starts from the scroll position the last one left.
  // Scrolling down puts the row on the last line: row 100 gives 100 - 20 + 1 = 81, which is 79
  // more than the 2 before it.
  for (const Step& s : steps) {
    const ScrollChange change = ScrollToShow(Window(), columns, s.cell);
    EXPECT_EQ(Window().first_row, s.first_row) << s.cell.column << "," << s.cell.row;
    EXPECT_EQ(Window().first_column, s.first_column) << s.cell.column << "," << s.cell.row;
    EXPECT_EQ(change.rows, s.rows_moved);
    EXPECT_EQ(change.columns, s.columns_changed);
    EXPECT_NE(Window().LineOfRow(s.cell.row), 0);
    EXPECT_NE(Window().FindColumn(s.cell.column), nullptr);
  }
}

TEST_F(WindowTest, ScrollingRightCountsWidthsAndSkipsHiddenColumns) {
  columns.column_width[9] = 30;  // column J
  columns.SetHidden(8, true);    // column H
  Relayout();
  ScrollToShow(Window(), columns, {10, 1});
  // J (30) + I (9) + G, F, E (27) = 66; D would make 75 and still fit; C would pass 76.
  EXPECT_EQ(Window().first_column, 4);
  EXPECT_EQ(Window().columns[static_cast<size_t>(Window().column_count - 1)].column, 10);
}

TEST_F(WindowTest, TitleRowsStayWhileTheRestScrolls) {
  Window().title_first_row = 1;
  Window().title_last_row = 2;
  Window().first_row = 3;
  EXPECT_EQ(Window().ScrollLines(), 18);
  EXPECT_EQ(Window().LineOfRow(1), 5);
  EXPECT_EQ(Window().LineOfRow(3), 7);
  ScrollToShow(Window(), columns, {1, 40});
  EXPECT_EQ(Window().first_row, 23);
  EXPECT_EQ(Window().LineOfRow(2), 6);
  EXPECT_EQ(Window().LineOfRow(40), 24);
  EXPECT_EQ(Window().RowOfLine(7), 23);
  EXPECT_EQ(ScrollToShow(Window(), columns, {1, 1}).rows, 0);  // a title row is always shown
}

TEST_F(WindowTest, SplitThatLeavesTooFewLinesIsDropped) {
  windows.window_count = 2;
  windows.split_direction = 0;
  windows.split_at = 14;
  windows.current_window = 2;
  windows.LayOut(ComputeLayout({}, 80, 24), columns);
  EXPECT_EQ(windows.window_count, 2);
  EXPECT_EQ(windows.windows[0].bottom, 13);
  EXPECT_EQ(windows.windows[1].CellsTop(), 15);
  windows.split_at = 23;  // window 2 would keep one cell line
  windows.LayOut(ComputeLayout({}, 80, 24), columns);
  // Dropping the split also takes current_window back to 1, since window 2 no longer exists, and
  // gives window 1 the lines down to 24 again.
  EXPECT_EQ(windows.window_count, 1);
  EXPECT_EQ(windows.current_window, 1);
  EXPECT_EQ(windows.windows[0].bottom, 24);
}

}  // namespace
}  // namespace sheetrun::screen
