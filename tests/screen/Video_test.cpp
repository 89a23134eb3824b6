#include "screen/Video.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "program/MessageTable.h"
#include "screen/VideoServices.h"

namespace sheetrun::screen {
namespace {

// A text screen whose greatest height a test can set, and which counts how often it was presented.
class TestScreen : public host::TextScreen {
 public:
  int max_rows = 50;
  int presents = 0;
  int MaxRows() const override { return max_rows; }
  void Present() override { ++presents; }
};

// Accepts only the modes in its set. A refused mode leaves the current one in force, which lets a
// test check that detection ends in text mode.
class TestGraphics : public host::Graphics {
 public:
  std::set<host::GraphMode> accepted = {host::GraphMode::kText};
  std::vector<host::GraphMode> switches;
  bool SetMode(host::GraphMode mode) override {
    switches.push_back(mode);
    if (accepted.count(mode) == 0) return false;
    mode_ = mode;
    return true;
  }
  host::GraphMode Mode() const override { return mode_; }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  std::span<uint8_t> Pixels() override { return {}; }
  void Present() override {}

 private:
  host::GraphMode mode_ = host::GraphMode::kText;
};

class VideoTest : public ::testing::Test {
 protected:
  // The characters of screen row `row` (1-based) from `column` on, `count` of them.
  std::string Chars(int row, int column, int count) const {
    std::string s;
    for (int c = column; c < column + count; ++c) {
      // The helpers count rows and columns from 1 as the video state does, while the screen's
      // cells count from 0.
      s += static_cast<char>(screen.At(row - 1, c - 1).character);
    }
    return s;
  }
  uint8_t AttributeAt(int row, int column) const {
    return screen.At(row - 1, column - 1).attribute;
  }
  // Writes the way the program does, through the stack and PutText, which pops the text again.
  // Row, column and attribute stay set afterwards, and later calls in a test may build on them.
  void Write(int row, int column, const std::string& text, uint8_t attribute = 0x07) {
    video.state.row = static_cast<int16_t>(row);
    video.state.column = static_cast<int16_t>(column);
    video.state.attribute = attribute;
    builder.PushText(text);
    video.PutText();
  }
  // Fills every cell with a character and attribute that tell where it is.
  void Paint() {
    for (int r = 0; r < screen.Rows(); ++r) {
      for (int c = 0; c < 80; ++c) {
        // The attribute is the row number, so a cell restored to the wrong row shows up. The
        // letter moves on by one per column: the first row starts A, B, C.
        screen.At(r, c) = {static_cast<uint8_t>('A' + (r + c) % 26), static_cast<uint8_t>(r)};
      }
    }
  }
  void SetRect(int top, int left, int bottom, int right) {
    video.state.top = static_cast<int16_t>(top);
    video.state.left = static_cast<int16_t>(left);
    video.state.bottom = static_cast<int16_t>(bottom);
    video.state.right = static_cast<int16_t>(right);
  }

  // The builder refers to the stack, and the video object to the screen, the graphics and the
  // builder, so they must be declared before it.
  TestScreen screen;
  TestGraphics graphics;
  cells::ValueStack stack;
  cells::TextBuilder builder{stack};
  Video video{screen, graphics, builder};
};

TEST_F(VideoTest, PutTextWritesInTheAttributeAndPops) {
  // A second entry under the written one shows that PutText pops just its own text.
  builder.PushText("below");
  Write(3, 5, "Hello", 0x1E);
  EXPECT_EQ(Chars(3, 5, 5), "Hello");
  EXPECT_EQ(AttributeAt(3, 9), 0x1E);
  EXPECT_EQ(AttributeAt(3, 10), 0x07);
  EXPECT_EQ(stack.Top(), 1);
  EXPECT_EQ(builder.TopText(), "below");
}

TEST_F(VideoTest, PutTextOfEmptyStringWritesNothingAndPops) {
  Paint();
  const std::vector<host::ScreenCell> before(screen.Cells().begin(), screen.Cells().end());
  Write(1, 1, "");
  EXPECT_EQ(stack.Top(), 0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), screen.Cells().begin()));
}

