// The commands on cells, text files, the screen and the settings, each as a small application's
// start-up macro runs it.
#include <gtest/gtest.h>

#include "macro/MacroRun.h"

namespace sheetrun::macro::testing {
namespace {

class MacroCommands : public MacroRunTest {};

// Puts the text as a label in A50, which the name \0 points to, so error messages quote A50. The
// result ends with a newline, so callers can append further cells such as A51.
std::string Macro(const std::string& text) {
  return "name \\0 A50\nA50: '" + text + "\n";
}

// An untyped value is evaluated if it can be and otherwise stored as a label, so hello is kept as
// text. With :s the argument is stored as written, quotes included; 2*3.5 gives 7 but keeps the
// kind number, not integer.
TEST_F(MacroCommands, LetTakesTheTypeOfItsValue) {
  struct Case {
    const char* let;
    const char* kind;
    const char* stored;
  };
  const Case cases[] = {
      {"{LET B1,5}", "integer", "5"},
      {"{LET B1,5:VAL}", "integer", "5"},
      {"{LET B1,5:v}", "integer", "5"},
      {"{LET B1,5:s}", "label", "5"},
      {"{LET B1,2*3.5}", "number", "7"},
      {"{LET B1,a:b}", "label", "a:b"},
      {"{LET B1,hello}", "label", "hello"},
      {"{LET B1,\"quoted\"}", "label", "quoted"},
      {"{LET B1,\"quoted\":s}", "label", "\"quoted\""},
      {"{LET B1,\"a\"&\"b\"}", "label", "ab"},
      {"{LET B1,@ERR}", "number", ""},
  };
  for (const Case& c : cases) {
    MacroRunResult r = Run(Macro(c.let), "");
    EXPECT_EQ(r.Kind("B1"), c.kind) << c.let;
    EXPECT_EQ(r.Stored("B1"), c.stored) << c.let;
  }
  // An error value is stored like a number without digits, so its state has to be asked for
  // separately.
  MacroRunResult err = Run(Macro("{LET B1,@ERR}"), "");
  EXPECT_EQ(err.State("B1"), "ERR");
  // With :value there is no falling back to a label: a text that does not parse fails the command.
  MacroRunResult value = Run(Macro("{LET B1,((:value}"), "");
  EXPECT_EQ(value.Row(1), "Error in macro command: A50 {LET B1,((:value}");
}

// The offsets are column then row, counted from 0, so B1..D3 accepts 0 to 2 in both. Fractions are
// cut off: 1.9 becomes 1 and the 5 lands in C1. An offset out of range, @NA or a missing value
// fails the command.
TEST_F(MacroCommands, PutStaysInsideItsRange) {
  struct Case {
    const char* put;
    const char* cell;  // where 5 went, or "" when the command failed
  };
  const Case cases[] = {
      {"{PUT B1..D3,0,0,5}", "B1"}, {"{PUT B1..D3,2,2,5}", "D3"},   {"{PUT B1..D3,1.9,0,5}", "C1"},
      {"{PUT B1..D3,3,0,5}", ""},   {"{PUT B1..D3,0,3,5}", ""},     {"{PUT B1..D3,-1,0,5}", ""},
      {"{PUT B1..D3,@NA,0,5}", ""}, {"{PUT B1..D3,1e300,0,5}", ""}, {"{PUT B1..D3,0,-1e300,5}", ""},
      {"{PUT B1..D3,0,0}", ""},
  };
  for (const Case& c : cases) {
    // The LET after the PUT shows whether the macro went on; after a failure B9 must stay empty.
    MacroRunResult r = Run(Macro(std::string(c.put) + "{LET B9,1}"), "");
    if (std::string(c.cell).empty()) {
      // The fixed part of the message is 24 characters long; the cell and its text follow and
      // differ from case to case.
      EXPECT_EQ(r.Row(1).substr(0, 24), "Error in macro command: ") << c.put;
      EXPECT_EQ(r.Stored("B9"), "<none>") << c.put;
    } else {
      EXPECT_EQ(r.Stored(c.cell), "5") << c.put;
    }
  }
}

TEST_F(MacroCommands, ProtectionHoldsForMacrosToo) {
  // B2 is an input cell and takes its value. Writing B1 then fails, and the {ONERROR} branch to
  // A60 would first have to store the message in B3.
  MacroRunResult r = Run("set protection = yes\ninput B2\n" +
                             Macro("{LET B2,1}{ONERROR A60,B3}{LET B1,1}\nA60: '{LET B4,2}"),
                         "");
  EXPECT_EQ(r.Stored("B2"), "1");
  EXPECT_EQ(r.Stored("B1"), "<none>");
  EXPECT_EQ(r.Stored("B4"), "<none>");  // B3 is protected too: the store's own message shows
  EXPECT_EQ(r.Row(1), "Protected cell");
}

TEST_F(MacroCommands, RecalcMakesAtMostAThousandPasses) {
  // B1 counts its own passes.
  const std::string counting = "B1: +B1+1\nset iterations = 1\n";
  struct Case {
    const char* recalc;
    int passes;  // more than the start-up computation
  };
  const Case cases[] = {
      {"{RECALC B1}", 1},
      {"{RECALC B1,B1>=B2+3}", 1},  // one pass unless more are allowed
      {"{RECALC B1,B1>=B2+3,10}", 3},
      {"{RECALC B1,B1>=B2+300,5000}", 300},
      {"{RECALC B1,B1<0,5000}", 1000},
      {"{RECALC B1,B1<0,0}", 1},
      {"{RECALC B1,B1<0,@ERR}", 1},
      {"{RECALCCOL A1..C9,B1<0,7}", 7},
  };
  // B2 keeps the count from before the command and B3 the one after it, so their difference is the
  // number of passes. B1>=B2+3 therefore holds after 3 passes, while B1<0 cannot come true for a
  // rising counter and runs to the limit: 7 as given, 5000 cut to 1000, and a single pass for 0 or
  // @ERR.
  for (const Case& c : cases) {
    MacroRunResult r =
        Run(counting + Macro(std::string("{LET B2,B1}") + c.recalc + "{LET B3,B1}"), "");
    EXPECT_EQ(std::stoi(r.Stored("B3")) - std::stoi(r.Stored("B2")), c.passes) << c.recalc;
  }
  // A condition that is present but empty is an error, unlike one left out.
  MacroRunResult empty = Run(counting + Macro("{RECALC B1,}"), "");
  EXPECT_EQ(empty.Row(1), "Error in macro command: A50 {RECALC B1,}");
}

// A width given as the third argument replaces the column's: 5 leaves "12.5 " and 4 cuts the label
// to "long". A negative width counts as none given, and a huge one is held to 240 characters.
TEST_F(MacroCommands, ContentsGivesTheTextAsTheWorksheetShowsIt) {
  struct Case {
    const char* command;
    const char* text;
  };
  const Case cases[] = {
      // The column's width, 9, with the number's margin on the right.
      {"{CONTENTS B2,B1}", "    12.5 "},    {"{CONTENTS B2,B1,5}", "12.5 "},
      {"{CONTENTS B2,B1,-4}", "    12.5 "}, {"{CONTENTS B2,C1,4}", "long"},
      {"{CONTENTS B2,B1,1e300}", ""},       {"{CONTENTS B2,B1,6,F2}", ""},
  };
  for (const Case& c : cases) {
    MacroRunResult r = Run(Macro(std::string("{LET B1,12.5}{LET C1,longer text}") + c.command), "");
    // These two rows are recognised by their command, and the text in the table is not used for
    // them: the first is checked by length alone, the second against a width of 6.
    if (std::string(c.command).find("1e300") != std::string::npos) {
      EXPECT_EQ(r.Stored("B2").size(), 240u) << c.command;
    } else if (std::string(c.command).find("F2") != std::string::npos) {
      // The format argument is taken and not used.
      EXPECT_EQ(r.Stored("B2"), " 12.5 ") << c.command;
    } else {
      EXPECT_EQ(r.Stored("B2"), c.text) << c.command;
    }
  }
}

TEST_F(MacroCommands, TextFilesAreWrittenAndReadBack) {
  // A file command that succeeds skips the rest of its cell and goes on in the next one, so each
  // {BRANCH fail} is reached only when its command failed.
  const std::string source = Macro("{OPEN \"OUT.TXT\",w}{BRANCH fail}") +
                             "A51: '{WRITELN \"first line\"}{BRANCH fail}\n"
                             "A52: '{WRITE \"sec\"}\n"
                             "A53: '{WRITELN +\"ond\"&\"!\"}\n"
                             "A54: '{FILESIZE B5}\n"
                             "A55: '{CLOSE}\n"
                             "A56: '{OPEN \"out.txt\",R}{BRANCH fail}\n"
                             "A57: '{READLN B1}\n"
                             "A58: '{READ 3,B2}\n"
                             "A59: '{GETPOS B3}\n"
                             "A60: '{READ 4,B4}\n"
                             "A61: '{READLN B6}\n"
                             "A62: '{READLN B13}{LET B7,eof}\n"
                             "A63: '{SETPOS -5}\n"
                             "A64: '{READ 5,B8}\n"
                             "A65: '{CLOSE}{LET B12,skipped}\n"
                             "A66: '{READLN B9}{LET B10,closed}\n"
                             "name fail A70\nA70: '{LET B11,failed}\n";
  // The last argument names the files whose contents are wanted back in the result. The macro
  // reopens the file as out.txt, so the name is matched without regard to case.
  MacroRunResult r = Run(source, "", {}, {"C:\\OUT.TXT"});
  EXPECT_EQ(r.files["C:\\OUT.TXT"], "first line\r\nsecond!\r\n");
  EXPECT_EQ(r.Stored("B1"), "first line");
  EXPECT_EQ(r.Stored("B2"), "sec");
  // The first line takes 10 characters and its CR LF 2 more, so the second starts at 12; reading 3
  // characters ends at 15.
  EXPECT_EQ(r.Stored("B3"), "15");
  EXPECT_EQ(r.Stored("B4"), "ond!");
  // 12 bytes for the first line, 7 for "second!" and 2 for its line end.
  EXPECT_EQ(r.Stored("B5"), "21");
  EXPECT_EQ(r.Stored("B6"), "");         // the end of the line
  EXPECT_EQ(r.Stored("B13"), "<none>");  // at the end: the macro went on in the same cell
  EXPECT_EQ(r.Stored("B7"), "eof");
  // {SETPOS -5} goes to the start of the file, so the next five characters are those of the first
  // line.
  EXPECT_EQ(r.Stored("B8"), "first");
  // With no file open {READLN} fails and the same cell goes on, whereas the successful {CLOSE}
  // before it skipped the LET that would have filled B12.
  EXPECT_EQ(r.Stored("B10"), "closed");
  EXPECT_EQ(r.Stored("B11"), "<none>");
  EXPECT_EQ(r.Stored("B12"), "<none>");
}

// {QUIT} keeps a failed command from running on into A51, so B1 tells the two ways apart. {CLOSE}
// with nothing open counts as a success.
TEST_F(MacroCommands, TheFileCommandsFailQuietlyInTheSameCell) {
  struct Case {
    const char* command;
    const char* b1;  // "same": the rest of the cell ran
  };
  const Case cases[] = {
      {"{OPEN \"NONE.TXT\",r}", "same"}, {"{OPEN \"NONE.TXT\",m}", "same"},
      {"{OPEN \"NONE.TXT\",a}", "same"}, {"{OPEN \"C:\\\",r}", "same"},
      {"{WRITELN x}", "same"},           {"{SETPOS 3}", "same"},
      {"{READ 3,B2}", "same"},           {"{GETPOS B2}", "same"},
      {"{OPEN \"NEW.TXT\",w}", "next"},  {"{CLOSE}", "next"},
  };
  for (const Case& c : cases) {
    MacroRunResult r =
        Run(Macro(std::string(c.command) + "{LET B1,same}{QUIT}") + "A51: '{LET B1,next}\n", "");
    EXPECT_EQ(r.Stored("B1"), c.b1) << c.command;
  }
  // A mode letter that is not known is an error of the macro itself, not a quiet failure.
  MacroRunResult mode = Run(Macro("{OPEN \"NEW.TXT\",x}"), "");
  EXPECT_EQ(mode.Row(1), "Error in macro command: A50 {OPEN \"NEW.TXT\",x}");
}

// The file opened for appending can also be read. {READ 500} is held to 240 characters and moves
// the position by just that many, so {READLN} still finds the other 60 and the appended text.
TEST_F(MacroCommands, AppendWritesAtTheEndAndReadsAreBounded) {
  files_before["C:\\LOG.TXT"] = std::string(300, 'z');
  MacroRunResult r = Run(Macro("{OPEN \"LOG.TXT\",A}") +
                             "A51: '{WRITE end}\nA52: '{SETPOS 0}\nA53: '{READ 500,B1}\n"
                             "A54: '{READLN B2}\n",
                         "", {}, {"C:\\LOG.TXT"});
  EXPECT_EQ(r.files["C:\\LOG.TXT"], std::string(300, 'z') + "end");
  EXPECT_EQ(r.Stored("B1"), std::string(240, 'z'));
  EXPECT_EQ(r.Stored("B2"), std::string(60, 'z') + "end");
}

TEST_F(MacroCommands, BlankAndSystemGoThroughTheirParts) {
  // A run's own: the range commands' erase routine and the system shell.
  MacroRunResult own = Run(Macro("{LET B1,5}{BLANK B1}{SYSTEM \"true\"}{LET B9,2}"), "");
  EXPECT_EQ(own.Stored("B1"), "");
  EXPECT_EQ(own.shell_commands, (std::vector<std::string>{"true"}));
  EXPECT_EQ(own.Stored("B9"), "2");
  std::vector<cells::CellRange> erased;
  // The hooks replace the macro's own routines: the erase hook just records its range, and the
  // shell hook hands the command to the memory host. They hold references, so the vector and the
  // host must outlive the run.
  const Setup wire = [&erased](app::Runtime& runtime, host::MemoryHost& host) {
    MacroHooks& hooks = runtime.Worksheet().Macro().Hooks();
    hooks.erase_range = [&erased](const cells::CellRange& range) {
      erased.push_back(range);
      return true;
    };
    hooks.run_shell_command = [&host](const std::string& command) {
      return host.Shell().Run(command, "");
    };
  };
  MacroRunResult r =
      Run(Macro("{BLANK B1..C3}{SYSTEM \"echo one; ls \"\"two\"\"\"}{LET B9,1}"), "", wire);
  ASSERT_EQ(erased.size(), 1u);
  // Column comes before row and both count from 1: B1 is 2, 1 and C3 is 3, 3.
  EXPECT_EQ(erased[0], (cells::CellRange{2, 1, 3, 3}));
  // The semicolon lies inside the quotes and does not split the argument; the doubled quotes
  // become single ones.
  EXPECT_EQ(r.shell_commands, (std::vector<std::string>{"echo one; ls \"two\""}));
  EXPECT_EQ(r.Stored("B9"), "1");
  MacroRunResult bad = Run(Macro("{BLANK nowhere}"), "", wire);
  EXPECT_EQ(bad.Row(1), "Error in macro command: A50 {BLANK nowhere}");
}

// The closing {GET B1} finds no key and keeps the macro waiting, so the rows are read while its
// texts still stand. Without a text {SETTITLE 1} brings back the cell's address and {INDICATE} the
// READY indicator, while an empty quoted text leaves CMD showing.
TEST_F(MacroCommands, PanelAndIndicatorTexts) {
  struct Case {
    const char* commands;
    int row;
    const char* text;  // the row's start, or its end for row 25
  };
  const Case cases[] = {
      {"{SETTITLE 2,Choose a form}", 2, "Choose a form"},
      {"{SETTITLE 1,Top}{SETTITLE 1}", 1, "A1:"},
      {"{SETBOTLINE Press F1 for help, F10 for the graph}", 25,
       "Press F1 for help, F10 for the graph"},
      {"{INDICATE Form}", 25, "Form"},
      {"{INDICATE Form}{INDICATE}", 25, "READY"},
      {"{INDICATE \"\"}", 25, "CMD"},
      {"{SETBORDER 1,  Name      Amount}", 4, "  Name      Amount"},
  };
  for (const Case& c : cases) {
    MacroRunResult r = Run(Macro(std::string(c.commands) + "{GET B1}"), "");
    const std::string& line = r.Row(c.row);
    if (c.row == 25) {
      const std::string trimmed = line.substr(0, line.find_last_not_of(' ') + 1);
      // The bottom line's text stands at the left and the indicator at the right of the same row,
      // so either end may match.
      EXPECT_TRUE(trimmed.ends_with(c.text) || trimmed.starts_with(c.text))
          << c.commands << ": " << line;
    } else {
      EXPECT_EQ(line.substr(0, std::string(c.text).size()), c.text) << c.commands << ": " << line;
    }
  }
  // The panel has three title lines, so 4 is refused.
  MacroRunResult four = Run(Macro("{SETTITLE 4,x}"), "");
  EXPECT_EQ(four.Row(1), "Error in macro command: A50 {SETTITLE 4,x}");
  // A long text is cut to the screen's width.
  MacroRunResult wide = Run(Macro("{SETTITLE 3," + std::string(120, 'w') + "}{GET B1}"), "");
  EXPECT_EQ(wide.Row(3), std::string(80, 'w'));
}

// With no keys to read the first macro is still waiting in {GET}; the second has ended before
// {DOWN} is taken.
TEST_F(MacroCommands, TheCmdIndicatorShowsWhileAMacroRuns) {
  MacroRunResult waiting = Run(Macro("{GET B1}"), "");
  EXPECT_NE(waiting.Row(25).find("CMD"), std::string::npos) << waiting.Row(25);
  MacroRunResult ended = Run(Macro("{LET B1,1}"), "{DOWN}");
  EXPECT_EQ(ended.Row(25).find("CMD"), std::string::npos) << ended.Row(25);
}

// Worksheet row 1 is drawn on screen row 5, below the three panel lines and the column border, so
// a 7 in B1 would show there. The second macro ends without turning anything back on, yet both
// parts are drawn again.
TEST_F(MacroCommands, FrozenPanelAndWindowsAreDrawnAgainAtTheEnd) {
  MacroRunResult r = Run(Macro("{PANELOFF CLEAR}{WINDOWSOFF}{LET B1,7}{GET B2}"), "");
  EXPECT_EQ(r.Row(1), "");                           // the panel was cleared and stays so
  EXPECT_EQ(r.Row(5).find('7'), std::string::npos);  // the window shows nothing new
  MacroRunResult after = Run(Macro("{PANELOFF}{WINDOWSOFF}{LET B1,7}"), "{DOWN}");
  EXPECT_NE(after.Row(5).find('7'), std::string::npos) << after.Row(5);
  EXPECT_EQ(after.Row(1).substr(0, 3), "A2:");
}

}  // namespace
}  // namespace sheetrun::macro::testing

