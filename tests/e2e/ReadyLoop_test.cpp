// Whole sessions without a terminal: an application made by sheetmk, keys typed from a script,
// the screen and the cells as the run left them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

// A small loan form: two inputs, a formula over them, a protected label.
constexpr const char* kLoanSource = R"(set confirm-quit = yes
width A 14
A1: 'Loan
A3: 'Amount
A4: 'Years
A6: 'Yearly
input B3..B4 underline
format B3 ,0
B6: @IF(B4=0,0,B3/B4)
format B6 F2
)";

using Session = HeadlessSession;

class ReadyLoopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramRun made = MakeApplication(scratch.Path(), "LOAN", kLoanSource);
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
  }

  Session Run(const std::string& keys) { return RunHeadless(scratch.Path(), "LOAN", keys); }

  ScratchDirectory scratch;
};

TEST_F(ReadyLoopRun, TypedValuesAreComputedAndShownAsTheScreenSays) {
  Session s = Run("{DOWN 2}{RIGHT}12000~{DOWN}4~{DOWN 2}");
  ASSERT_EQ(s.run.exit_code, 0) << s.run.error_output;
  ASSERT_EQ(s.screen.size(), 50u);
  const std::vector<std::string> expected = {
      "B6:  F (V) 3000",
      "",
      "",
      "          A           B        C        D        E        F        G",
      "1   Loan",
      "2",
      "3   Amount          12,000",
      "4   Years                4",
      "5",
      "6   Yearly         3000.00",
      "7",
  };
  for (size_t row = 0; row < expected.size(); ++row) EXPECT_EQ(s.screen[row], expected[row]) << row;
  EXPECT_EQ(s.screen[24].substr(75), "READY");
  EXPECT_TRUE(HasLine(s.cells, "B3,integer,plain,12000,\"  12,000\""));
  EXPECT_TRUE(HasLine(s.cells, "B6,number,plain,3000, 3000.00"));
}

TEST_F(ReadyLoopRun, QuitEndsTheRunAndTheKeysAfterItAreNeverRead) {
  // Unchanged: one question.
  Session s = Run("/QY{RIGHT}{DOWN 2}77~");
  EXPECT_EQ(s.run.exit_code, 0);
  EXPECT_TRUE(HasLine(s.cells, "B3,number,blank,,________"));
  // Changed: the second question, answered No, leaves the run going.
  s = Run("{RIGHT}{DOWN 2}5~/QYN{DOWN}6~");
  EXPECT_TRUE(HasLine(s.cells, "B4,integer,plain,6,       6"));
  // Answered Yes, the run ends there.
  s = Run("{RIGHT}{DOWN 2}5~/QYY{DOWN}6~");
  EXPECT_TRUE(HasLine(s.cells, "B3,integer,plain,5,       5"));
  EXPECT_TRUE(HasLine(s.cells, "B4,number,blank,,________"));
}

TEST_F(ReadyLoopRun, AFirstRunStartsEmptyAndFileSaveMakesTheDataFile) {
  Session s = Run("{DOWN 2}{RIGHT}900~/FS~");
  EXPECT_EQ(s.screen[1], "");  // saved, back in READY
  ASSERT_TRUE(std::filesystem::exists(scratch / "loan.qsf"));
  s = Run("");
  EXPECT_TRUE(HasLine(s.cells, "B3,number,plain,900,     900"));
  // Saving again asks before the file is replaced; Cancel leaves it and shows the File menu.
  s = Run("{DOWN 2}{RIGHT}1~/FS~C");
  EXPECT_EQ(s.screen[1].substr(0, 12), "/F: Get Save");
  s = Run("{DOWN 3}{RIGHT}3~/FS~R");
  s = Run("");
  EXPECT_TRUE(HasLine(s.cells, "B3,number,plain,900,     900"));
  EXPECT_TRUE(HasLine(s.cells, "B4,number,plain,3,       3"));
  // A typed link takes a value out of another data file (the extension is the data files').
  s = Run("{DOWN 3}{RIGHT}+<<loan>>B3~");
  EXPECT_TRUE(HasLine(s.cells, "B4,number,plain,900,     900"));
  s = Run("{DOWN 3}{RIGHT}+<<nothere>>B3~");
  EXPECT_TRUE(HasLine(s.cells, "B4,number,ERR,,    @ERR"));
  // File Get lists the data files; Enter takes the highlighted one.
  s = Run("/FG");
  EXPECT_EQ(s.screen[1], "Enter file name to Get");
  EXPECT_EQ(s.screen[2], "LOAN.QSF");
}