TEST_F(VideoTest, PutTextIsCutAtTheScreenEdges) {
  Write(2, 78, "abcdef");
  EXPECT_EQ(Chars(2, 78, 3), "abc");
  EXPECT_EQ(Chars(3, 1, 3), "   ");  // nothing ran on into the next row
  Write(25, 79, "xyz");
  EXPECT_EQ(Chars(25, 79, 2), "xy");
  // Below the last screen row, and above the first, nothing is written; the text is popped.
  screen.SetRows(43);  // the buffer has room, the screen still has 25 lines
  Write(26, 1, "lost");
  EXPECT_EQ(Chars(26, 1, 4), "    ");
  Write(0, 1, "lost");
  // A start left of the screen drops characters instead of moving the text: a and b fall on
  // columns -1 and 0, c and d land on columns 1 and 2.
  Write(4, -1, "abcd");
  EXPECT_EQ(Chars(4, 1, 3), "cd ");
  EXPECT_EQ(stack.Top(), 0);
}

TEST_F(VideoTest, ReservedMessageShowsAsOneZeroCharacter) {
  Paint();
  builder.PushEmptyText();
  builder.AppendMessage(36);
  video.state = {};
  video.state.row = 1;
  video.state.column = 1;
  video.PutText();
  // The zero is written as a character of its own and does not end the text early. The next cell
  // keeps its painted B, so exactly one cell was written.
  EXPECT_EQ(screen.At(0, 0).character, 0);
  EXPECT_EQ(screen.At(0, 1).character, 'B');
}

TEST_F(VideoTest, FillAttributeKeepsCharactersAndHonoursRunLengthAndGraphShown) {
  Write(5, 10, "abcdef", 0x07);
  video.state.row = 5;
  video.state.column = 11;
  video.state.attribute = 0x70;

  video.state.run_length = 0;
  video.FillAttribute();
  EXPECT_EQ(AttributeAt(5, 11), 0x07);

  video.state.run_length = 3;
  // While a graph is shown the fill does nothing, even with a run length of 3.
  video.graph_shown = -1;
  video.FillAttribute();
  EXPECT_EQ(AttributeAt(5, 11), 0x07);

  video.graph_shown = 0;
  video.FillAttribute();
  EXPECT_EQ(Chars(5, 10, 6), "abcdef");
  EXPECT_EQ(AttributeAt(5, 10), 0x07);
  EXPECT_EQ(AttributeAt(5, 11), 0x70);
  // Three cells from column 11 are columns 11 to 13; column 14 must keep its colour.
  EXPECT_EQ(AttributeAt(5, 13), 0x70);
  EXPECT_EQ(AttributeAt(5, 14), 0x07);

  video.state.column = 79;  // a run is cut at the right edge
  video.FillAttribute();
  EXPECT_EQ(AttributeAt(5, 80), 0x70);
  EXPECT_EQ(AttributeAt(6, 1), 0x07);
}

TEST_F(VideoTest, FillRectAttributeAndItsHighlightEntry) {
  // The corners are top, left, bottom, right, and both ends belong to the rectangle.
  SetRect(2, 3, 4, 5);
  video.state.attribute = 0x1F;
  video.FillRectAttribute();
  EXPECT_EQ(AttributeAt(2, 3), 0x1F);
  EXPECT_EQ(AttributeAt(4, 5), 0x1F);
  EXPECT_EQ(AttributeAt(5, 5), 0x07);
  EXPECT_EQ(AttributeAt(4, 6), 0x07);
  video.colours.Set(kPointerNormal, 0x4E);
  // This entry takes its colour from the pointer slot and leaves it in the state's attribute,
  // replacing the 0x1F set before.
  video.FillRectAttributeHighlight();
  EXPECT_EQ(video.state.attribute, 0x4E);
  EXPECT_EQ(AttributeAt(3, 4), 0x4E);
}

