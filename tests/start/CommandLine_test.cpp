/*
 * Runs command tails through StartFixture against a small in-memory disk and checks the exit code,
 * the messages and the paths that come out. In the two table tests a case builds its own fixture,
 * fills the disk, sets what the host would supply (PATH, the executable's own name) and only then
 * calls Run. The resolved paths are compared only when the run is expected to succeed. The runner
 * build takes a program name and then a data name, while the stand-alone build takes a data name
 * alone. The last test replaces the recorded messages with ones drawn on the screen.
 */
#include "start/CommandLine.h"

#include <gtest/gtest.h>

#include "start/StartFixture.h"

namespace sheetrun::start {
namespace {

const std::string kRunnerSyntax = "Correct Syntax is SHEETRUN ProgramName [DataFileName]";
// The stand-alone build's own name takes the place of SHEETRUN ProgramName, so its user is asked
// for a data file only.
const std::string kBudgetSyntax = "Correct Syntax is BUDGET [DataFileName]";

// A disk with a program file and a data directory; the run starts in C:\WORK.
void SetUpDisk(host::MemoryHost& host) {
  host::MemoryFileSystem& files = host.Files();
  // The program lies in the start directory, so a bare "budget" finds it. The executable lies
  // elsewhere, so only a search along PATH can reach it.
  files.AddFile("C:\\WORK\\BUDGET.OVR", "program");
  files.AddFile("C:\\WORK\\DATA\\SALES.WK1", "data");
  files.AddFile("C:\\APPS\\BUDGET.EXE", "executable");
  // ASSERT_EQ needs a function that returns void, and a failure here leaves this helper only, not
  // the test that called it.
  ASSERT_EQ(files.ChangeDirectory("C:\\WORK"), host::DosError::kNone);
}

// Blanks, tabs and commas separate names, and a run of them counts as one separator. Thus "
// ,budget , ,\tdata, third fourth" gives BUDGET and DATA and drops the rest. Colons, backslashes
// and dots stay inside a name.
TEST(CommandLine, TokensAreTheFirstTwoNamesInUpperCase) {
  struct Case {
    std::string_view tail;
    std::vector<std::string> tokens;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"budget", {"BUDGET"}},
      {"budget data", {"BUDGET", "DATA"}},
      {"budget,data", {"BUDGET", "DATA"}},
      {"budget\tdata", {"BUDGET", "DATA"}},
      {" ,budget , ,\tdata, third fourth", {"BUDGET", "DATA"}},
      {"c:\\dir\\x.ovr", {"C:\\DIR\\X.OVR"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLine::Tokens(c.tail), c.tokens) << c.tail;
}

// A program name without an extension gets .OVR and the file must exist. The data name is kept as
// typed, so "data\sales" becomes C:\WORK\DATA\SALES without an extension. The data file may be
// absent, as NEW.WK1 is, but its directory must be there.
TEST(CommandLine, RunnerFindsItsProgramFileAndDataFile) {
  struct Case {
    std::string_view tail;
    std::string program_file;  // empty: the run ended with the messages
    // Empty beside a filled program_file means that no data name was typed, which is no error.
    std::string data_file;
    std::vector<std::string> messages;
  } cases[] = {
      {"budget", "C:\\WORK\\BUDGET.OVR", "", {}},
      {"budget.ovr", "C:\\WORK\\BUDGET.OVR", "", {}},
      {"budget data\\sales.wk1", "C:\\WORK\\BUDGET.OVR", "C:\\WORK\\DATA\\SALES.WK1", {}},
      {"budget,data\\sales", "C:\\WORK\\BUDGET.OVR", "C:\\WORK\\DATA\\SALES", {}},
      {"budget\tnew.wk1", "C:\\WORK\\BUDGET.OVR", "C:\\WORK\\NEW.WK1", {}},
      {"budget new.wk1 ignored:third", "C:\\WORK\\BUDGET.OVR", "C:\\WORK\\NEW.WK1", {}},
      {"c:budget", "C:\\WORK\\BUDGET.OVR", "", {}},
      {"..\\work\\.\\budget", "C:\\WORK\\BUDGET.OVR", "", {}},
      {"\\work\\budget /work/data/x", "C:\\WORK\\BUDGET.OVR", "C:\\WORK\\DATA\\X", {}},
      {"", "", "", {kRunnerSyntax}},
      {"other", "", "", {"File not found: C:\\WORK\\OTHER.OVR", kRunnerSyntax}},
      {"data", "", "", {"File not found: C:\\WORK\\DATA.OVR", kRunnerSyntax}},
      {"bud:get", "", "", {"Invalid character in file name", kRunnerSyntax}},
      {"budget c:x:y", "", "", {"Invalid character in file name", kRunnerSyntax}},
      {"nodir\\budget", "", "", {"Directory does not exist: C:\\WORK\\NODIR", kRunnerSyntax}},
      {"budget data\\sales.wk1\\x",
       "",
       "",
       {"Directory does not exist: C:\\WORK\\DATA\\SALES.WK1", kRunnerSyntax}},
      {"\\..\\budget", "", "", {"Directory does not exist: \\..\\BUDGET", kRunnerSyntax}},
      // A drive that is not there says so once, and the name is refused without more.
      {"q:budget", "", "", {"Disk drive not ready", kRunnerSyntax}},
      {"budget q:\\nodir\\data", "", "", {"Disk drive not ready", kRunnerSyntax}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // A new fixture for each case keeps messages and paths of one run from showing up in the next.
    StartFixture run;
    SetUpDisk(run.host);
    EXPECT_EQ(run.Run(c.tail), c.program_file.empty() ? 1 : 0);
    EXPECT_EQ(run.messages.shown, c.messages);
    if (!c.program_file.empty()) {
      EXPECT_EQ(run.paths.program_file, c.program_file);
      EXPECT_EQ(run.paths.data_file, c.data_file);
    }
  }
}

TEST(CommandLine, StandAloneLooksForItsDataFileAndItsExecutable) {
  struct Case {
    std::string_view tail;
    // Empty means that the host gave no name, which makes the run search PATH instead.
    std::string own_executable;
    // "C:\NONE;;C:\APPS\" holds a directory that does not exist, an empty entry and a closing
    // backslash. The search must get past the first two and must not double the backslash.
    std::string path_variable;
    std::string program_file;
    std::string data_file;
    std::vector<std::string> messages;
  } cases[] = {
      {"", "C:\\OPT\\BUDGET", "", "C:\\OPT\\BUDGET", "C:\\WORK\\BUDGET", {}},
      {"sales.wk1 more", "C:\\OPT\\BUDGET", "", "C:\\OPT\\BUDGET", "C:\\WORK\\SALES.WK1", {}},
      // Without the host's word for the executable, it is looked for along PATH.
      {"", "", "C:\\NONE;;C:\\APPS\\", "C:\\APPS\\BUDGET.EXE", "C:\\WORK\\BUDGET", {}},
      {"", "", "C:\\NONE", "", "", {"File not found: BUDGET.EXE", kBudgetSyntax}},
      {"c:b:c", "C:\\OPT\\BUDGET", "", "", "", {"Invalid character in file name", kBudgetSyntax}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // With this build the first name is the data file. With no name at all it becomes BUDGET in
    // the current directory, and a second name, such as "more", is ignored.
    StartFixture run(program::BuildSettings{"BUDGET", false});
    SetUpDisk(run.host);
    run.host.Env().Set("PATH", c.path_variable);
    run.command_line.SetOwnExecutable(c.own_executable);
    EXPECT_EQ(run.Run(c.tail), c.program_file.empty() ? 1 : 0);
    EXPECT_EQ(run.messages.shown, c.messages);
    if (!c.program_file.empty()) {
      EXPECT_EQ(run.paths.program_file, c.program_file);
      EXPECT_EQ(run.paths.data_file, c.data_file);
    }
  }
}

TEST(CommandLine, SyntaxLineAndItsMessagesGoOnTheScreenBeforeTheEnd) {
  StartFixture run;
  SetUpDisk(run.host);
  // From the root, "missing" resolves to C:\MISSING.OVR rather than to a path under C:\WORK.
  run.host.Files().ChangeDirectory("C:\\");
  StartupMessages screen_messages(run.video, run.text);
  // Both objects get the same display, so their messages share one row count and cannot overwrite
  // each other.
  run.command_line.SetMessageDisplay(screen_messages);
  run.path_services.SetMessageDisplay(screen_messages);
  EXPECT_EQ(run.Run("missing"), 1);
  EXPECT_EQ(run.host.Screen().RowText(0),
            "File not found: C:\\MISSING.OVR                                                  ");
  // The blank after the syntax line shows that the text ends there.
  EXPECT_EQ(run.host.Screen().RowText(1).substr(0, kRunnerSyntax.size() + 1), kRunnerSyntax + " ");
  EXPECT_EQ(run.host.Screen().RowAttributes(1).substr(0, 4), "7070");
  EXPECT_EQ(run.host.Screen().RowAttributes(2).substr(0, 4), "0707");
  // The messages stand in rows 0 and 1, yet the next row is 3, so row 2 counts as used too.
  EXPECT_EQ(screen_messages.NextRow(), 3);
}

}  // namespace
}  // namespace sheetrun::start
