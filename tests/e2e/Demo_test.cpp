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

}  // namespace
}  // namespace sheetrun::e2e
