// Titles, windows and column widths saved with the parameters: a run that sets them and saves
// its worksheet, and the next run, which starts with them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

// Builds a 60-row program, then runs it twice in one scratch directory. The first run sets titles,
// a split window and a column width by menu keys and saves; the second only moves the cell
// pointer, so whatever layout its screen shows came from the saved file.
TEST(SavedViews, TheNextRunStartsWithTheTitlesWindowsAndWidths) {
  ScratchDirectory scratch;
  {
    std::ofstream source(scratch / "app.src");
    source << "set save-parameters = on\nA1: 'Region\nB1: 'Jan\nC1: 'Feb\n";
    for (int r = 2; r <= 60; ++r) source << "A" << r << ": 'r" << r << "\n";
  }
  ASSERT_EQ(RunProgram(SHEETMK_BINARY, {"app.src", "-o", "APP.OVR"}, scratch.Path()).exit_code, 0);
  auto run = [&](const std::string& keys) {
    ProgramRun r = RunProgram(SHEETRUN_BINARY,
                              {"--headless", "--keys", keys, "--screen-out", "screen.txt", "APP"},
                              scratch.Path());
    EXPECT_EQ(r.exit_code, 0) << r.error_output;
    return ReadLines(scratch / "screen.txt");
  };
  // Titles are set at B3, which freezes rows 1 and 2 and column A; the split comes eight rows
  // lower.
  run("{DOWN 2}{RIGHT}/WTB{DOWN 8}/WWH/WCS12~/FS~");
  const std::vector<std::string> screen = run("{DOWN 30}");
  ASSERT_GE(screen.size(), 25u);
  // 3 + 30 = 33: the second run starts at B3, the first cell outside the titles.
  EXPECT_EQ(screen[0], "B33:");
  const std::string letters = "        A         B          C        D        E        F        G";
  EXPECT_EQ(screen[3].substr(0, letters.size()), letters) << "B is 12 wide";
  EXPECT_EQ(screen[4].substr(0, 19), "1   Region   Jan   ");
  EXPECT_EQ(screen[5].substr(0, 6), "2   r2");
  // Rows 4 and 5 hold the titles, so rows 6 to 13 show worksheet rows 26 to 33.
  EXPECT_EQ(screen[13].substr(0, 7), "33  r33") << "window 1 scrolled under its titles";
  EXPECT_EQ(screen[14].substr(0, letters.size()), letters) << "window 2's letters";
  EXPECT_EQ(screen[15].substr(0, 10), "1   Region");
  EXPECT_EQ(screen[17].substr(0, 6), "3   r3") << "window 2 starts below its titles";
}

}  // namespace
}  // namespace sheetrun::e2e
