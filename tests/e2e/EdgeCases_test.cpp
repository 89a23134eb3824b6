// Whole runs at the edges of the design: breaks among typed keys, edits that change nothing, the
// maker's formats and defaults, manual recalculation at the start, and the kinds of file lists.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

using Session = HeadlessSession;

class EdgeCaseRun : public ApplicationRunTest {
 protected:
  static std::string Mode(const Session& s) { return s.screen[24].substr(75); }
};

TEST_F(EdgeCaseRun, ARefusedBreakIsTheBellAndLosesNoTypedKey) {
  Make("NOBREAK", "set break-off = yes\ninput A1..D5\n");
  struct Case {
    const char* keys;
    const char* b1;  // the cells-out line of B1
    const char* mode;
  };
  const Case cases[] = {
      // After a pointer move, in the middle of an entry.
      {"{RIGHT}abc{BREAK}d~", "label,plain,abcd,abcd", "READY"},
      {"{RIGHT}abc{CTRL+BREAK}d~", "label,plain,abcd,abcd", "READY"},
      {"{RIGHT}{RIGHT}{LEFT}ab{BREAK}{BREAK}c~", "label,plain,abc,abc", "READY"},
      // A menu stays open.
      {"{RIGHT}/W{CTRL+BREAK}", "number,blank,,", " MENU"},
  };
  for (const Case& c : cases) {
    Session s = Run("NOBREAK", c.keys);
    EXPECT_EQ(Cell(s, "B1"), c.b1) << c.keys;
    EXPECT_EQ(Mode(s), c.mode) << c.keys;
  }
}

TEST_F(EdgeCaseRun, AScriptedCtrlBreakActsAsTheKeyInItsPlace) {
  Make("BREAKS", "input A1..D5\n");
  struct Case {
    const char* keys;
    const char* b1;
    const char* panel;  // the second line of the screen
  };
  const Case cases[] = {
      // It cancels the entry it comes in, and the keys after it are typed.
      {"{RIGHT}abc{CTRL+BREAK}d~", "label,plain,d,d", ""},
      {"{RIGHT}abc{BREAK}d~", "label,plain,d,d", ""},
      // It ends a menu, and the keys after it come in READY.
      {"{RIGHT}/W{CTRL+BREAK}", "number,blank,,", ""},
      {"{RIGHT}/W{CTRL+BREAK}x~", "label,plain,x,x", ""},
      // Before it comes, the keys typed ahead of it are all read.
      {"{RIGHT}/W{DOWN}{CTRL+BREAK}", "number,blank,,", ""},
  };
  for (const Case& c : cases) {
    Session s = Run("BREAKS", c.keys);
    EXPECT_EQ(Cell(s, "B1"), c.b1) << c.keys;
    EXPECT_EQ(s.screen[1], c.panel) << c.keys;
    EXPECT_EQ(Mode(s), "READY") << c.keys;
  }
  // A pause lasts on the wall clock too.
  const auto before = std::chrono::steady_clock::now();
  Run("BREAKS", "{PAUSE 400}");
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(400));
}

TEST_F(EdgeCaseRun, EditingANumberWithoutTypingKeepsItExactly) {
  struct Case {
    const char* typed;
    const char* edit_text;
  };
  const Case cases[] = {
      {"123456789012", "123456789012"},
      {"1/3", "0.3333333333333333"},
      {"0.1+0.2", "0.30000000000000004"},
      {"-2.5E-7", "-2.5E-07"},
      {"1E+300", "1E+300"},
  };
  // Each B cell tells whether its A cell still holds exactly the number typed.
  std::string source = "input A1..A5\n";
  std::string keys;
  for (int i = 0; i < 5; ++i) {
    const std::string row = std::to_string(i + 1);
    source += "B" + row + ": @IF(A" + row + "=(" + cases[i].typed + "),1,0)\n";
    keys += "{GOTO}A" + row + "~" + cases[i].typed + "~{EDIT}~";
  }
  Make("EXACT", source);
  Session s = Run("EXACT", keys);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Cell(s, "B" + std::to_string(i + 1)), "integer,plain,1,       1") << cases[i].typed;
    Session shown = Run("EXACT", std::string(cases[i].typed) + "~{EDIT}");
    EXPECT_EQ(shown.screen[1], cases[i].edit_text) << cases[i].typed;
  }
}

TEST_F(EdgeCaseRun, TheMakersFormatAdditionsShowAndZerosAreShownByDefault) {
  Make("FORMATS",
       "A1: 0\nformat A1 blank\nA2: 5\nformat A2 plus\nA3: -5\nformat A3 accounting\n"
       "A4: 0\nA5: +A1+A4\nA6: 2.5\nformat A6 F2 plus\n");
  Session s = Run("FORMATS", "");
  struct Case {
    const char* address;
    const char* line;
  };
  const Case cases[] = {
      {"A1", "integer,plain,0,"},           // blank: the zero is not shown
      {"A2", "integer,plain,5,      +5"},   // plus
      {"A3", "integer,plain,-5,     5CR"},  // accounting
      {"A4", "integer,plain,0,       0"},   // no format: zeros are shown
      {"A5", "integer,plain,0,       0"},   // totals as well
      {"A6", "number,plain,2.5,   +2.50"},  // an addition after a main format adds to it
  };
  for (const Case& c : cases) EXPECT_EQ(Cell(s, c.address), c.line) << c.address;
}

TEST_F(EdgeCaseRun, ManualRecalculationShowsCalcWhileTheFormulasAreNotComputed) {
  struct Case {
    const char* source;
    const char* keys;
    bool calc;
    const char* a3;
  };
  const Case cases[] = {
      {"set recalculation = manual\ninput A1..A2\nA3: 1/A2\n", "", true, "number,plain,0,       0"},
      {"set recalculation = manual\ninput A1..A2\nA3: 1/A2\n", "{CALC}", false,
       "number,ERR,,    @ERR"},
      {"input A1..A2\nA3: 1/A2\n", "", false, "number,ERR,,    @ERR"},
      {"set recalculation = manual\ninput A1..A2\nA3: 'no formulas\n", "", false,
       "fixed-label,plain,no formulas,no formulas"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string program = "CALC" + std::to_string(++n);
    Make(program, c.source);
    Session s = Run(program, c.keys);
    EXPECT_EQ(s.screen[24].substr(35, 4) == "CALC", c.calc) << c.source << c.keys;
    EXPECT_EQ(Cell(s, "A3"), c.a3) << c.source << c.keys;
  }
}

TEST_F(EdgeCaseRun, FileListAndFileEraseListTheSameWorksheetFiles) {
  for (const char* name : {"alpha.qsf", "beta.wk1", "gamma.prn"}) std::ofstream(scratch / name);
  Make("OWN", "input A1\n");
  Make("WK1", "set data-extension = \".WK1\"\ninput A1\n");
  struct Case {
    const char* program;
    const char* keys;
    const char* first_name;
  };
  const Case cases[] = {
      {"OWN", "/FLW", "ALPHA.QSF"},
      {"OWN", "/FEW", "ALPHA.QSF"},
      {"WK1", "/FLW", "BETA.WK1"},
      {"WK1", "/FEW", "BETA.WK1"},
  };
  for (const Case& c : cases) {
    Session s = Run(c.program, c.keys);
    EXPECT_EQ(s.screen[2], c.first_name) << c.program << " " << c.keys;
  }
}

}  // namespace
}  // namespace sheetrun::e2e