namespace sheetrun::macro::testing {
namespace {

class MacroSettings : public MacroRunTest {};

// Same layout as Macro. The unnamed namespaces of one source file are a single namespace, so the
// function needs a name of its own.
std::string StartUp(const std::string& text) {
  return "name \\0 A50\nA50: '" + text + "\n";
}

// Five steps up and left stop at B2, and nine right and down stop at C3. {RESTRICT} without a
// range lifts the limit, so the same keys reach A1.
TEST_F(MacroSettings, RestrictKeepsThePointerInsideItsRange) {
  MacroRunResult r = Run(StartUp("{RESTRICT B2..C3}{UP 5}{LEFT 5}x~{RIGHT 9}{DOWN 9}y~"), "");
  EXPECT_EQ(r.Stored("B2"), "x");
  EXPECT_EQ(r.Stored("C3"), "y");
  MacroRunResult lifted = Run(StartUp("{RESTRICT B2..C3}{RESTRICT}{UP 5}{LEFT 5}x~"), "");
  EXPECT_EQ(lifted.Stored("A1"), "x");
}

// The table pairs a topic in column D with a range in column E. B5 lies in B1..B9 alone and gives
// 11, Z9 lies in neither and gives 0, and the row whose text is no range does not disturb the
// others. {HELPTABLE} without a range drops the table.
TEST_F(MacroSettings, HelpContextAndHelpTableGiveTheTopicOfF1) {
  struct Case {
    const char* commands;
    int topic;
  };
  const Case cases[] = {
      {"{CONTEXT 7}", 7},
      {"{CONTEXT 7}{CONTEXT 0}", 0},
      // The smallest range holding the pointer's cell wins; B1..B9 and B2 both hold B2.
      {"{HELPTABLE D1..E3}{GOTO}B2~", 22},
      {"{HELPTABLE D1..E3}{GOTO}B5~", 11},
      {"{HELPTABLE D1..E3}{GOTO}Z9~", 0},
      {"{HELPTABLE D1..E3}{HELPTABLE}{GOTO}B2~", 0},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a callback that did not run is noticed.
    int topic = -1;
    Run("D1: 11\nE1: 'B1..B9\nD2: 22\nE2: 'B2\nD3: 33\nE3: 'nowhere\n" + StartUp(c.commands), "",
        {}, {}, [&topic](app::Runtime& runtime, host::MemoryHost&) {
          topic = runtime.Worksheet().Macro().HelpTopic();
        });
    EXPECT_EQ(topic, c.topic) << c.commands;
  }
  MacroRunResult bad = Run(StartUp("{CONTEXT -1}"), "");
  EXPECT_EQ(bad.Row(1), "Error in macro command: A50 {CONTEXT -1}");
}

TEST_F(MacroSettings, TheFileFormWordsDecideHowTheDataFileIsSaved) {
  // Plain worksheet records begin with their BOF record; the packed form does not.
  const std::string plain_start("\x00\x00\x02\x00", 4);
  MacroRunResult plain = Run(StartUp("{QSFCOMPATIBLEON}{LET B1,5}/FS~"), "", {}, {"C:\\APP.QSF"});
  ASSERT_TRUE(plain.files.contains("C:\\APP.QSF"));
  // The comparison is by length and content, since the record starts with zero bytes that would
  // end a C string.
  EXPECT_EQ(plain.files["C:\\APP.QSF"].substr(0, 4), plain_start);
  MacroRunResult packed = Run(StartUp("{QSFCOMPATIBLEOFF}{LET B1,5}/FS~"), "", {}, {"C:\\APP.QSF"});
  // Asking the map for a missing file with [] would add an empty text, which differs from
  // plain_start and would let the next check pass for a file never saved.
  ASSERT_TRUE(packed.files.contains("C:\\APP.QSF"));
  EXPECT_NE(packed.files["C:\\APP.QSF"].substr(0, 4), plain_start);
}

// Column D holds the range of cells and column E the macro that Enter runs there. {DRILLDOWNTABLE}
// without a range drops the table, so the same Enter then runs nothing.
TEST_F(MacroSettings, TheDrillDownWordsSetTheTableAndTheMode) {
  const std::string source = "input B5..B6\nD1: 'B5..B6\nE1: '{LET C1,picked}\n" +
                             StartUp("{DRILLDOWNTABLE D1..E1}{DRILLDOWNON}");
  // The mode searches to the first marked cell; Enter typed there runs the table's macro.
  MacroRunResult r = Run(source, "~");
  EXPECT_EQ(r.Stored("C1"), "picked");
  MacroRunResult off = Run("input B5..B6\nD1: 'B5..B6\nE1: '{LET C1,picked}\n" +
                               StartUp("{DRILLDOWNTABLE D1..E1}{DRILLDOWNON}{DRILLDOWNTABLE}"),
                           "~");
  EXPECT_EQ(off.Stored("C1"), "<none>");
}

// The macro stands still during the input: {DOWN} stores 5 in B2 and moves on, the first Enter
// stores 6, and the second, with nothing typed, ends the input and lets the LET run.
TEST_F(MacroSettings, RangeInputUnderAMacroWaitsForTheUser) {
  MacroRunResult r = Run(StartUp("/RIB2..B3~{LET C1,after}") + "input B2..B3\n", "5{DOWN}6~~");
  EXPECT_EQ(r.Stored("B2"), "5");
  EXPECT_EQ(r.Stored("B3"), "6");
  EXPECT_EQ(r.Stored("C1"), "after");
}

// The list holds just the TXT files, so one step right goes from ONE.TXT to TWO.TXT. Breaking off
// leaves B1 unwritten, and a call without the directory is an error.
TEST_F(MacroSettings, GetFileChoosesAmongADirectorysFiles) {
  files_before["C:\\DATA\\ONE.TXT"] = "1";
  files_before["C:\\DATA\\TWO.TXT"] = "2";
  files_before["C:\\DATA\\OTHER.DAT"] = "3";
  MacroRunResult r = Run(StartUp("{GETFILE \"C:\\DATA\",TXT,B1}{LET B2,1}"), "{RIGHT}~");
  EXPECT_EQ(r.Stored("B1"), "C:\\DATA\\TWO.TXT");
  EXPECT_EQ(r.Stored("B2"), "1");
  MacroRunResult none = Run(StartUp("{GETFILE \"C:\\DATA\",TXT,B1}{LET B2,1}"), "{BREAK}");
  EXPECT_EQ(none.Stored("B1"), "<none>");
  MacroRunResult two = Run(StartUp("{GETFILE TXT,B1}"), "");
  EXPECT_EQ(two.Row(1), "Error in macro command: A50 {GETFILE TXT,B1}");
}

// The pointer goes from A1 to A4, three rows in all, so the key that ends the entry counts as one
// of the three steps.
TEST_F(MacroSettings, AKeyCountGoesOnAfterTheEntryItEnds) {
  // The first Down ends the entry; the others still move the pointer.
  MacroRunResult r = Run(StartUp("{HOME}abc{DOWN 3}x~"), "");
  EXPECT_EQ(r.Stored("A1"), "abc");
  EXPECT_EQ(r.Stored("A4"), "x");
}

// A negative offset goes to the start and a fraction is cut off, so 2.7 reads from 2. After 1e300
// there is nothing to read and B1 stays empty.
TEST_F(MacroSettings, SetPosTakesOnlyANumber) {
  files_before["C:\\F.TXT"] = "abcdef";
  struct Case {
    const char* offset;
    const char* read;  // what {READ 2} gives after it
  };
  const Case cases[] = {{"2", "cd"}, {"-7", "ab"}, {"1e300", "<none>"}, {"2.7", "cd"}};
  for (const Case& c : cases) {
    MacroRunResult r = Run(
        StartUp("{OPEN \"F.TXT\",r}") + "A51: '{SETPOS " + c.offset + "}\nA52: '{READ 2,B1}\n", "");
    EXPECT_EQ(r.Stored("B1"), c.read) << c.offset;
  }
  MacroRunResult text = Run(StartUp("{OPEN \"F.TXT\",r}") + "A51: '{SETPOS \"x\"}\n", "");
  EXPECT_EQ(text.Row(1), "Error in macro command: A51 {SETPOS \"x\"}");
}

}  // namespace
}  // namespace sheetrun::macro::testing

