// Drawing rows (labels flowing into empty neighbours), hidden columns, the frame, the cell
// pointer, the cell line, and scrolling that keeps the pointer visible.
#include "screen/WorksheetDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/DisplayFixture.h"

namespace sheetrun::screen {
namespace {

using testing::DisplayTest;

// Each test starts from a fully drawn empty sheet, because drawing a row or moving the pointer
// builds on the window layout and screen contents that RedrawScreen leaves.
class RowTest : public DisplayTest {
 protected:
  void SetUp() override { display.RedrawScreen(); }
  // Paints the row's cells with 'X' so that a drawing that leaves a cell alone shows.
  void Paint(int line) {
    for (int c = 1; c <= 80; ++c) host.Screen().At(line - 1, c - 1) = {'X', 0};
  }
  // Returns the 76 cell positions of one row after drawing it over the painted 'X's. An 'X' in the
  // result is a position DrawRow skipped, so blanks in the expected text are checked too. The
  // fixed start at 5 ties this helper to the normal layout.
  std::string DrawnRow(int row) {
    const WorksheetWindow& window = display.windows.Current();
    Paint(window.LineOfRow(row));
    display.DrawRow(window, row);
    return Chars(window.LineOfRow(row), 5, 76);
  }
};

struct Placed {
  int column;  // screen column
  std::string text;
};

// Builds the expected row from blanks and the given pieces. Pieces are placed by screen column,
// and the cells start at column 5, so column 14 lands at index 9.
std::string Overlay(const std::vector<Placed>& parts) {
  std::string line(76, ' ');
  for (const Placed& p : parts)
    line.replace(static_cast<size_t>(p.column - 5), p.text.size(), p.text);
  return line;
}

TEST_F(RowTest, LabelsFlowIntoEmptyNeighboursAndStopAtTheNextCell) {
  struct Case {
    const char* name;
    void (*fill)(testing::FakeCells&);
    std::vector<Placed> expected;
  };
  // Columns are 9 wide, so A starts at 5, B at 14, C at 23 and H at 68. Numbers and right-aligned
  // labels leave the last position of their field blank: "abc" in B takes 19 to 21 of 14 to 22. A
  // label in H has the 13 positions 68 to 80, four more than its own field.
  const Case cases[] = {
      {"flows over empty B",
       [](auto& c) { c.Label(1, 1, "This label is long"); },
       {{5, "This label is long"}}},
      {"cut at a number in B",
       [](auto& c) {
         // The number in B ends the flow after A's nine positions, which hold "This labe".
         c.Label(1, 1, "This label is long");
         c.Number(2, 1, 5);
       },
       {{5, "This labe"}, {14, "       5"}}},
      {"cut at an empty label in C",
       [](auto& c) {
         // The cell in C holds no text but still exists, and that is enough to stop the flow: A
         // and B together give 18 positions.
         c.Label(1, 1, "A label longer than two columns");
         c.Label(3, 1, "");
       },
       {{5, "A label longer tha"}}},
      {"flows over a hidden cell",
       [](auto& c) {
         c.Label(1, 1, "This label is long");
         // Entry flag 0x0080 lets a neighbour's label run across this cell, and its own text does
         // not appear.
         c.EntryLabel(2, 1, "secret").cell.entry_flags |= 0x0080;
       },
       {{5, "This label is long"}}},
      {"last column flows to the window's edge",
       [](auto& c) { c.Label(8, 1, "Last column label"); },
       {{68, "Last column l"}}},
      {"backslash repeats over the field",
       [](auto& c) { c.Label(1, 1, "-", '\\'); },
       {{5, "---------"}}},
      {"right-aligned short label", [](auto& c) { c.Label(2, 1, "abc", '"'); }, {{19, "abc"}}},
      {"long label flows whatever its prefix",
       [](auto& c) { c.Label(2, 1, "right aligned long", '"'); },
       {{14, "right aligned long"}}},
      {"centred", [](auto& c) { c.EntryLabel(3, 1, "mid", '^'); }, {{26, "mid"}}},
      {"right-aligned entry label", [](auto& c) { c.EntryLabel(2, 1, "abc", '"'); }, {{19, "abc"}}},
      {"value cell left to other drawing",
       [](auto& c) {
         // With entry flags 0x0010 the number in B is neither drawn nor an obstacle, so the label
         // crosses it. The next case adds 0x4000 and the number is drawn again.
         c.Label(1, 1, "Flows over B");
         c.Number(2, 1, 7).cell.entry_flags = 0x0010;
       },
       {{5, "Flows over B"}}},
      {"the same with bit 14 is drawn",
       [](auto& c) { c.Number(2, 1, 7).cell.entry_flags = 0x4010; },
       {{14, "       7"}}},
  };
  for (const Case& c : cases) {
    // The cases share one sheet, so cells left from the case before would block or cut the labels
    // of the next.
    cells.cells.clear();
    c.fill(cells);
    EXPECT_EQ(DrawnRow(1), Overlay(c.expected)) << c.name;
  }
}

TEST_F(RowTest, RowNumberAndEveryPositionAreWritten) {
  cells.Number(1, 3, 1234.5678);
  // General format drops the digits that do not fit, without rounding.
  EXPECT_EQ(DrawnRow(3), Overlay({{5, "1234.567"}}));
  // The row number is left-aligned in the four positions before the cells and padded with blanks,
  // so a longer number from an earlier drawing cannot show through.
  EXPECT_EQ(Chars(LineOf(3), 1, 4), "3   ");
  EXPECT_EQ(AttributeAt(LineOf(3), 1), Slot(kFrame));
  EXPECT_EQ(AttributeAt(LineOf(3), 6), Slot(kNormalText));
  // Eight columns of 9 end at 76; positions 77 to 80 belong to no column but still get the text
  // attribute.
  EXPECT_EQ(AttributeAt(LineOf(3), 80), Slot(kNormalText));
}

TEST_F(RowTest, CellColoursComeFromTheFormatter) {
  cells.EntryLabel(1, 1, "input", '\'', /*is_protected=*/false);
  cells.EntryLabel(2, 1, "fixed");
  DrawnRow(1);
  EXPECT_EQ(AttributeAt(LineOf(1), 5), Slot(kBrightText));
  EXPECT_EQ(AttributeAt(LineOf(1), 14), Slot(kNormalText));
}

TEST_F(RowTest, HiddenColumnsInTheirThreeStates) {
  cells.Label(1, 1, "A");
  cells.Label(2, 1, "B");
  cells.Label(3, 1, "C");
  display.columns.SetHidden(2, true);
  display.RedrawScreen();
  // Hidden column B leaves no gap: C's field starts at 14, right after A's.
  EXPECT_EQ(Chars(4, 5, 18), "    A        C    ");
  EXPECT_EQ(Chars(5, 5, 10), "A        C");

  // Mode -1 brings B back with a star after its letter. "B*" is centred as one text, three blanks
  // before and four after.
  display.columns.show_hidden_mode = -1;
  display.RedrawScreen();
  EXPECT_EQ(Chars(4, 5, 27), "    A       B*        C    ");
  EXPECT_EQ(Chars(5, 5, 19), "A        B        C");

  // The mode is still -1 here, so this shows that bit 15 of security_flags overrides it.
  display.columns.security_flags = 0x8000;
  display.RedrawScreen();
  EXPECT_EQ(Chars(4, 5, 18), "    A        C    ");
}

TEST_F(RowTest, AllColumnsHiddenShowsTheMessage) {
  for (int c = 1; c <= 256; ++c) display.columns.SetHidden(c, true);
  display.RedrawScreen();
  EXPECT_EQ(Chars(5, 1, 22), "All columns are hidden");
}

TEST_F(RowTest, RowNumbersFrom10000MarkTheirLeadingCharacters) {
  struct Case {
    int row;
    const char* shown;
    int marked;
  };
  // The field has four positions, so the last four digits are shown and the ten-thousands digit
  // becomes the number of marked characters: 29999 shows "9999" with two marked, 32000 shows
  // "2000" with three.
  const Case cases[] = {{1, "1   ", 0},     {9999, "9999", 0},  {10000, "0000", 1},
                        {12345, "2345", 1}, {29999, "9999", 2}, {32000, "2000", 3}};
  for (const Case& c : cases) {
    display.windows.Current().first_row = static_cast<int16_t>(c.row);
    display.DrawRow(display.windows.Current(), c.row);
    EXPECT_EQ(Chars(5, 1, 4), c.shown) << c.row;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(AttributeAt(5, 1 + i), Slot(i < c.marked ? kHighRowNumbers : kFrame))
          << c.row << " position " << i;
    }
  }
}

TEST_F(RowTest, ColumnLettersAreCentredOrStarred) {
  struct Case {
    int column;
    int width;
    bool hidden;
    const char* field;
  };
  // Letters that do not fit turn into stars. A hidden column needs one more position for its mark:
  // AB takes three, so width 2 gives "**" and width 3 gives "AB*". With an odd blank left over,
  // the extra one goes to the right, as in "   AA    ".
  const Case cases[] = {
      {1, 9, false, "    A    "}, {27, 9, false, "   AA    "}, {256, 4, false, " IV "},
      {26, 1, false, "Z"},        {27, 1, false, "*"},         {27, 2, false, "AA"},
      {3, 2, true, "C*"},         {28, 2, true, "**"},         {28, 3, true, "AB*"},
  };
  display.columns.show_hidden_mode = -1;
  for (const Case& c : cases) {
    // Resetting the columns removes the width and hidden bit of the case before, and clears
    // show_hidden_mode with them, so the mode has to be set again.
    display.columns = {};
    display.columns.show_hidden_mode = -1;
    display.columns.column_width[static_cast<size_t>(c.column - 1)] = static_cast<int16_t>(c.width);
    display.columns.SetHidden(c.column, c.hidden);
    WorksheetWindow& window = display.windows.Current();
    // As first column its field starts at screen column 5. The layout must run before the border
    // is drawn so that the window's column list has the new width and mark.
    window.first_column = static_cast<int16_t>(c.column);
    LayOutColumns(window, display.columns);
    display.DrawColumnBorder(window);
    EXPECT_EQ(Chars(4, 5, c.width), c.field) << c.column << " width " << c.width;
    EXPECT_EQ(Chars(4, 1, 4), "    ");
  }
}

TEST_F(RowTest, PointerMarksItsFieldRowNumberAndLetters) {
  cells.EntryLabel(2, 3, "in", '\'', /*is_protected=*/false);
  display.RedrawScreen();
  display.MovePointerTo({2, 3});
  const int line = LineOf(3);
  // The highlight covers the whole field of B3, positions 14 to 22, and stops at 23. It is the
  // bright variant because the cell is unprotected. The row number and the column letters switch
  // from the frame attribute to normal text.
  EXPECT_EQ(AttributeAt(line, 14), Slot(kPointerBright));
  EXPECT_EQ(AttributeAt(line, 22), Slot(kPointerBright));
  EXPECT_EQ(AttributeAt(line, 23), Slot(kNormalText));
  EXPECT_EQ(AttributeAt(line, 1), Slot(kNormalText));
  EXPECT_EQ(AttributeAt(4, 14), Slot(kNormalText));
  EXPECT_EQ(AttributeAt(5, 5), Slot(kNormalText));  // A1 lost its pointer
  EXPECT_EQ(AttributeAt(5, 1), Slot(kFrame));
  EXPECT_EQ(AttributeAt(4, 5), Slot(kFrame));
  // The pointer stays on row 3, so the field it leaves must get its own bright attribute back, not
  // the normal one of its neighbours, and its text must survive.
  display.MovePointerTo({3, 3});
  EXPECT_EQ(AttributeAt(line, 23), Slot(kPointerNormal));
  EXPECT_EQ(AttributeAt(line, 14), Slot(kBrightText));
  EXPECT_EQ(Chars(line, 14, 2), "in");
}

// A grid of numbers, and pointer moves that scroll the window in every direction: after each
// the screen must be exactly what a full redraw draws, with the pointer on the screen.
TEST_F(RowTest, ScrollingKeepsThePointerVisibleAndMatchesAFullRedraw) {
  for (int c = 1; c <= 30; ++c) {
    // Each number encodes its column and row, such as 5060 for column 5, row 60, so a row or
    // column drawn in the wrong place changes the snapshot.
    for (int r = 1; r <= 80; ++r) cells.Number(c, r, c * 1000 + r);
  }
  cells.Label(1, 40, "A label that flows over the next columns");
  // Column 5 is wider than the rest and column 12 is hidden, so sideways scrolling cannot rely on
  // a fixed number of columns per window.
  display.columns.column_width[4] = 14;
  display.columns.SetHidden(12, true);
  display.RedrawScreen();
  const CellPosition moves[] = {{1, 20}, {1, 21},  {1, 25},  {1, 40}, {1, 39}, {1, 2},
                                {8, 2},  {9, 2},   {20, 2},  {13, 2}, {11, 2}, {5, 60},
                                {1, 1},  {30, 80}, {29, 79}, {1, 61}};
  for (const CellPosition& move : moves) {
    display.MovePointerTo(move);
    const WorksheetWindow& window = display.windows.Current();
    const int line = window.LineOfRow(move.row);
    const VisibleColumn* column = window.FindColumn(move.column);
    ASSERT_NE(line, 0) << move.column << "," << move.row;
    ASSERT_NE(column, nullptr) << move.column << "," << move.row;
    EXPECT_EQ(AttributeAt(line, column->screen_column), Slot(kPointerNormal));
    // The snapshot has to be taken before RedrawScreen, which overwrites what the pointer move
    // drew. Each move then starts from a fully redrawn screen, so a difference belongs to that one
    // move.
    const std::string incremental = Snapshot();
    display.RedrawScreen();
    EXPECT_EQ(incremental, Snapshot()) << move.column << "," << move.row;
  }
}

TEST_F(RowTest, PointerMoveInsideTheWindowLooksUpOnlyThePointerCells) {
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 20; ++r) cells.Number(c, r, r);
  }
  display.RedrawScreen();
  // The full redraw looks up cells too, so the count starts again from 0 just before the move. B1
  // is already visible and the window does not scroll.
  cells.lookups = 0;
  display.MovePointerTo({2, 1});
  // The protection of the new cell and the cell line: no row is drawn again.
  EXPECT_EQ(cells.lookups, 2);
}