TEST_F(ReadyLoopRun, ParametersSavedWithTheWorksheetComeBackAtTheNextStart) {
  { std::ofstream(scratch / "par.src") << "set save-parameters = on\nA1: 'Settings\ninput B2\n"; }
  ASSERT_EQ(RunProgram(SHEETMK_BINARY, {"par.src", "-o", "PAR.OVR"}, scratch.Path()).exit_code, 0);
  auto run = [&](const std::string& keys) {
    ProgramRun r = RunProgram(SHEETRUN_BINARY,
                              {"--headless", "--keys", keys, "--screen-out", "screen.txt", "PAR"},
                              scratch.Path());
    EXPECT_EQ(r.exit_code, 0);
    return ReadLines(scratch / "screen.txt");
  };
  // File Mode All, global protection on, a value, File Save: "Saving parameters" needs no key.
  std::vector<std::string> screen = run("/FMA{ESC}{ESC}/WGPE{RIGHT}{DOWN}5~/FS~");
  EXPECT_EQ(screen.at(0), "B2: U (V) 5");
  screen = run("");
  EXPECT_EQ(screen.at(0), "A1: PR (F) 'Settings");
  EXPECT_EQ(screen.at(24).substr(10, 3), "ALL");
  EXPECT_EQ(screen.at(5), "2                   5");
  // The program file open for reading is not this run's to erase; Reservation Get (after a
  // Release, as start-up reserved the data file) holds it for update, and then it is.
  screen = run("/FEOPAR.OVR~Y");
  EXPECT_EQ(screen.at(0), "You have no reservation for this file");
  ASSERT_TRUE(std::filesystem::exists(scratch / "PAR.OVR"));
  screen = run("/FARRG{ESC}{ESC}{ESC}/FEOPAR.OVR~Y");
  EXPECT_EQ(screen.at(1), "");
  EXPECT_FALSE(std::filesystem::exists(scratch / "PAR.OVR"));
}

TEST_F(ReadyLoopRun, FileRetrRunsAnotherProgramInPlaceOfThisOne) {
  { std::ofstream(scratch / "two.src") << "A1: 'Second program\nB2: 6*7\n"; }
  ASSERT_EQ(RunProgram(SHEETMK_BINARY, {"two.src", "-o", "TWO.OVR"}, scratch.Path()).exit_code, 0);
  { std::ofstream(scratch / "junk.ovr") << "no program here"; }
  // The first program saves a data file under the second program's name.
  Session s = Run("{DOWN 2}{RIGHT}5~/FSTWO~");
  s = Run("/FRTWO~");
  EXPECT_EQ(s.screen[4], "1   Second program");
  EXPECT_TRUE(HasLine(s.cells, "B2,integer,plain,42,      42"));
  // The data file is the one of the new program's name, not the first program's LOAN.QSF.
  EXPECT_TRUE(HasLine(s.cells, "B3,number,plain,5,       5"));
  // A file that is no program, or none at all, leaves this program running.
  s = Run("/FRjunk~~{ESC}{ESC}");
  EXPECT_TRUE(s.screen[0].starts_with("A1:")) << s.screen[0];
  EXPECT_EQ(s.screen[4], "1   Loan") << s.screen[0] << "\n" << s.screen[1];
  s = Run("/FRnope~");
  EXPECT_TRUE(s.screen[0].starts_with("File not found: ")) << s.screen[0];
  EXPECT_TRUE(s.screen[0].ends_with("NOPE.OVR")) << s.screen[0];
}

