// Formulas that take their values from other data files: read when the program starts, again on
// File Admin Link-Refresh, and listed by File List Linked.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

constexpr const char* kPricesSource = R"(A1: 'Prices
input B1..B2
name TOTAL B2
)";

// B7 links the shop's own data file, so that one run can change a linked file and refresh.
constexpr const char* kShopSource = R"(A1: 'Shop
B1: +<<PRICES>>B1
B2: +<<prices.qsf>>TOTAL
B3: +B1*2+B2
B4: +<<MISSING>>A1
B5: +<<PRICES>>C9
B6: +<<PRICES>>NOSUCH
B7: +<<SHOP>>C1
B8: +B7+1
input C1
typeover B1
)";

class FileLinkRun : public ::testing::Test {
 protected:
  void SetUp() override {
    { std::ofstream(scratch / "prices.src") << kPricesSource; }
    { std::ofstream(scratch / "shop.src") << kShopSource; }
    for (const char* name : {"prices", "shop"}) {
      ProgramRun made =
          RunProgram(SHEETMK_BINARY, {std::string(name) + ".src", "-o", std::string(name) + ".ovr"},
                     scratch.Path());
      ASSERT_EQ(made.exit_code, 0) << made.error_output;
    }
    ProgramRun priced =
        RunProgram(SHEETRUN_BINARY, {"--headless", "--keys", "{RIGHT}5~{DOWN}7.5~/FS~", "PRICES"},
                   scratch.Path());
    ASSERT_EQ(priced.exit_code, 0) << priced.error_output;
  }

  // The cells of a run of the shop, by address: "kind,state,value".
  std::vector<std::string> Shop(const std::string& keys) {
    ProgramRun run = RunProgram(SHEETRUN_BINARY,
                                {"--headless", "--keys", keys, "--screen-out", "screen.txt",
                                 "--cells-out", "cells.csv", "SHOP"},
                                scratch.Path());
    EXPECT_EQ(run.exit_code, 0) << run.error_output;
    screen = ReadLines(scratch / "screen.txt");
    return ReadLines(scratch / "cells.csv");
  }
  static std::string Cell(const std::vector<std::string>& cells, const std::string& address) {
    for (const std::string& line : cells) {
      if (!line.starts_with(address + ",")) continue;
      std::string rest = line.substr(address.size() + 1);
      // kind,state,value,display: the display is left out.
      return rest.substr(0, rest.rfind(','));
    }
    return "missing";
  }

  ScratchDirectory scratch;
  std::vector<std::string> screen;
};

TEST_F(FileLinkRun, LinkedValuesAreReadAtStartAndAgainOnLinkRefresh) {
  std::vector<std::string> cells = Shop("");
  EXPECT_EQ(Cell(cells, "B1"), "number,plain,5");
  EXPECT_EQ(Cell(cells, "B2"), "number,plain,7.5");
  EXPECT_EQ(Cell(cells, "B3"), "number,plain,17.5");
  EXPECT_EQ(Cell(cells, "B4"), "number,ERR,");      // the file is not there
  EXPECT_EQ(Cell(cells, "B5"), "integer,plain,0");  // the file has no such cell
  EXPECT_EQ(Cell(cells, "B6"), "number,ERR,");      // nor such a name
  EXPECT_EQ(Cell(cells, "B7"), "number,ERR,");      // no data file of its own yet

  // Saving the shop's data file and refreshing brings its value into B7, and B8 follows.
  cells = Shop("{GOTO}C1~42~/FS~/FAL");
  EXPECT_EQ(Cell(cells, "B7"), "number,plain,42");
  EXPECT_EQ(Cell(cells, "B8"), "number,plain,43");

  // A value typed over a linked cell stays over it when the links are read again.
  cells = Shop("{GOTO}B1~9~/FAL");
  EXPECT_EQ(Cell(cells, "B1"), "integer,plain,9");
  EXPECT_EQ(Cell(cells, "B3"), "number,plain,25.5");
}

TEST_F(FileLinkRun, FileListLinkedShowsEachLinkedFileOnce) {
  Shop("/FLL");
  ASSERT_GE(screen.size(), 3u);
  EXPECT_EQ(screen[2].find("MISSING.QSF"), screen[2].find_first_not_of(' ')) << screen[2];
  for (const char* name : {"PRICES.QSF", "SHOP.QSF"}) {
    const size_t at = screen[2].find(name);
    EXPECT_NE(at, std::string::npos) << screen[2];
    EXPECT_EQ(screen[2].find(name, at + 1), std::string::npos) << screen[2];
  }
}

}  // namespace
}  // namespace sheetrun::e2e
