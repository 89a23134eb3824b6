// The application's panel texts: cell references, quotes, page number and date, the three parts.
#include "screen/PanelText.h"

#include <gtest/gtest.h>

#include "screen/DisplayFixture.h"

namespace sheetrun::screen {
namespace {

using testing::DisplayTest;

// The result is exactly as wide as asked: short texts are padded with blanks and long ones cut.
// For "A|B|C" in 9 characters the centre starts at 4, which leaves 3 blanks after A, and the right
// part ends at the edge, which leaves 3 more after B.
TEST(PanelTextTest, PartsSplitAtBars) {
  struct Case {
    const char* text;
    int width;
    const char* laid_out;
  };
  const Case cases[] = {
      {"Left", 20, "Left                "},
      {"L|Centre", 20, "L      Centre       "},  // 10 - 1 - 3 = 6 blanks before the centre
      {"|Mid|", 11, "    Mid    "},
      {"Left||Right", 20, "Left           Right"},
      {"A|B|C", 9, "A   B   C"},
      {"|a|b|c", 9, "    a b|c"},  // a fourth part stays in the third
      {"Long left text|centre", 12, "Long left te"},
      {"Far too long for the line", 8, "Far too "},
      {"", 5, "     "},
  };
  for (const Case& c : cases) {
    std::string out;
    ArrangeParts(c.text, c.width, out);
    EXPECT_EQ(out, c.laid_out) << c.text;
  }
}

// Each # becomes the page number and each @ the date, with nothing added between them, so "#@" on
// page 3 gives "325-Dec-2024". A year in the 1900s shows two digits, 2024 shows four.
TEST(PanelTextTest, PageNumberAndDate) {
  struct Case {
    const char* text;
    int page;
    ClockSnapshot today;
    const char* result;
  };
  const Case cases[] = {
      {"Page #", 12, {1991, 3, 7}, "Page 12"},
      {"@", 1, {1991, 3, 7}, "07-Mar-91"},
      {"@ #@", 3, {2024, 12, 25}, "25-Dec-2024 325-Dec-2024"},
      {"no marks", 1, {1991, 3, 7}, "no marks"},
  };
  for (const Case& c : cases) {
    // The marks are replaced in place, so each case works on its own copy.
    std::string text = c.text;
    ReplacePageAndDate(text, c.page, c.today);
    EXPECT_EQ(text, c.result) << c.text;
  }
}

class PanelLayoutTest : public DisplayTest {
 protected:
  // Lay leaves its result on top of the text stack. It is copied out before Pop, which leaves the
  // stack as it was found.
  std::string Lay(const std::string& stored, int width = 30) {
    display.PanelLayout().Lay(stored, width);
    std::string out(text.TopText());
    text.Pop();
    return out;
  }
};

TEST_F(PanelLayoutTest, BackslashTextsShowCells) {
  cells.Label(1, 1, "Loan calculator", '^');
  cells.Number(2, 2, 1234.5, 0, 2 | format_b::kThousands);
  // The flag bits decide what a reference shows instead of the number: 0x2000 gives ERR, 0x3000
  // gives NA and, on the next cell, 0x1000 gives an empty text.
  cells.Number(2, 3, 0).cell.flags |= 0x2000;
  cells.Number(2, 4, 0).cell.flags |= 0x3000;
  cells.EntryLabel(2, 5, "").cell.flags |= 0x1000;
  cells.names["TITLE"] = {1, 1};
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"\\A1", "Loan calculator"},
      {"\\TITLE", "Loan calculator"},
      {"\\B2", "   1,234.50 "},  // the cell's own format in 12 characters
      {"\\B3", "ERR"},
      {"\\B4", "NA"},
      {"\\B5", ""},
      {"\\C9", ""},  // a missing cell
      {"\\not a cell|x", "not a cell|x"},
      {"plain text", "plain text"},
  };
  for (const Case& c : cases) {
    text.PushText(c.stored);
    display.ResolveCellText();
    EXPECT_EQ(text.TopText(), c.shown) << c.stored;
    text.Pop();
  }
  EXPECT_EQ(Lay("\\A1"), "Loan calculator" + std::string(15, ' '));
  // The enclosing quotes go first, then the bars split the text. "Page 1" is 6 wide, so 15 - 3 =
  // 12 blanks come before it.
  EXPECT_EQ(Lay("\"|Page #|\""), std::string(12, ' ') + "Page 1" + std::string(12, ' '));
  // Just the first and last quotes are removed; the one inside stays.
  EXPECT_EQ(Lay("\"quoted\" text\""), "quoted\" text" + std::string(18, ' '));
  EXPECT_EQ(Lay("Today: @"), "Today: 07-Mar-91" + std::string(14, ' '));
  // Without a worksheet there is no cell to look up, so the backslash text is shown as typed.
  inputs.worksheet_loaded = false;
  EXPECT_EQ(Lay("\\A1"), "\\A1" + std::string(27, ' '));
  EXPECT_EQ(text.Stack().Top(), 0);
}

TEST_F(PanelLayoutTest, PanelLinesShowTheirTexts) {
  cells.Label(1, 1, "Hello");
  display.panel_texts.line[1] = "Second|line";
  display.RedrawScreen();
  EXPECT_EQ(Chars(1, 1, 16), "A1:  (F) 'Hello ");
  EXPECT_EQ(Chars(2), "Second" + std::string(32, ' ') + "line" + std::string(38, ' '));
  EXPECT_EQ(AttributeAt(2, 1), Slot(kTitleLine));
  display.panel_texts.line[0] = "|My application|";
  display.DrawControlPanel();
  EXPECT_EQ(Chars(1), std::string(33, ' ') + "My application" + std::string(33, ' '));
  // Moving the pointer must still update the text that CellLine returns, even while the panel text
  // covers it.
  display.MovePointerTo({2, 2});  // the cell line is kept, not written over the text
  EXPECT_EQ(Chars(1, 34, 14), "My application");
  EXPECT_EQ(display.CellLine(), "B2:  ");
  // In MENU mode line 2 is left blank for the menu.
  display.DrawModeIndicator(kMenuMode);
  display.DrawControlPanel();
  EXPECT_EQ(Chars(2), std::string(80, ' '));
}

}  // namespace
}  // namespace sheetrun::screen