TEST_F(ReadyLoopRun, FileEraseAsksAboutTheDataFileAndFileListOnlyLooks) {
  Run("{DOWN 2}{RIGHT}900~/FS~");
  ASSERT_TRUE(std::filesystem::exists(scratch / "loan.qsf"));
  // The first kind lists the program's own data files; the question names the full path.
  Session s = Run("/FEW~");
  EXPECT_TRUE(s.screen[1].starts_with("Delete ")) << s.screen[1];
  EXPECT_TRUE(s.screen[1].ends_with("\\LOAN.QSF Y to Confirm")) << s.screen[1];
  // A small y keeps the file and gives the File menu back.
  s = Run("/FEW~y");
  EXPECT_EQ(s.screen[1].substr(0, 12), "/F: Get Save");
  EXPECT_TRUE(std::filesystem::exists(scratch / "loan.qsf"));
  // File List shows the files and a name looked at leads back to READY, the file untouched.
  s = Run("/FLO");
  EXPECT_EQ(s.screen[1], "Directory of files to List");
  EXPECT_NE(s.screen[2].find("LOAN.QSF"), std::string::npos) << s.screen[2];
  s = Run("/FLO~");
  EXPECT_EQ(s.screen[1], "");
  EXPECT_EQ(s.screen[24].substr(75), "READY");
  EXPECT_TRUE(std::filesystem::exists(scratch / "loan.qsf"));
  s = Run("/FEW~Y");
  EXPECT_EQ(s.screen[1], "");
  EXPECT_FALSE(std::filesystem::exists(scratch / "loan.qsf"));
  // Without parameter saving the program file is closed after loading, and still not this
  // run's to erase.
  s = Run("/FEOLOAN.OVR~Y");
  EXPECT_EQ(s.screen[0], "You have no reservation for this file");
  EXPECT_TRUE(std::filesystem::exists(scratch / "LOAN.OVR"));
}

TEST_F(ReadyLoopRun, ATypedFormulaNamesARangeMadeByRangeName) {
  Session s = Run("{DOWN 2}{RIGHT}12~/RNCAMT~~{DOWN}+AMT*2~");
  EXPECT_TRUE(HasLine(s.cells, "B4,integer,plain,24,      24"));
  s = Run("{DOWN 2}{RIGHT}12~/RNCAMT~~{DOWN}+@SUM(amt)+1~");
  EXPECT_TRUE(HasLine(s.cells, "B4,integer,plain,13,      13"));
}

TEST_F(ReadyLoopRun, TheStatusLineShowsEndWhileEndWaitsForItsDirection) {
  Session s = Run("{END}");
  EXPECT_EQ(s.screen[24].substr(6, 4), "END ");
  s = Run("{END}{DOWN}");
  EXPECT_EQ(s.screen[24].substr(0, 75), std::string(75, ' '));
  EXPECT_EQ(s.screen[24].substr(75), "READY");
}

TEST_F(ReadyLoopRun, EscapeClimbsTheMenuTreeBackToReady) {
  Session s = Run("/W");
  EXPECT_EQ(s.screen[1].substr(0, 12), "/W: Global C") << s.screen[1];
  s = Run("/WG{ESC}");
  EXPECT_EQ(s.screen[1].substr(0, 12), "/W: Global C") << s.screen[1];
  s = Run("/WG{ESC}{ESC}{ESC}");
  EXPECT_EQ(s.screen[1], "");
  EXPECT_EQ(s.screen[24].substr(75), "READY");
}

TEST_F(ReadyLoopRun, EscapeInTheFileCommandsMenusClimbsOneLevel) {
  struct Case {
    const char* keys;
    const char* menu_line;  // the start of panel line 2 afterwards
  };
  const Case cases[] = {
      {"/FA{ESC}", "/F: Get Save"},       {"/FAR{ESC}", "/FA: Reservation"},
      {"/FAR{ESC}{ESC}", "/F: Get Save"}, {"/F#{ESC}", "/F: Get Save"},
      {"/F#S{ESC}{ESC}", "/F: Get Save"},  // the file name given up (the first Esc clears it)
  };
  for (const Case& c : cases) {
    Session s = Run(c.keys);
    EXPECT_TRUE(s.screen[1].starts_with(c.menu_line)) << c.keys << ": " << s.screen[1];
  }
}

TEST_F(ReadyLoopRun, XtractAndDifSavePointFromTheCellUnderThePointer) {
  struct Case {
    const char* keys;
    const char* prompt;
  };
  const Case cases[] = {
      {"{DOWN 4}{RIGHT 2}/FXFpart~", "Enter Range to Xtract: C5..C5"},
      {"{DOWN 4}{RIGHT 2}/F#Spart~", "DIF Files: Enter Range: C5..C5"},
  };
  for (const Case& c : cases) {
    Session s = Run(c.keys);
    EXPECT_EQ(s.screen[0], "C5:") << c.keys;  // the pointer has not been moved away
    EXPECT_EQ(s.screen[1], c.prompt) << c.keys;
  }
}

