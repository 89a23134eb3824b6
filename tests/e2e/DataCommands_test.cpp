// The data commands as a user reaches them: an application made by sheetmk, keys from a script,
// the screen and the cells read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"
#include "maker/Maker.h"

namespace sheetrun::e2e {
namespace {

class DataCommandsRun : public ::testing::Test {
 protected:
  using Session = HeadlessSession;

  void Make(const std::string& source) {
    ProgramRun made = MakeApplication(scratch.Path(), "DATA", source);
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
  }
  Session Run(const std::string& keys, const std::vector<std::string>& sets = {}) {
    std::vector<std::string> options;
    for (const std::string& set : sets) options.insert(options.end(), {"--set", set});
    Session s = RunHeadless(scratch.Path(), "DATA", keys, options);
    EXPECT_EQ(s.run.exit_code, 0) << s.run.error_output;
    s.screen.resize(50);
    return s;
  }

  ScratchDirectory scratch;
};

TEST_F(DataCommandsRun, FillThenSortByTheKeyPointedAt) {
  Make("A1: 'Name\nB1: 'Amount\n");
  Session s = Run("/DFB2..B6~10~5~30~");
  EXPECT_EQ(s.screen[5], "2                  10");
  EXPECT_EQ(s.screen[9], "6                  30");
  // Sort: Data-Range, Primary-Key pointed one column right of where the pointer is put, D, Go.
  s = Run("/DFB2..B6~10~5~30~/DSDA2..B6~P{RIGHT}~D~G");
  EXPECT_TRUE(HasLine(s.cells, "B2,number,plain,30,      30"));
  EXPECT_TRUE(HasLine(s.cells, "B6,number,plain,10,      10"));
  EXPECT_TRUE(HasLine(s.cells, "A6,fixed-label,plain,,")) << "a missing cell made an empty label";
  // The question of the order offers the key's order.
  s = Run("/DFB2..B6~10~5~30~/DSDA2..B6~P{RIGHT}~D~P~");
  EXPECT_EQ(s.screen[1], "Descending or Ascending (D or A)?");
  EXPECT_EQ(s.screen[2], "D");
}

TEST_F(DataCommandsRun, ATableIsFilledWhenItIsDefinedAndAgainByF8) {
  Make("input A1\ninput B3..B5\nC2: +A1*2\nD2: +A1+100\n");
  const std::vector<std::string> values = {"A1=7", "B3=1", "B4=2", "B5=3"};
  Session s = Run("/DT1B2..D5~A1~", values);
  EXPECT_EQ(s.screen[5], "2                           14      107");
  EXPECT_EQ(s.screen[7], "4                   2        4      102");
  EXPECT_EQ(s.screen[8], "5                   3        6      103");
  // A new input value, then F8 with the pointer anywhere: the single table.
  s = Run("/DT1B2..D5~A1~{DOWN 2}{RIGHT}5~{F8}", values);
  EXPECT_EQ(s.screen[6], "3                   5       10      105");
  EXPECT_TRUE(HasLine(s.cells, "A1,integer,plain,7,       7"));
  // F8 before any table.
  s = Run("{F8}", values);
  EXPECT_EQ(s.screen[0], "Cell Pointer is not in a Data Table");
}

TEST_F(DataCommandsRun, QueryFindHighlightsEachMatchAndExtractCopiesThem) {
  Make(
      "A1: 'NAME\nB1: 'CITY\nA2: 'Smith\nB2: 'Paris\nA3: 'Jones\nB3: 'Rome\n"
      "A4: 'Brown\nB4: 'Paris\nD1: 'CITY\nD2: 'Paris\nF1: 'name\n");
  Session s = Run("/DQIA1..B4~CD1..D2~F{DOWN}");
  EXPECT_EQ(s.screen[0], "A4:  (F) 'Brown");
  EXPECT_EQ(s.screen[24].substr(76), "FIND");
  // The record's row is highlighted across the input range (screen columns 5 to 22), and the
  // rows of the other records are not.
  const std::string found = s.screen[25 + 7].substr(8, 36), other = s.screen[25 + 6].substr(8, 36);
  for (size_t i = 2; i < found.size(); i += 2) EXPECT_EQ(found.substr(i, 2), found.substr(0, 2));
  EXPECT_NE(found.substr(0, 2), other.substr(0, 2));
  s = Run("/DQIA1..B4~CD1..D2~OF1~EQ");
  EXPECT_TRUE(HasLine(s.cells, "F2,label,plain,Smith,Smith"));
  EXPECT_TRUE(HasLine(s.cells, "F3,label,plain,Brown,Brown"));
  EXPECT_FALSE(HasLine(s.cells, "F4,label,plain,Jones,Jones"));
  // F7 repeats Find from READY; without a query it beeps and nothing changes.
  s = Run("/DQIA1..B4~CD1..D2~F{ESC}Q{F7}");
  EXPECT_EQ(s.screen[0], "A2:  (F) 'Smith");
  EXPECT_EQ(s.screen[24].substr(76), "FIND");
}

TEST_F(DataCommandsRun, RegressionAndMatrixWriteTheirResultsIntoTheWorksheet) {
  Make("input A1..B5\n");
  const std::vector<std::string> values = {"A1=1", "A2=2", "A3=3", "A4=4", "A5=5",
                                           "B1=2", "B2=4", "B3=5", "B4=4", "B5=5"};
  Session s = Run("/DRXA1..A5~YB1..B5~OD1~G", values);
  EXPECT_EQ(s.screen[4], "1          1        2                   Regression Output:");
  EXPECT_TRUE(HasLine(s.cells, "G2,number,plain,2.2,     2.2"));
  EXPECT_TRUE(HasLine(s.cells, "F8,number,plain,0.6,     0.6"));
  EXPECT_TRUE(HasLine(s.cells, "G4,number,plain,0.6,     0.6"));
  s = Run("/DMMA1..B2~D1..D2~F10~", {"A1=1", "A2=3", "B1=2", "B2=4", "D1=5", "D2=6"});
  EXPECT_TRUE(HasLine(s.cells, "F10,number,plain,17,      17"));
  EXPECT_TRUE(HasLine(s.cells, "F11,number,plain,39,      39"));
  s = Run("/DMMA1..B2~A1..B1~F10~", {"A1=1", "A2=3", "B1=2", "B2=4"});
  EXPECT_EQ(s.screen[0], "Matrices incompatible for multiply");
}

TEST_F(DataCommandsRun, TheRememberedSettingsAreOfferedAgainAndSavedWithTheParameters) {
  Make("set save-parameters = on\ndata sort-range A2..C9\ninput B2\n");
  // The shipped range is offered at the prompt.
  Session s = Run("/DSD");
  EXPECT_EQ(s.screen[1], "Enter Data Sort Range: A2..C9");
  // A range chosen now goes into the program file with the next save.
  Run("/DSDA3..D20~Q/DDA1..A5~B1..B3~/FS~");
  std::ostringstream listing, errors;
  ASSERT_EQ(maker::MakerMain({"--list", (scratch / "DATA.OVR").string()}, "", listing, errors), 0)
      << errors.str();
  EXPECT_NE(listing.str().find("data sort-range A3..D20\n"), std::string::npos) << listing.str();
  EXPECT_NE(listing.str().find("data distribution-values A1..A5\n"), std::string::npos);
  EXPECT_NE(listing.str().find("data distribution-bins B1..B3\n"), std::string::npos);
  // And the next start offers them.
  s = Run("/DSD");
  EXPECT_EQ(s.screen[1], "Enter Data Sort Range: A3..D20");
}

}  // namespace
}  // namespace sheetrun::e2e