namespace sheetrun::macro::testing {
namespace {

class MacroDrillDown : public MacroRunTest {};

// An Enter the macro types on a drill-down cell is a key like any other: only one typed at the
// keyboard runs the cell's macro.
TEST_F(MacroDrillDown, OnlyATypedEnterRunsADrillDownMacro) {
  const std::string table = "input B5..B6\nD1: 'B5..B6\nE1: '{LET C1,picked}\n";
  // C2 shows that the macro got past its own Enter, so an empty C1 means the table's macro was not
  // run rather than that the run stopped.
  MacroRunResult typed_by_macro = Run(
      table + "name \\0 A50\nA50: '{DRILLDOWNTABLE D1..E1}{DRILLDOWNON}~{LET C2,went on}\n", "");
  EXPECT_EQ(typed_by_macro.Stored("C1"), "<none>");
  EXPECT_EQ(typed_by_macro.Stored("C2"), "went on");
  MacroRunResult paused = Run(
      table + "name \\0 A50\nA50: '{DRILLDOWNTABLE D1..E1}{DRILLDOWNON}{?}{LET C2,went on}\n", "~");
  // Typed during the pause, the Enter ends it and is consumed there.
  EXPECT_EQ(paused.Stored("C2"), "went on");
}

}  // namespace
}  // namespace sheetrun::macro::testing