TEST_F(ReadyLoopRun, WorksheetSettingsOfTheCommandMenu) {
  // Column Hide: the column takes no room and the pointer steps past it.
  Session s = Run("{RIGHT}/WCH~");
  EXPECT_EQ(s.screen[0], "C1:");
  EXPECT_EQ(s.screen[3], "          A           C        D        E        F        G        H");
  // Zero shown as a label, and recalculation made manual: a change waits for F9.
  s = Run("/WGZL--~{DOWN 2}{RIGHT}8~");
  EXPECT_EQ(s.screen[9], "6   Yearly        --");
  s = Run("/WGRM{DOWN 2}{RIGHT}8~{DOWN}2~");
  EXPECT_EQ(s.screen[9], "6   Yearly            0.00");
  EXPECT_EQ(s.screen[24].substr(35, 4), "CALC");
  // File Mode All shows on the status line once back in READY.
  s = Run("/FMA{ESC}{ESC}");
  EXPECT_EQ(s.screen[24].substr(10, 3), "ALL");
  s = Run("/WGRM{DOWN 2}{RIGHT}8~{DOWN}2~{F9}");
  EXPECT_EQ(s.screen[9], "6   Yearly            4.00");
}

TEST_F(ReadyLoopRun, AManualApplicationsLoadedDataIsNoChangeToAskAbout) {
  // C3 links the application's own data file, so that a start with data reads a linked value too.
  {
    std::ofstream(scratch / "manual.src") << "set recalculation = manual\n"
                                          << kLoanSource << "C3: +<<MANUAL>>B3\n";
  }
  ASSERT_EQ(
      RunProgram(SHEETMK_BINARY, {"manual.src", "-o", "MANUAL.OVR"}, scratch.Path()).exit_code, 0);
  struct Case {
    const char* keys;
    bool asks;  // Quit asks whether to end with the changes not saved
  };
  // One after the other: the third saves the data file that the later ones start with.
  const Case cases[] = {
      {"/QY", false},                       // no data file yet
      {"{DOWN 2}{RIGHT}8~/QY", true},       // an entry since the start
      {"{DOWN 2}{RIGHT}8~/FS~/QY", false},  // saved since
      {"/QY", false},                       // the data file and the link read at start
      // The keys after the answer are never typed.
      {"/QY{DOWN 2}{RIGHT}9~", false},
  };
  std::vector<std::string> cells;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRun run = RunProgram(SHEETRUN_BINARY,
                                {"--headless", "--keys", c.keys, "--screen-out", "screen.txt",
                                 "--cells-out", "cells.csv", "MANUAL"},
                                scratch.Path());
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    const std::vector<std::string> screen = ReadLines(scratch / "screen.txt");
    ASSERT_GE(screen.size(), 2u);
    EXPECT_EQ(screen[1].starts_with("Changes not saved! End program anyway"), c.asks) << screen[1];
    cells = ReadLines(scratch / "cells.csv");
  }
  EXPECT_TRUE(HasLine(cells, "B3,number,plain,8,       8"));
  EXPECT_TRUE(HasLine(cells, "C3,number,plain,8,       8"));  // read from the data file at start
}

TEST_F(ReadyLoopRun, FileCombineAddsAtThePointerAndLeavesTheRecalculationPending) {
  Run("{DOWN 2}{RIGHT}900~{DOWN}3~/FS~");
  // With the pointer on A1 the file's cells fall on themselves: added, then subtracted. The
  // formula waits for F9.
  Session s = Run("/FCAE~");
  EXPECT_EQ(s.screen[24].substr(35, 4), "CALC") << s.screen[24];
  EXPECT_TRUE(HasLine(s.cells, "B3,number,plain,1800,\"   1,800\""));
  s = Run("/FCSE~");
  EXPECT_EQ(s.screen[24].substr(35, 4), "CALC") << s.screen[24];
  EXPECT_TRUE(HasLine(s.cells, "B4,number,plain,0,       0"));
  EXPECT_TRUE(HasLine(s.cells, "B6,number,plain,300,  300.00"));
  s = Run("/FCSE~{F9}");
  EXPECT_TRUE(HasLine(s.cells, "B6,integer,plain,0,    0.00"));
  // The mode shows while the command runs, and is gone however it ends.
  s = Run("/FCA");
  EXPECT_EQ(s.screen[24].substr(15, 3), "ADD") << s.screen[24];
  s = Run("/FCS{ESC}{ESC}");
  EXPECT_EQ(s.screen[24].substr(15, 3), "   ") << s.screen[24];
}

