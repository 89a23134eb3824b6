// Many users of one application in one shared directory, each saving a data file of their own at
// the same moment: every file holds its own user's data and every run ends without a message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

std::string DataName(int run) {
  char name[16];
  std::snprintf(name, sizeof name, "RUN%02d", run);
  return name;
}

// The value of B1 as stored, from the cells file (address,kind,state,stored,shown).
std::string StoredB1(const std::filesystem::path& cells) {
  for (const std::string& line : ReadLines(cells)) {
    if (!line.starts_with("B1,")) continue;
    size_t stored = line.find(',', line.find(',', 3) + 1) + 1;
    return line.substr(stored, line.find(',', stored) - stored);
  }
  return "missing";
}

TEST(SharedDirectory, RunsSavingTheirOwnDataFilesAtOnceNeverCrossOver) {
  constexpr int kRuns = 20;
  constexpr int kRounds = 3;
  ScratchDirectory scratch;
  { std::ofstream(scratch / "form.src") << "A1: 'Form\ninput B1\n"; }
  ProgramRun made = RunProgram(SHEETMK_BINARY, {"form.src", "-o", "form.ovr"}, scratch.Path());
  ASSERT_EQ(made.exit_code, 0) << made.error_output;
  for (int round = 1; round <= kRounds; ++round) {
    std::vector<pid_t> runs;
    for (int run = 0; run < kRuns; ++run) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // From the second round on the file is there: Replace.
        std::string keys =
            "{RIGHT}" + std::to_string(run * 100 + round) + "~/FS~" + (round > 1 ? "R" : "");
        ProgramRun saved = RunProgram(SHEETRUN_BINARY,
                                      {"--headless", "--keys", keys, "--screen-out",
                                       DataName(run) + ".screen", "FORM", DataName(run)},
                                      scratch.Path());
        _exit(saved.exit_code == 0 && saved.error_output.empty() ? 0 : 1);
      }
      runs.push_back(child);
    }
    for (pid_t child : runs) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int run = 0; run < kRuns; ++run) {
      // The screen's first line is the control panel: after the save it names no error.
      std::vector<std::string> screen = ReadLines(scratch / (DataName(run) + ".screen"));
      ASSERT_FALSE(screen.empty());
      EXPECT_EQ(screen[1].find_first_not_of(' '), std::string::npos)
          << "run " << run << ": " << screen[1];
      ProgramRun read = RunProgram(
          SHEETRUN_BINARY, {"--headless", "--cells-out", "cells.csv", "FORM", DataName(run)},
          scratch.Path());
      ASSERT_EQ(read.exit_code, 0) << read.error_output;
      EXPECT_EQ(StoredB1(scratch / "cells.csv"), std::to_string(run * 100 + round))
          << "run " << run << " round " << round;
    }
  }
}

}  // namespace
}  // namespace sheetrun::e2e