TEST_F(RowTest, CellLineTellsAddressProtectionTypeAndContent) {
  struct Case {
    const char* name;
    void (*fill)(testing::FakeCells&);
    int16_t global_protection;
    const char* line;
  };
  // The line is built from the address, the protection ("PR" or "U"), "F" for a formula, the type
  // in brackets and the content. Flag 0x8000 gives "F" and 0x0100 adds "OV" to the type, so a
  // label with 0x8100 reads "F (LOV)". 0x2000 gives @ERR and 0x3000 gives @NA. Entry flag 0x0200
  // leaves out both type and content. The sum 0.1 + 0.2 has no exact binary form, yet it reads
  // 0.3.
  const Case cases[] = {
      {"missing", [](auto&) {}, 0, "A1:  "},
      {"missing, protection on", [](auto&) {}, -1, "A1: PR "},
      {"fixed label", [](auto& c) { c.Label(1, 1, "Hello"); }, 0, "A1:  (F) 'Hello"},
      {"input label",
       [](auto& c) { c.EntryLabel(1, 1, "Hi", '"', false).cell.entry_flags |= 0x2000; }, -1,
       "A1: U (L) \"Hi"},
      // Without an input field or a formula a cell is constant: its clear flag does not make it
      // open to typing, so the line does not say "U".
      {"unflagged constant label", [](auto& c) { c.EntryLabel(1, 1, "Hi", '"', false); }, -1,
       "A1: PR (L) \"Hi"},
      {"unflagged constant, protection off", [](auto& c) { c.EntryLabel(1, 1, "Hi", '"', false); },
       0, "A1:  (L) \"Hi"},
      {"unflagged formula",
       [](auto& c) { c.Number(1, 1, 2, format_a::kGeneral, 0, false).cell.flags |= 0x8000; }, -1,
       "A1: U F (V) 2"},
      {"overridden label", [](auto& c) { c.EntryLabel(1, 1, "x", '^').cell.flags |= 0x8100; }, 0,
       "A1:  F (LOV) ^x"},
      {"formula value", [](auto& c) { c.Number(1, 1, 1234.5).cell.flags |= 0x8000; }, 0,
       "A1:  F (V) 1234.5"},
      {"overridden value", [](auto& c) { c.Number(1, 1, 0.1 + 0.2).cell.flags |= 0x0100; }, 0,
       "A1:  (VOV) 0.3"},
      {"ERR", [](auto& c) { c.Number(1, 1, 0).cell.flags |= 0x2000; }, 0, "A1:  (V) @ERR"},
      {"NA", [](auto& c) { c.Number(1, 1, 0).cell.flags |= 0x3000; }, 0, "A1:  (V) @NA"},
      {"blank input cell",
       [](auto& c) {
         // The reference points at the stored cell, so the flags set here reach the sheet. 0x1000
         // makes the content empty: the line ends after the type.
         testing::FakeCells::Stored& s = c.Number(1, 1, 0, 0, 0, false);
         s.cell.flags |= 0x1000;
         s.cell.entry_flags |= 0x4000;
       },
       0, "A1: U (V) "},
      {"hidden", [](auto& c) { c.EntryLabel(1, 1, "secret").cell.entry_flags |= 0x0200; }, 0,
       "A1:  "},
      {"long integer",
       [](auto& c) {
         testing::FakeCells::Stored& s = c.Number(1, 1, 0);
         // These flags make the line read long_value, so it shows -42 and not the 0 passed to
         // Number.
         s.cell.flags = testing::FakeCells::Flags(1);
         s.cell.long_value = -42;
       },
       0, "A1:  (V) -42"},
      {"big number in general format", [](auto& c) { c.Number(1, 1, 1e20); }, 0, "A1:  (V) 1E+20"},
  };
  for (const Case& c : cases) {
    cells.cells.clear();
    c.fill(cells);
    settings.global_protection = c.global_protection;
    // In later cases the pointer is already on A1. The move must still rewrite the cell line,
    // because the cell and the global protection have changed since the last one.
    display.MovePointerTo({1, 1});
    EXPECT_EQ(display.CellLine(), c.line) << c.name;
    EXPECT_EQ(Chars(1, 1, static_cast<int>(std::string_view(c.line).size())), c.line) << c.name;
    EXPECT_EQ(AttributeAt(1, 1), Slot(kTitleLine));
  }
}