TEST_F(ReadyLoopRun, FormulaValuesSavedWithTheInputsStillFollowTheInputs) {
  { std::ofstream(scratch / "both.src") << "set save-mode = both\n" << kLoanSource; }
  ASSERT_EQ(RunProgram(SHEETMK_BINARY, {"both.src", "-o", "BOTH.OVR"}, scratch.Path()).exit_code,
            0);
  auto run = [&](const std::string& keys) {
    RunProgram(SHEETRUN_BINARY, {"--headless", "--keys", keys, "--cells-out", "cells.csv", "BOTH"},
               scratch.Path());
    return ReadLines(scratch / "cells.csv");
  };
  run("{DOWN 2}{RIGHT}900~{DOWN}3~/FS~");
  EXPECT_TRUE(HasLine(run("{DOWN 2}{RIGHT}1200~"), "B6,number,plain,400,  400.00"));
}

TEST_F(ReadyLoopRun, CellFunctionsReadTheColumnsThePointerAndTheDataFile) {
  {
    std::ofstream(scratch / "facts.src")
        << "width B 14\nhide-column D\ninput C5\n"
           "A1: @CELL(\"width\",B1)\nA2: @CELL(\"width\",D1)\n"
           "A3: @CELLPOINTER(\"row\")\nA4: @CELL(\"filename\",A1)\n";
  }
  ASSERT_EQ(RunProgram(SHEETMK_BINARY, {"facts.src", "-o", "FACTS.OVR"}, scratch.Path()).exit_code,
            0);
  RunProgram(SHEETRUN_BINARY,
             {"--headless", "--keys", "{GOTO}C5~1~", "--cells-out", "cells.csv", "FACTS"},
             scratch.Path());
  const std::vector<std::string> cells = ReadLines(scratch / "cells.csv");
  EXPECT_TRUE(HasLine(cells, "A1,integer,plain,14,      14"));
  EXPECT_TRUE(HasLine(cells, "A2,integer,plain,0,       0"));  // hidden
  EXPECT_TRUE(HasLine(cells, "A3,integer,plain,5,       5"));
  bool file_named = false;
  for (const std::string& line : cells)
    file_named |= line.starts_with("A4,") && line.ends_with("\\FACTS.QSF");
  EXPECT_TRUE(file_named);
}

TEST_F(ReadyLoopRun, CtrlBreakEndsTheInputModeAndIsForgottenAfterwards) {
  // The pauses keep the break apart from the keys around it: one pressed while the loop is busy
  // with a key is forgotten at the next turn, and it drops the keys typed ahead of it.
  // The pointer is back on A1 and moves freely.
  Session s = Run("/RIA1..D4~{PAUSE 200}{CTRL+BREAK}{PAUSE 200}{DOWN}");
  EXPECT_TRUE(s.screen[0].starts_with("A2:")) << s.screen[0];
  // The menu opens again, and no break left over closes it.
  s = Run("/RIA1..D4~{PAUSE 200}{CTRL+BREAK}{PAUSE 200}/W");
  EXPECT_EQ(s.screen[1].substr(0, 12), "/W: Global C") << s.screen[1];
}

TEST_F(ReadyLoopRun, AnApplicationThatSecuresHiddenColumnsAndKindChanges) {
  {
    std::ofstream(scratch / "sec.src") << "set security = 0x8008\ninput B2..D3\nhide-column D\n"
                                          "B1: 5\n";
  }
  ASSERT_EQ(RunProgram(SHEETMK_BINARY, {"sec.src", "-o", "SEC.OVR"}, scratch.Path()).exit_code, 0);
  auto run = [&](const std::string& keys) {
    ProgramRun r = RunProgram(SHEETRUN_BINARY,
                              {"--headless", "--keys", keys, "--screen-out", "screen.txt",
                               "--cells-out", "cells.csv", "SEC"},
                              scratch.Path());
    EXPECT_EQ(r.exit_code, 0) << r.error_output;
    return Session{r, ReadLines(scratch / "screen.txt"), ReadLines(scratch / "cells.csv")};
  };
  // Right from C2 steps over the hidden last column onto the next row.
  Session s = run("/RIB2..D3~{RIGHT 2}");
  EXPECT_TRUE(s.screen[0].starts_with("B3:")) << s.screen[0];
  // A formula whose value is a text stays in EDIT over the number cell, as a typed label does.
  for (const char* keys : {"{GOTO}B1~+\"ab\"~", "{GOTO}B1~abc~"}) {
    s = run(keys);
    EXPECT_EQ(s.screen[24].substr(76), "EDIT") << keys;
    EXPECT_EQ(s.screen[0].find("Secured cell"), std::string::npos) << keys;
    EXPECT_TRUE(HasLine(s.cells, "B1,integer,plain,5,       5")) << keys;
  }
}

}  // namespace
}  // namespace sheetrun::e2e