// There is one slot for a saved run. A save into a full slot is ignored, and both RestoreRun and
// DiscardRun empty it. The writes all go to row 1, column 1, so the state still points at the run
// when the next call is made.
TEST_F(VideoTest, SaveRunTwiceKeepsTheFirstCells) {
  Write(1, 1, "first");
  video.state.row = 1;
  video.state.column = 1;
  video.state.run_length = 5;
  video.SaveRun();
  Write(1, 1, "other");
  video.SaveRun();  // the slot is full: nothing changes
  Write(1, 1, "third");
  video.RestoreRun();
  EXPECT_EQ(Chars(1, 1, 5), "first");
  // Emptied by RestoreRun: a new save takes the cells as they are now.
  Write(1, 1, "xxxxx");
  video.SaveRun();
  video.DiscardRun();
  Write(1, 1, "yyyyy");
  video.RestoreRun();  // nothing saved any more
  EXPECT_EQ(Chars(1, 1, 5), "yyyyy");
}

TEST_F(VideoTest, SaveRectLayoutAndRestoreWithShadow) {
  Paint();
  SetRect(2, 79, 3, 80);  // the shadow would pass the right edge: cut to the screen
  // The shadow asks for one row below and two columns to the right. Rows 2 to 3 become 2 to 4,
  // while columns 81 and 82 do not exist, so the width stays 2.
  video.state.shadow_flag = 1;
  ASSERT_TRUE(video.SaveRect());
  const std::string_view saved = builder.TopText();
  // width 2; rows 2, 3, 4; each an offset word and two cell words; then FFFFh.
  ASSERT_EQ(saved.size(), 1u + 3u * (2u + 4u) + 2u);
  EXPECT_EQ(static_cast<uint8_t>(saved[0]), 2);
  const unsigned first_offset =
      static_cast<uint8_t>(saved[1]) | (static_cast<uint8_t>(saved[2]) << 8);
  // Low byte first, this is the byte offset in a screen of 80 two-byte cells: row 2, column 79
  // gives (80 + 78) * 2 = 316, stored as 3Ch, 01h.
  EXPECT_EQ(first_offset, (80u + 78u) * 2u);
  EXPECT_EQ(saved[3], static_cast<char>(screen.At(1, 78).character));
  EXPECT_EQ(saved[4], static_cast<char>(screen.At(1, 78).attribute));
  EXPECT_EQ(saved.substr(saved.size() - 2), "\xFF\xFF");

  const std::vector<host::ScreenCell> before(screen.Cells().begin(), screen.Cells().end());
  // Blanking the screen first makes the restored cells stand out; the neighbours checked at the
  // end must still be blank.
  video.ClearScreen();
  video.RestoreRect();
  EXPECT_EQ(stack.Top(), 0);
  for (int r = 2; r <= 4; ++r) {
    for (int c = 79; c <= 80; ++c) EXPECT_EQ(screen.At(r - 1, c - 1), before[(r - 1) * 80 + c - 1]);
  }
  EXPECT_EQ(screen.At(0, 78).character, ' ');
  EXPECT_EQ(screen.At(4, 78).character, ' ');
  EXPECT_EQ(screen.At(1, 77).character, ' ');
}

TEST_F(VideoTest, SaveRectThatDoesNotFitIsCutAfterItsLastWholeRow) {
  Paint();
  // Leave room for the width byte, two rows of a 10-wide rectangle (22 bytes each) and the
  // end mark, and 21 bytes more: not enough for a third row.
  const int room = 1 + 2 * 22 + 2 + 21;
  // A filler text uses up the text area except for 68 bytes. A row of ten cells needs 2 + 20 = 22
  // bytes, so two rows, the width byte and the end mark take 47, and the 21 left are one too few
  // for a third row.
  builder.PushEmptyText();
  builder.AppendFill('.', cells::ValueStack::kTextAreaSize - room);
  SetRect(5, 11, 9, 20);
  video.state.shadow_flag = 0;
  // A false result still leaves a well-formed save on the stack, with its end mark, so the caller
  // has an entry to restore or pop.
  EXPECT_FALSE(video.SaveRect());
  const std::string_view saved = builder.TopText();
  ASSERT_EQ(saved.size(), 1u + 2u * 22u + 2u);
  EXPECT_EQ(saved.substr(saved.size() - 2), "\xFF\xFF");

  const std::vector<host::ScreenCell> before(screen.Cells().begin(), screen.Cells().end());
  // The state now names the whole screen, yet only rows 5 and 6 come back: RestoreRect takes the
  // place from the saved text and not from the state.
  SetRect(1, 1, 25, 80);
  video.state.attribute = 0x55;
  video.FillRectAttribute();
  video.RestoreRect();
  // Only the filler text is left; the cut save was popped like a full one.
  EXPECT_EQ(stack.Top(), 1);
  for (int r = 5; r <= 9; ++r) {
    for (int c = 11; c <= 20; ++c) {
      const bool restored = r <= 6;
      EXPECT_EQ(AttributeAt(r, c), restored ? before[(r - 1) * 80 + c - 1].attribute : 0x55)
          << r << "," << c;
    }
  }
  EXPECT_EQ(AttributeAt(5, 10), 0x55);
  EXPECT_EQ(AttributeAt(5, 21), 0x55);
}