TEST_F(RowTest, CellLineWithoutAddressInTheBorderlessLayout) {
  display.switches.no_border = -1;
  display.switches.borderless_panel = -1;
  cells.Label(3, 7, "text");
  // The pointer is set directly, without a move, so the redraw that follows has to lay out the
  // windows and draw the cell line for C7.
  display.windows.pointer = {3, 7};
  display.RedrawScreen();
  EXPECT_EQ(display.CellLine(), " (F) 'text");
  // The cells start on line 4, without row numbers or letters.
  EXPECT_EQ(display.windows.Current().CellsTop(), 4);
  // Without row numbers the cells start at screen column 1, so column C begins at 1 + 2 * 9 = 19.
  EXPECT_EQ(Chars(display.windows.Current().LineOfRow(7), 19, 4), "text");
}

TEST_F(RowTest, LayoutsPlaceThePanelTheCellsAndTheStatusLine) {
  struct Case {
    const char* name;
    LayoutSwitches switches;
    int letters_line;  // 0: none
    int cell_line, cell_column, status_line, mode_right;
  };
  const Case cases[] = {
      {"normal", {}, 4, 5, 5, 25, 80},
      {"boxed", {.boxed = -1}, 2, 3, 1, 23, 72},
      {"boxed without border", {.boxed = -1, .no_border = -1}, 0, 3, 1, 25, 80},
      {"no border, borderless panel", {.no_border = -1, .borderless_panel = -1}, 0, 4, 1, 25, 80},
  };
  cells.Label(1, 1, "x");
  for (const Case& c : cases) {
    display.switches = c.switches;
    display.RedrawScreen();
    if (c.letters_line != 0) {
      EXPECT_EQ(Chars(c.letters_line, c.cell_column, 9), "    A    ") << c.name;
    }
    EXPECT_EQ(Chars(c.cell_line, c.cell_column, 2), "x ") << c.name;
    // READY takes five positions and ends at mode_right, the right edge of the work area: 76 to 80
    // normally, 68 to 72 when boxed.
    EXPECT_EQ(Chars(c.status_line, c.mode_right - 4, 5), "READY") << c.name;
    EXPECT_EQ(Chars(1, 1, 4), c.switches.borderless_panel ? " (F)" : "A1: ") << c.name;
  }
  // The boxed layout leaves the screen outside its work area in plain attributes.
  display.switches = {.boxed = -1};
  display.RedrawScreen();
  EXPECT_EQ(AttributeAt(24, 1), 0x07);
  EXPECT_EQ(AttributeAt(5, 80), 0x07);
  EXPECT_EQ(AttributeAt(5, 72), Slot(kNormalText));
}