namespace sheetrun::macro::testing {
namespace {

class MacroGraphs : public MacroRunTest {};

// The graph is reset after it is named, so the current settings are empty and the name SALES is
// what leads to the bars.
constexpr const char* kGraphs =
    "A4: 'North\nA5: 'South\nB4: 10\nB5: 20\n"
    "graph type bar\ngraph x A4..A5\ngraph range a B4..B5\ngraph name SALES\n"
    "graph reset\n";

// {GRAPHON} shows a graph that stays up while the macro goes on, until {GRAPHOFF} or the end.
TEST_F(MacroGraphs, GraphOnShowsANamedGraphUntilGraphOffOrTheEnd) {
  struct Case {
    const char* commands;
    bool shown;  // while the {GET} after them waits
  };
  // {GRAPHON} with NODISPLAY leaves the screen as it is, and {INDICATE} takes a shown graph away
  // just as {GRAPHOFF} does.
  const Case cases[] = {
      {"{GRAPHON SALES}", true},
      {"{GRAPHON SALES,NODISPLAY}", false},
      {"{GRAPHON SALES}{GRAPHOFF}", false},
      {"{GRAPHON SALES}{INDICATE Look}", false},
  };
  for (const Case& c : cases) {
    bool shown = false;
    Run(std::string(kGraphs) + StartUp(std::string(c.commands) + "{GET B1}"), "", {}, {},
        [&shown](app::Runtime& runtime, host::MemoryHost&) {
          shown = runtime.Worksheet().Graph().GraphShown();
        });
    EXPECT_EQ(shown, c.shown) << c.commands;
  }
  // An error of the macro takes the graph away to be seen, and ends the macro.
  MacroRunResult error =
      Run(std::string(kGraphs) + StartUp("{GRAPHON SALES}{NOSUCH}{LET B1,1}"), "");
  EXPECT_EQ(error.Row(1), "Error in macro command: A50 {GRAPHON SALES}{NOSUCH}{LET B1,1}");
  EXPECT_EQ(error.Stored("B1"), "<none>");
  // Starts as true so that the check below can pass only if the callback ran and found no graph.
  bool shown = true;
  Run(std::string(kGraphs) + StartUp("{GRAPHON SALES}{LET B1,1}"), "{DOWN}", {}, {},
      [&shown](app::Runtime& runtime, host::MemoryHost&) {
        shown = runtime.Worksheet().Graph().GraphShown();
      });
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace sheetrun::macro::testing