TEST_F(VideoTest, DrawBoxInBothStyles) {
  struct Case {
    BoxStyle style;
    std::string top, middle, bottom;
  };
  const Case cases[] = {
      {BoxStyle::kDouble, "\xC9\xCD\xCD\xBB", "\xBA..\xBA", "\xC8\xCD\xCD\xBC"},
      {BoxStyle::kSingle, "\xDA\xC4\xC4\xBF", "\xB3..\xB3", "\xC0\xC4\xC4\xD9"},
  };
  for (const Case& c : cases) {
    Write(3, 10, "......");
    Write(4, 10, "......");
    Write(5, 10, "......");
    // The right edge is left at 0 because DrawBox takes its width from the run length: 4 columns
    // from column 10 end at 13, so the dot at column 14 must survive.
    SetRect(2, 10, 5, 0);
    video.state.run_length = 4;
    video.state.attribute = 0x1F;
    video.DrawBox(c.style);
    EXPECT_EQ(Chars(2, 10, 4), c.top);
    EXPECT_EQ(Chars(3, 10, 4), c.middle);
    EXPECT_EQ(Chars(4, 10, 4), c.middle);
    EXPECT_EQ(Chars(5, 10, 5), c.bottom + ".");
    EXPECT_EQ(AttributeAt(2, 13), 0x1F);
    EXPECT_EQ(AttributeAt(3, 11), 0x07);  // the inside is not touched
    EXPECT_EQ(video.state.top, 2);
  }
}

TEST_F(VideoTest, DrawShadowFillsRightColumnsAndBottomRowOnly) {
  SetRect(1, 1, 25, 80);
  video.state.attribute = 0x70;
  // The whole screen gets 0x70 first, so that the shadow's 0x07 can be told from cells it did not
  // touch.
  video.FillRectAttribute();
  SetRect(3, 5, 6, 20);
  const VideoState before = video.state;
  // For the box at rows 3 to 6, columns 5 to 20, the shadow covers columns 21 and 22 from row 4
  // down, and row 7 from column 7 to 22. The corners in the state must come out as they went in.
  video.DrawShadow();
  EXPECT_EQ(AttributeAt(3, 21), 0x70);  // the top row has no shadow
  EXPECT_EQ(AttributeAt(4, 21), 0x07);
  EXPECT_EQ(AttributeAt(6, 22), 0x07);
  EXPECT_EQ(AttributeAt(6, 23), 0x70);
  EXPECT_EQ(AttributeAt(7, 6), 0x70);
  EXPECT_EQ(AttributeAt(7, 7), 0x07);
  EXPECT_EQ(AttributeAt(7, 22), 0x07);
  EXPECT_EQ(AttributeAt(7, 23), 0x70);
  EXPECT_EQ(AttributeAt(6, 20), 0x70);  // the box itself is left alone
  EXPECT_EQ(video.state.right, before.right);
  EXPECT_EQ(video.state.bottom, before.bottom);
}