TEST_F(RowTest, SecondWindowDrawsItsOwnFrameAndRows) {
  for (int r = 1; r <= 40; ++r) cells.Number(1, r, r);
  display.windows.window_count = 2;
  display.windows.split_at = 14;
  display.windows.Window(2).first_row = 30;
  display.RedrawScreen();
  EXPECT_EQ(Chars(13, 1, 13), "9          9 ");
  EXPECT_EQ(Chars(14, 5, 9), "    A    ");
  EXPECT_EQ(Chars(15, 1, 13), "30        30 ");
  // The pointer goes to window 2 and scrolls it alone.
  display.windows.current_window = 2;
  display.MovePointerTo({1, 45});
  EXPECT_EQ(Chars(24, 1, 13), "45           ");
  EXPECT_EQ(Chars(5, 1, 13), "1          1 ");
  const std::string incremental = Snapshot();
  display.RedrawScreen();
  EXPECT_EQ(Snapshot(), incremental);
}

TEST_F(RowTest, NothingIsDrawnWhileThePanelIsFrozen) {
  cells.Label(1, 1, "before");
  display.RedrawScreen();
  const std::string before = Snapshot();
  video.panel_frozen = -1;
  // The cell's content changes after the freeze, so any of the three calls that still drew would
  // make the snapshot differ.
  cells.Label(1, 1, "after");
  display.RedrawScreen();
  display.RedrawRow(1);
  display.DrawStatusLine();
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace sheetrun::screen
