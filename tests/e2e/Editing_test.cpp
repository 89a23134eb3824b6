// Whole runs of the editing commands as a user reaches them: Worksheet Insert and Delete on the
// demo's form, where every total must still add up, and the Range, Copy and Move commands on a
// small application, through the menus and prompts with typed keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

using Session = HeadlessSession;

class EditingRun : public ApplicationRunTest {};

std::filesystem::path DemoProgram() {
  return std::filesystem::path(SHEETRUN_BINARY).parent_path() / "examples" / "DEMO.OVR";
}

TEST_F(EditingRun, ARowInsertedIntoTheDemoFormKeepsEveryTotal) {
  if (!std::filesystem::exists(DemoProgram())) GTEST_SKIP() << "the demo is not built";
  std::filesystem::copy_file(DemoProgram(), scratch / "DEMO.OVR");
  // The amounts, then a row inserted between Food and Transport and 100 typed into it, then
  // Rent's row deleted.
  const std::string amounts = "{DOWN 3}{RIGHT}2500~{DOWN}300~{DOWN 4}900~{DOWN}450~";
  Session s = Run("DEMO", amounts + "{DOWN}/WIR~100~");
  EXPECT_EQ(s.screen[14], "11                        $100.00") << "the new row is an input row";
  EXPECT_EQ(s.screen[17], "14  Total expenses      $1,450.00");
  EXPECT_EQ(s.screen[19], "16  Balance             $1,350.00");
  EXPECT_EQ(s.screen[12], "9     Rent                $900.00        62%");
  EXPECT_EQ(Cell(s, "B14"), "integer,plain,1450,\"  $1,450.00\"");

  s = Run("DEMO", amounts + "{DOWN}/WIR~100~{UP 2}/WDR~");
  EXPECT_EQ(s.screen[12], "9     Food                $450.00        82%");
  EXPECT_EQ(s.screen[16], "13  Total expenses        $550.00");
  EXPECT_EQ(s.screen[18], "15  Balance             $2,250.00");
  EXPECT_EQ(s.screen[19], "16  Savings rate             80.4%");
}

TEST_F(EditingRun, RangesNamesAndFormulasFollowInsertedAndDeletedRows) {
  Make("ROWS",
       "A1: 1\nA2: 2\nA3: 3\nA4: 4\nA5: 5\n"
       "B1: @SUM(A1..A5)\nC1: +A5*10\nD1: @SUM(PART)\n"
       "name PART A2..A4\n");
  // Two rows inserted at row 3: the sums grow over them; 7 typed into the new A3.
  Session s = Run("ROWS", "{DOWN 2}/WIR.{DOWN}~7~");
  EXPECT_EQ(Cell(s, "B1"), "integer,plain,22,      22");
  EXPECT_EQ(Cell(s, "C1"), "integer,plain,50,      50");
  EXPECT_EQ(Cell(s, "D1"), "integer,plain,16,      16") << "the name grew over the rows";
  EXPECT_EQ(Cell(s, "A7"), "integer,plain,5,       5");
  // Rows 2 to 4 deleted: the name went with them, and its formula gives ERR.
  s = Run("ROWS", "{DOWN}/WDR.{DOWN 2}~");
  EXPECT_EQ(Cell(s, "B1"), "integer,plain,6,       6") << "A1 and A5 are left";
  EXPECT_EQ(Cell(s, "C1"), "integer,plain,50,      50") << "A5 is now A2";
  EXPECT_EQ(Cell(s, "A2"), "integer,plain,5,       5");
  EXPECT_TRUE(Cell(s, "D1").starts_with("integer,ERR")) << Cell(s, "D1");
}

// Saved parameters carry the rows as they are: the next start finds the formulas with their cells.
TEST_F(EditingRun, RowsMovedAndSavedWithTheParametersLoadAgain) {
  Make("SAVED", "set save-parameters = on\nA1: 1\nA2: 2\nB5: +A1+A2\nC7: @SUM(A1..A2)\n");
  Session s = Run("SAVED", "/WIR~/FSDATA~");
  EXPECT_EQ(Cell(s, "B6"), "integer,plain,3,       3");
  s = Run("SAVED", "{DOWN}7~");
  EXPECT_EQ(s.screen[0].find("Improper"), std::string::npos) << s.screen[0];
  EXPECT_EQ(Cell(s, "B6"), "integer,plain,9,       9") << "A2 is 7 now, A3 still 2";
  EXPECT_EQ(Cell(s, "C8"), "integer,plain,9,       9");
  EXPECT_EQ(Cell(s, "B5"), "<none>");
}

TEST_F(EditingRun, TheBoundaryRowAndTheLastRowRefuse) {
  Make("BOUND", "set insert-boundary-row = 4\nset last-row = 100\nA1: 1\n");
  Session s = Run("BOUND", "{DOWN 3}/WIR~");
  EXPECT_EQ(s.screen[0].substr(0, 35), "May Insert/Delete only below row 4");
  s = Run("BOUND", "{DOWN 4}/WIR~{DOWN 10}7~");
  EXPECT_EQ(Cell(s, "A15"), "integer,plain,7,       7") << "row 5 can be inserted";
}

TEST_F(EditingRun, CopyMoveFormatAndEraseThroughTheirPrompts) {
  Make("EDIT", "A1: 10\nA2: 20\nA3: +A1+A2\nB1: 'label\n");
  struct Case {
    const char* keys;
    std::vector<std::pair<std::string, std::string>> cells;
  };
  const Case cases[] = {
      {"/CA1..A3~C1~", {{"C3", "integer,plain,30,      30"}, {"C1", "integer,plain,10,      10"}}},
      {"/MA1..B1~D5~",
       {{"D5", "integer,plain,10,      10"},
        {"E5", "fixed-label,plain,label,label"},
        {"A1", "number,blank,,"},
        {"B1", "label,blank,,"}}},
      {"/RTA1..B1~D1~",
       {{"D1", "integer,plain,10,      10"}, {"D2", "fixed-label,plain,label,label"}}},
      {"/RFC0~A1..A3~", {{"A1", "integer,plain,10,     $10"}, {"A3", "integer,plain,30,     $30"}}},
      {"/RFF2~A1~/RFOPA1~", {{"A1", "integer,plain,10,  +10.00"}}},
      {"/REA1..B1~", {{"A1", "number,blank,,"}, {"A3", "integer,plain,20,      20"}}},
      {"/RSB1~ab~LRxy~A", {{"B1", "label,plain,lxyel,lxyel"}}},
      {"/RLRB1~", {{"B1", "fixed-label,plain,label,   label"}}},
  };
  for (const Case& c : cases) {
    Session s = Run("EDIT", c.keys);
    for (const auto& [address, line] : c.cells) EXPECT_EQ(Cell(s, address), line) << c.keys;
  }
}

}  // namespace
}  // namespace sheetrun::e2e
