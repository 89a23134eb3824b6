// The demo application as `make run` starts it, driven from a key script: the user's values go
// into the input cells, the totals and the balance follow, and the values survive a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

std::filesystem::path DemoProgram() {
  return std::filesystem::path(SHEETRUN_BINARY).parent_path() / "examples" / "DEMO.OVR";
}

TEST(DemoApplication, IncomeAndExpensesGiveTheBalanceAndAreKept) {
  if (!std::filesystem::exists(DemoProgram())) GTEST_SKIP() << "the demo is not built";
  ScratchDirectory scratch;
  std::filesystem::copy_file(DemoProgram(), scratch / "DEMO.OVR");
  // Salary and other income, then rent and food; saved.
  const std::string keys = "{DOWN 3}{RIGHT}2500~{DOWN}300~{DOWN 4}900~{DOWN}450~/FS~";
  ProgramRun run = RunProgram(SHEETRUN_BINARY,
                              {"--headless", "--keys", keys, "--screen-out", "screen.txt", "DEMO"},
                              scratch.Path());
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  std::vector<std::string> screen = ReadLines(scratch / "screen.txt");
  ASSERT_GE(screen.size(), 25u);
  EXPECT_EQ(screen[9], "6   Total income        $2,800.00");
  EXPECT_EQ(screen[12], "9     Rent                $900.00        67%");
  EXPECT_EQ(screen[16], "13  Total expenses      $1,350.00");
  EXPECT_EQ(screen[18], "15  Balance             $1,450.00");
  EXPECT_EQ(screen[19], "16  Savings rate             51.8%");
  // The next start finds the values in the data file.
  run = RunProgram(SHEETRUN_BINARY, {"--headless", "--cells-out", "cells.csv", "DEMO"},
                   scratch.Path());
  std::vector<std::string> cells = ReadLines(scratch / "cells.csv");
  EXPECT_NE(std::find(cells.begin(), cells.end(), "B15,number,plain,1450,\"  $1,450.00\""),
            cells.end());
}

// The form's labels and formulas are fixed: typing over them is refused with the system's message
// and leaves them as they were (the input cells take values, as the test above shows).
TEST(DemoApplication, RefusesItsLabelsAndFormulas) {
  if (!std::filesystem::exists(DemoProgram())) GTEST_SKIP() << "the demo is not built";
  ScratchDirectory scratch;
  std::filesystem::copy_file(DemoProgram(), scratch / "DEMO.OVR");
  struct Case {
    const char* keys;
    const char* cell_unchanged;
  };
  const Case cases[] = {
      {"{DOWN 3}x", "A4,fixed-label,plain,  Salary,  Salary"},  // a fixed label
      {"{DOWN 5}{RIGHT}7", "B6,number,plain,0,      $0.00"},    // a formula
  };
  for (const Case& c : cases) {
    ProgramRun run = RunProgram(SHEETRUN_BINARY,
                                {"--headless", "--keys", c.keys, "--screen-out", "screen.txt",
                                 "--cells-out", "cells.csv", "DEMO"},
                                scratch.Path());
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    std::vector<std::string> screen = ReadLines(scratch / "screen.txt");
    ASSERT_GE(screen.size(), 25u);
    EXPECT_EQ(screen[0], "Protected cell") << c.keys;
    std::vector<std::string> cells = ReadLines(scratch / "cells.csv");
    EXPECT_NE(std::find(cells.begin(), cells.end(), c.cell_unchanged), cells.end()) << c.keys;
  }
}

// The demo as a function: entries in, the cells of the results out, no keys and no files.
TEST(DemoApplication, ABatchRunTakesEntriesAndGivesTheResultsOnStandardOutput) {
  if (!std::filesystem::exists(DemoProgram())) GTEST_SKIP() << "the demo is not built";
  ScratchDirectory scratch;
  std::filesystem::copy_file(DemoProgram(), scratch / "DEMO.OVR");
  struct Case {
    std::vector<std::string> sets;
    int exit_code;
    std::string output;  // the cells of B15..B16
    std::string error;   // the line on standard error
  } cases[] = {
      {{"B4=2500", "B5=300", "B9=900", "B10=450"},
       0,
       "address,kind,state,stored,shown\nB15,integer,plain,1450,\"  $1,450.00\"\n"
       "B16,number,plain,0.517857142857143,       51.8%\n",
       ""},
      // A formula typed in is computed once, as the user's would be.
      {{"B4=2000+500", "B9=@SUM(100,400)"},
       0,
       "address,kind,state,stored,shown\nB15,integer,plain,2000,\"  $2,000.00\"\n"
       "B16,number,plain,0.8,       80.0%\n",
       ""},
      // A protected cell refuses what is typed: the run fails and says which entry.
      {{"B4=2500", "A1=x"}, 1, "", "sheetrun: --set A1=x: Protected cell\n"},
      {{"ZZ9=1"}, 1, "", "sheetrun: --set ZZ9=1: names no single cell of the worksheet\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--headless", "--cells-out", "-", "--cells-range",
                                          "B15..B16"};
    for (const std::string& set : c.sets) {
      arguments.push_back("--set");
      arguments.push_back(set);
    }
    arguments.push_back("DEMO");
    ProgramRun run = RunProgram(SHEETRUN_BINARY, arguments, scratch.Path());
    EXPECT_EQ(run.exit_code, c.exit_code) << c.sets.back();
    EXPECT_EQ(run.error_output, c.error) << c.sets.back();
    if (c.exit_code == 0) {
      EXPECT_EQ(run.output, c.output) << c.sets.back();
    }
    EXPECT_FALSE(std::filesystem::exists(scratch / "demo.qsf")) << "a batch run saves nothing";
  }
}

}  // namespace
}  // namespace sheetrun::e2e
