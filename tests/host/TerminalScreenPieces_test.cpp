// The terminal screen's decisions that need no terminal: how an attribute looks with what a
// terminal has, and how a screen fits a terminal of another size.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "host/Cp437.h"
#include "host/linux/CellStyle.h"
#include "host/linux/ScreenFit.h"

namespace sheetrun::host {
namespace {

TEST(CellStyle, AttributesAsSixteenEightAndNoColours) {
  // The flags are colours, sixteen colours and blink, in the order the pen's test fills them.
  const TerminalLook sixteen{true, true, true};
  const TerminalLook sixteen_no_blink{true, true, false};
  const TerminalLook eight{true, false, true};
  const TerminalLook eight_no_blink{true, false, false};
  const TerminalLook mono{false, false, true};
  struct Case {
    const char* what;
    uint8_t attribute;
    TerminalLook look;
    CellStyle style;  // foreground, background, bold, blink, reverse, blank
  } cases[] = {
      {"normal", 0x07, sixteen, {7, 0, false, false, false, false}},
      {"bright white on blue", 0x1F, sixteen, {15, 1, false, false, false, false}},
      {"yellow (brown bright) on red", 0x4E, sixteen, {14, 4, false, false, false, false}},
      {"bright on 8 colours is bold", 0x1F, eight, {7, 1, true, false, false, false}},
      {"blink where it blinks", 0x87, sixteen, {7, 0, false, true, false, false}},
      {"blink bit as bright background",
       0xF0,
       sixteen_no_blink,
       {0, 15, false, false, false, false}},
      {"no blink, no bright background", 0x97, eight_no_blink, {7, 1, false, false, false, false}},
      {"invisible black on black", 0x00, sixteen, {7, 0, false, false, false, true}},
      {"invisible white on white", 0x77, eight, {0, 7, false, false, false, true}},
      {"bright on the same dark hue is seen", 0x19, eight, {7, 1, true, false, false, false}},
      {"dark grey on black stays bold black", 0x08, eight, {0, 0, true, false, false, false}},
      {"mono: background is reverse", 0x70, mono, {7, 0, false, false, true, false}},
      {"mono: bright is bold", 0x0F, mono, {7, 0, true, false, false, false}},
      {"mono: black on black", 0x00, mono, {7, 0, false, false, false, true}},
  };
  // The low four bits are the foreground, the next three the background. 0x1F is 15 on 1; with
  // eight colours 15 becomes 7 and bold. The top bit of 0xF0 makes background 7 into 15 where
  // there is no blink, and in 0x97 it is dropped when there are no bright backgrounds either. 0x19
  // would become 1 on 1 with eight colours, so its foreground changes to 7.
  for (const Case& c : cases) EXPECT_EQ(StyleOfAttribute(c.attribute, c.look), c.style) << c.what;
}

TEST(CellStyle, EightColourTerminalsNeedNoMorePairsThanTheyHave) {
  // 8 colours give 63 pairs besides the terminal's default one.
  const TerminalLook eight{true, false, true};
  bool used[8][8] = {};
  int pairs = 0;
  for (int attribute = 0; attribute < 256; ++attribute) {
    CellStyle style = StyleOfAttribute(static_cast<uint8_t>(attribute), eight);
    // These two limits also keep the indexes below inside the 8 by 8 table, so they must stop the
    // test.
    ASSERT_LT(style.foreground, 8);
    ASSERT_LT(style.background, 8);
    // Attributes that share a pair count once: 0x07 and 0x87 both need 7 on 0.
    if (!used[style.foreground][style.background]) ++pairs;
    used[style.foreground][style.background] = true;
  }
  EXPECT_LE(pairs, 63);
}

TEST(ScreenFit, LargerTerminalsShowItAllSmallerOnesWhatFitsAndANotice) {
  struct Case {
    // The rows are the screen's, the lines and columns the terminal's; the fit holds the rows and
    // columns shown and whether a notice is needed.
    int rows, lines, columns;
    ScreenFit fit;
  } cases[] = {
      {25, 25, 80, {25, 80, false}}, {25, 60, 200, {25, 80, false}}, {25, 24, 80, {23, 80, true}},
      {25, 30, 60, {25, 60, true}},  {50, 43, 100, {42, 80, true}},  {25, 1, 80, {0, 80, true}},
      {25, 0, 0, {0, 0, false}},
  };
  // When lines are short, the notice takes one: 25 rows on 24 lines show 23, and on a single line
  // only the notice is left. With 30 lines and 60 columns all 25 rows fit beside it. A terminal of
  // size 0 gets neither.
  for (const Case& c : cases) {
    ScreenFit fit = FitScreen(c.rows, 80, c.lines, c.columns);
    EXPECT_EQ(fit.rows, c.fit.rows) << c.lines << "x" << c.columns;
    EXPECT_EQ(fit.columns, c.fit.columns) << c.lines << "x" << c.columns;
    EXPECT_EQ(fit.notice, c.fit.notice) << c.lines << "x" << c.columns;
  }
}

// The wording gets shorter with the width, and the rest is filled with spaces: the longest takes
// exactly 80 columns, the next has 44 characters and is filled to 60. At 3 columns even "25x80" is
// cut.
TEST(ScreenFit, TheNoticeSaysWhatIsNeededInTheWordsThatFit) {
  EXPECT_EQ(SizeNotice(25, 80, 24, 80),
            "The screen needs 25 rows and 80 columns; the terminal has 24 rows and 80 columns");
  EXPECT_EQ(SizeNotice(50, 80, 30, 60),
            "Needs 50 rows and 80 columns (has 30 and 60)                ");
  EXPECT_EQ(SizeNotice(25, 80, 20, 30), "Needs 25 rows, 80 columns     ");
  EXPECT_EQ(SizeNotice(25, 80, 20, 12), "Needs 25x80 ");
  EXPECT_EQ(SizeNotice(25, 80, 20, 3), "25x");
}

// A glyph two columns wide (or none) would push the rest of its row out of place.
TEST(CellStyle, EveryCodePage437GlyphTakesOneColumn) {
  // wcwidth goes by the locale, and in "C" it would refuse the glyphs outside ASCII.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int byte = 0; byte < 256; ++byte) {
    // The codes below 32 are included, so they too must map to printing glyphs: a raw control
    // character has no width of 1.
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1) << byte;
  }
  // The locale belongs to the whole process, so it is set back for the tests that follow.
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace sheetrun::host
