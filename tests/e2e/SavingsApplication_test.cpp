// The example application run by its macros, as the build makes it: the start-up macro shows the
// book's menu, asks for entries, plans ten years in a loop, writes the book to a text file and
// reads it back, and saves the book, which the next start finds again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

std::filesystem::path SavingsProgram() {
  return std::filesystem::path(SHEETRUN_BINARY).parent_path() / "examples" / "SAVINGS.OVR";
}

class SavingsApplication : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(SavingsProgram())) GTEST_SKIP() << "the example is not built";
    std::filesystem::copy_file(SavingsProgram(), scratch / "SAVINGS.OVR");
  }
  // The screen's rows and the cells' lines after a run with the keys.
  ProgramRun Run(const std::string& keys) {
    ProgramRun run = RunProgram(SHEETRUN_BINARY,
                                {"--headless", "--keys", keys, "--screen-out", "screen.txt",
                                 "--cells-out", "cells.csv", "SAVINGS"},
                                scratch.Path());
    screen = ReadLines(scratch / "screen.txt");
    screen.resize(std::max<size_t>(screen.size(), 25));
    cells = ReadLines(scratch / "cells.csv");
    return run;
  }
  std::string Cell(const std::string& address) const {
    for (const std::string& line : cells)
      if (line.starts_with(address + ",")) return line.substr(address.size() + 1);
    return "<none>";
  }
  // The value as stored: the third field of the cell's line.
  std::string Stored(const std::string& address) const {
    const std::string line = Cell(address);
    size_t at = 0;
    for (int field = 0; field < 2 && at != std::string::npos; ++field) at = line.find(',', at) + 1;
    const size_t end = line.find(',', at);
    return at == 0 ? line : line.substr(at, end == std::string::npos ? end : end - at);
  }
  std::string StatusLine() const {
    const std::string& line = screen[24];
    return line.substr(0, line.find_last_not_of(' ', 60) + 1);
  }

  ScratchDirectory scratch;
  std::vector<std::string> screen;
  std::vector<std::string> cells;
};

TEST_F(SavingsApplication, TheMenuAddsPlansWritesReadsAndSaves) {
  // Add twice (a withdrawal, then pay), plan at 3%, write, read back, save.
  ProgramRun run = Run("~Rent~-200~~Pay~1500~p3~wrs");
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(screen[0], "Savings book: choose with the arrow keys and Enter");
  EXPECT_EQ(screen[1], "Add Plan Write Read Save Leave");
  EXPECT_EQ(StatusLine(), "Saved.");
  EXPECT_TRUE(screen[24].ends_with("BOOK")) << screen[24];
  EXPECT_EQ(Stored("B3"), "2");
  EXPECT_EQ(Cell("B4"), "integer,plain,1300,\"  $1,300.00\"");
  EXPECT_EQ(Cell("A6"), "label,plain,Rent,Rent");
  EXPECT_EQ(Stored("B7"), "1500");
  // Ten years at 3%: 1300 * 1.03^10.
  EXPECT_EQ(Stored("D15"), "10");
  EXPECT_EQ(Stored("E15").substr(0, 7), "1747.09") << Cell("E15");
  EXPECT_EQ(ReadText(scratch / "savings.txt"), "Rent;-200.00\r\nPay;1500.00\r\n");
  EXPECT_EQ(Stored("A45"), "2");  // the lines read back
  EXPECT_TRUE(std::filesystem::exists(scratch / "savings.qsf"));

  // The next start has the book; reading says what the file holds; a second save replaces.
  run = Run("rs");
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(Cell("A7"), "label,plain,Pay,Pay");
  EXPECT_EQ(StatusLine(), "Saved.");
}

TEST_F(SavingsApplication, ItRefusesWhatIsNoNumberAndReadsNoFileThatIsNotThere) {
  ProgramRun run = Run("r");
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(StatusLine(), "There is no SAVINGS.TXT yet.");
  Run("~Rent~lots~");
  EXPECT_EQ(StatusLine(), "That was not a number.");
  EXPECT_EQ(Stored("A6"), "");
}

TEST_F(SavingsApplication, LeaveEndsTheProgram) {
  ProgramRun run = Run("lY");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
}

}  // namespace
}  // namespace sheetrun::e2e
