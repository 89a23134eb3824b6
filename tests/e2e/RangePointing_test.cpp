// Pointing at a range as the user sees it: an application made by sheetmk, keys from a script,
// the screen dump read back (text rows, then the attribute of each cell in hexadecimal).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

class RangePointingRun : public ::testing::Test {
 protected:
  void Make(const std::string& source) {
    { std::ofstream(scratch / "point.src") << source; }
    ProgramRun made = RunProgram(SHEETMK_BINARY, {"point.src", "-o", "POINT.OVR"}, scratch.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
  }
  // The screen after the keys: 25 text rows, then 25 attribute rows.
  std::vector<std::string> Run(const std::string& keys) {
    ProgramRun run = RunProgram(
        SHEETRUN_BINARY, {"--headless", "--keys", keys, "--screen-out", "screen.txt", "POINT"},
        scratch.Path());
    EXPECT_EQ(run.exit_code, 0) << run.error_output;
    std::vector<std::string> screen = ReadLines(scratch / "screen.txt");
    screen.resize(50);
    return screen;
  }
  // The attributes of screen row `row` from column `column` on (both 1-based), `count` cells.
  static std::string Attributes(const std::vector<std::string>& screen, int row, int column,
                                int count) {
    return screen[static_cast<size_t>(24 + row)].substr(static_cast<size_t>(2 * (column - 1)),
                                                        static_cast<size_t>(2 * count));
  }
  static std::string Repeat(const std::string& pair, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += pair;
    return out;
  }

  ScratchDirectory scratch;
};

TEST_F(RangePointingRun, HiddenColumnsAreShownMarkedWhilePointingAndHiddenAfter) {
  Make("hide-column C\nA1: 1\nC1: 3\nD1: 4\n");
  const std::string hidden_border =
      "        A        B        D        E        F        G        H        I";
  ASSERT_EQ(Run("")[3], hidden_border);
  // Worksheet Column Display points: C takes its room again, marked, and the pointer stands in
  // it (its field, screen columns 23 to 31, in the pointer colour; its letters in normal text).
  std::vector<std::string> s = Run("/WCD{RIGHT 2}");
  EXPECT_EQ(s[0], "C1:  F (V) 3");
  EXPECT_EQ(s[1], "Select columns to display: C1..C1");
  EXPECT_EQ(s[3], "        A        B       C*        D        E        F        G        H");
  EXPECT_EQ(s[4], "1          1                 3        4");
  const std::string pointer = Attributes(s, 5, 23, 1);
  EXPECT_NE(pointer, Attributes(s, 5, 14, 1));
  EXPECT_EQ(Attributes(s, 5, 23, 9), Repeat(pointer, 9));
  EXPECT_EQ(Attributes(s, 4, 23, 9), Repeat(Attributes(s, 5, 5, 1), 9));
  // An anchored range stretched across the hidden column is highlighted through it.
  s = Run("/WCD{RIGHT}.{RIGHT 2}");
  EXPECT_EQ(s[1], "Select columns to display: B1..D1");
  EXPECT_EQ(Attributes(s, 5, 14, 27), Repeat(pointer, 27));
  // Cancelled, the column is hidden again and the pointer is back on A1.
  s = Run("/WCD{RIGHT 2}{ESC}");
  EXPECT_EQ(s[0], "A1:  F (V) 1");
  EXPECT_EQ(s[3], hidden_border);
  EXPECT_EQ(s[4], "1          1                 4");
}

TEST_F(RangePointingRun, TheEditBoxStaysOnTopOfTheWorksheetWhilePointing) {
  Make("set interface = boxes\nA1: 1\nA5: 'under the box\nA6: 6\nB6: 7\nA20: 20\n");
  // The box as the prompt opens it: rows 5 to 8, screen columns 5 to 76, its answer line blank
  // over the label of row 5.
  const std::vector<std::string> opened = Run("/WCH");
  auto inner = [](const std::string& left, const std::string& text) {
    std::string line = left + "\u2502" + text;
    line.resize(line.size() + 70 - text.size(), ' ');
    return line + "\u2502";
  };
  ASSERT_EQ(opened[5], inner("    ", "Select columns to hide: A1..A1"));
  ASSERT_EQ(opened[6], inner("unde", ""));
  struct Case {
    const char* keys;
    const char* prompt;
  };
  const Case cases[] = {
      {"/WCH{PGDN}", "Select columns to hide: A21..A21"},          // the window scrolled
      {"/WCH{PGDN}{PGUP}", "Select columns to hide: A1..A1"},      // and back
      {"/WCH.{DOWN 5}{RIGHT}", "Select columns to hide: A1..B6"},  // a highlight under it
      {"/WCH{RIGHT}.{LEFT}{DOWN 6}{ESC}", "Select columns to hide: B1..B1"},  // collapsed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::vector<std::string> s = Run(c.keys);
    EXPECT_EQ(s[4], opened[4]);
    EXPECT_EQ(s[5], inner("    ", c.prompt));
    EXPECT_EQ(s[6].substr(4), opened[6].substr(4));  // from the box's left edge on
    EXPECT_EQ(s[7], opened[7]);
    for (int row = 5; row <= 8; ++row) {
      EXPECT_EQ(Attributes(s, row, 5, 72), Attributes(opened, row, 5, 72)) << "row " << row;
    }
  }
  // The highlight shows beside the box, and the box's area is the worksheet again once the
  // pointing ends.
  std::vector<std::string> s = Run("/WCH.{DOWN 5}{RIGHT}");
  EXPECT_EQ(Attributes(s, 8, 1, 4), Repeat(Attributes(s, 3, 1, 1), 4));
  EXPECT_NE(Attributes(s, 8, 1, 1), Attributes(opened, 8, 1, 1));
  s = Run("/WCH{PGDN}{ESC}{ESC}{ESC}");
  EXPECT_EQ(s[6], "under the box");
  EXPECT_EQ(s[7], "       6        7");
  EXPECT_EQ(s[21], "      20");
}

}  // namespace
}  // namespace sheetrun::e2e