TEST_F(VideoTest, ScrollingMovesRowsInsideTheWindowAndBlanksTheFreedLines) {
  for (int r = 1; r <= 5; ++r) Write(r, 1, std::string(5, static_cast<char>('0' + r)));
  video.colours.Set(kNormalText, 0x17);
  video.state.run_length = 2;
  // Window rows 2 to 5, columns 2 to 4, move up by two: row 4 lands in row 2 and gives 2, 444, 2,
  // since the outer columns stay. Rows 4 and 5 are blanked in the normal text colour, inside the
  // window only.
  video.ScrollWindowUp(2, 2, 5, 4);
  EXPECT_EQ(Chars(1, 1, 5), "11111");
  EXPECT_EQ(Chars(2, 1, 5), "24442");
  EXPECT_EQ(Chars(3, 1, 5), "35553");
  EXPECT_EQ(Chars(4, 1, 5), "4   4");
  EXPECT_EQ(Chars(5, 1, 5), "5   5");
  EXPECT_EQ(AttributeAt(5, 2), 0x17);
  video.state.run_length = 1;
  // Moving down by one copies rows 1 and 2 to rows 2 and 3; what row 3 held is lost and row 1 is
  // blanked.
  video.ScrollWindowDown(1, 1, 3, 5);
  EXPECT_EQ(Chars(1, 1, 5), "     ");
  EXPECT_EQ(Chars(2, 1, 5), "11111");
  EXPECT_EQ(Chars(3, 1, 5), "24442");
  video.state.run_length = 0;  // as the BIOS: the whole window
  video.ScrollWindowUp(2, 1, 3, 5);
  EXPECT_EQ(Chars(2, 1, 5) + Chars(3, 1, 5), std::string(10, ' '));
}

TEST_F(VideoTest, ClearScreenUsesSlotZeroOnTheScreenRows) {
  Paint();
  video.colours.Set(kNormalText, 0x1E);
  video.ClearScreen();
  EXPECT_EQ(screen.At(24, 79), (host::ScreenCell{' ', 0x1E}));
  EXPECT_EQ(screen.At(0, 0), (host::ScreenCell{' ', 0x1E}));
}

TEST_F(VideoTest, ClearToLineEndStopsAtTheWorkAreaRightColumn) {
  Paint();
  video.work_area_right = 72;
  video.state.row = 2;
  video.state.column = 70;
  video.state.attribute = 0x07;
  video.ClearToLineEnd();
  EXPECT_EQ(Chars(2, 70, 3), "   ");
  // Position 72 is column 73, the first one past the work area. Painted cells hold letters, so a
  // blank there would mean the clearing went too far.
  EXPECT_NE(screen.At(1, 72).character, ' ');
  EXPECT_EQ(stack.Top(), 0);
}

TEST_F(VideoTest, DetectDisplayFollowsTheModesAcceptedAndTheRowsTheTerminalHas) {
  using host::GraphMode;
  struct Case {
    std::set<GraphMode> accepted;
    int max_rows;
    int16_t vga, ega;
  };
  // With 50 rows and both modes accepted VGA wins; with 43 rows the same modes give EGA, and with
  // 25 neither. An accepted mode is therefore not enough: the terminal must have the rows as well.
  const Case cases[] = {
      {{GraphMode::kText, GraphMode::kVga, GraphMode::kEga}, 50, 1, 0},
      {{GraphMode::kText, GraphMode::kVga, GraphMode::kEga}, 43, 0, 1},
      {{GraphMode::kText, GraphMode::kVga, GraphMode::kEga}, 25, 0, 0},
      {{GraphMode::kText, GraphMode::kEga}, 50, 0, 1},
      {{GraphMode::kText}, 50, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_rows);
    graphics.accepted = c.accepted;
    screen.max_rows = c.max_rows;
    video.DetectDisplay();
    EXPECT_EQ(video.display_flags.mono_display, 0);
    EXPECT_EQ(video.display_flags.no_retrace_wait, 1);
    EXPECT_EQ(video.display_flags.vga_display, c.vga);
    EXPECT_EQ(video.display_flags.ega_display, c.ega);
    // Detection tries graphics modes on the way, so it has to put text mode back before it
    // returns.
    EXPECT_EQ(graphics.Mode(), GraphMode::kText);
  }
  EXPECT_FALSE(video.WaitsForRetrace());
  video.ToggleRetraceWait();
  // The flag goes from 1 to -1, not to 0, and -1 means that the program does wait. Code that tests
  // it for nonzero would get this wrong. A monochrome display rules the wait out whatever the flag
  // says.
  EXPECT_EQ(video.display_flags.no_retrace_wait, -1);
  EXPECT_TRUE(video.WaitsForRetrace());
  video.display_flags.mono_display = 1;
  EXPECT_FALSE(video.WaitsForRetrace());
}

