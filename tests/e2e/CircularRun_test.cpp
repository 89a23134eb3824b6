// A circular worksheet made by sheetmk and run headless: every recalculation makes the stored
// number of passes over the cycle, and F9 with nothing changed still computes the cycle and what
// reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"
#include "program/StateImage.h"

namespace sheetrun::e2e {
namespace {

// A1 and B1 read each other, C1 reads the cycle, D1 is read by it.
constexpr const char* kCycle = "A1: +B1+D1\nB1: +A1\nC1: +B1*10\nD1: 1\n";

class CircularRun : public ::testing::Test {
 protected:
  // Makes CYCLE.OVR from the source and runs it with the keys; the cells as the run left them.
  std::vector<std::string> CellsAfter(const std::string& source, const std::string& keys,
                                      int exit_code = 0) {
    { std::ofstream(scratch / "cycle.src") << source; }
    ProgramRun made = RunProgram(SHEETMK_BINARY, {"cycle.src", "-o", "CYCLE.OVR"}, scratch.Path());
    EXPECT_EQ(made.exit_code, 0) << made.error_output;
    ProgramRun run = RunProgram(SHEETRUN_BINARY,
                                {"--headless", "--keys", keys, "--cells-out", "cells.csv",
                                 "--screen-out", "screen.txt", "CYCLE"},
                                scratch.Path());
    EXPECT_EQ(run.exit_code, exit_code) << run.error_output;
    return ReadLines(scratch / "cells.csv");
  }

  ScratchDirectory scratch;
};

TEST_F(CircularRun, EachRecalculationIteratesTheCycle) {
  struct Case {
    const char* settings;
    const char* keys;
    int cycle;  // A1 and B1; C1 is ten times it
  };
  // The start computes once; each F9 again, though no cell changed.
  for (const Case& c :
       {Case{"set iterations = 5\n", "", 5}, Case{"set iterations = 5\n", "{CALC}{CALC}", 15},
        Case{"", "{CALC}{CALC}", 3}}) {
    const std::vector<std::string> cells = CellsAfter(std::string(c.settings) + kCycle, c.keys);
    auto shown = [](const std::string& address, int v) {
      std::string text = std::to_string(v);
      return address + ",number,plain," + text + "," + std::string(8 - text.size(), ' ') + text;
    };
    const std::vector<std::string> expected = {
        "address,kind,state,stored,shown", shown("A1", c.cycle), shown("B1", c.cycle),
        shown("C1", 10 * c.cycle), "D1,integer,plain,1,       1"};
    EXPECT_EQ(cells, expected) << c.settings << c.keys;
  }
}

// A state that names a cell without a formula as the start of the always-computed part does not
// belong to its formulas: the program is refused as any other that does not hold together.
TEST_F(CircularRun, AnAlwaysComputedCellWithoutAFormulaIsRefused) {
  const std::string e7 =
      "raw state " + std::to_string(program::state_offset::kAlwaysComputeColumn) + " 05 00 07 00\n";
  CellsAfter(kCycle + e7, "", 1);
  std::vector<std::string> screen = ReadLines(scratch / "screen.txt");
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(screen[0].starts_with("Found Improper Version of C:\\")) << screen[0];
  EXPECT_TRUE(screen[0].ends_with("\\CYCLE.OVR")) << screen[0];
}

}  // namespace
}  // namespace sheetrun::e2e