TEST_F(VideoTest, ScreenLinesFallBackTo25WhenTheTerminalIsShort) {
  screen.max_rows = 43;
  video.last_screen_row = 42;
  video.SetScreenLines();
  EXPECT_EQ(screen.Rows(), 43);
  // The last row counts from 0, so 49 asks for 50 lines where the terminal has 43. The height
  // drops to 25, not to 43, and last_screen_row is set to 24 to match.
  video.last_screen_row = 49;
  video.SetScreenLines();
  EXPECT_EQ(screen.Rows(), 25);
  EXPECT_EQ(video.last_screen_row, 24);
}

TEST_F(VideoTest, CursorShapeAndPlace) {
  video.ShowCursor();
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorStartLine(), 0x06);
  video.HideCursor();
  EXPECT_FALSE(screen.CursorVisible());
  video.state.row = 3;
  video.state.column = 7;
  // Row 3, column 7 of the state is row 2, column 6 for the screen, which counts from 0.
  video.PlaceCursor();
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 6);
  video.Flush();
  EXPECT_EQ(screen.presents, 1);
}

TEST(ColourTable, BeforeSettingsAndDefaultChoice) {
  ColourTable table;
  for (int slot = 0; slot <= 10; ++slot) EXPECT_EQ(table[slot], 0x07) << slot;
  EXPECT_EQ(table[11], 0x70);
  DefaultColourTables defaults;
  // Each table is filled with its own number, so one slot tells which table was loaded.
  defaults.monochrome.fill(1);
  defaults.colour.fill(2);
  defaults.black_and_white.fill(3);
  // The first flag stands for monochrome and wins over the colour flag when both are set.
  table.LoadDefault(defaults, true, true);
  EXPECT_EQ(table[21], 1);
  table.LoadDefault(defaults, false, true);
  EXPECT_EQ(table[21], 2);
  table.LoadDefault(defaults, false, false);
  EXPECT_EQ(table[0], 3);
}

// The time stands still, so the snapshot can be compared with fixed values.
class TestClock : public host::Clock {
 public:
  host::DateTime Now() override { return {1991, 12, 31, 23, 59, 58, 99}; }
  int64_t MonotonicMilliseconds() override { return 0; }
  void Sleep(int) override {}
};

class TestBreak : public host::BreakSignal {
 public:
  bool installed = false;
  int pending = 0;
  void Install() override { installed = true; }
  void Remove() override { installed = false; }
  // A break is handed out only while the handler is installed, and each one is taken once.
  bool TakeBreak() override {
    if (!installed || pending == 0) return false;
    --pending;
    return true;
  }
};

TEST(VideoServices, ClockBreakAndCoprocessor) {
  TestClock clock;
  TestBreak breaks;
  VideoServices services(clock, breaks);
  services.ReadClock();
  EXPECT_EQ(services.clock_snapshot.year, 1991);
  EXPECT_EQ(services.clock_snapshot.second, 58);

  services.InstallBreakHandler();
  EXPECT_TRUE(breaks.installed);
  // A poll with nothing pending must leave the flag at 0; a pending break turns it to -1.
  services.PollBreak();
  EXPECT_EQ(services.break_flag, 0);
  breaks.pending = 1;
  services.PollBreak();
  EXPECT_EQ(services.break_flag, -1);
  services.RemoveBreakHandler();
  EXPECT_FALSE(breaks.installed);
  EXPECT_TRUE(services.CoprocessorPresent());
}

}  // namespace
}  // namespace sheetrun::screen
