// The help file as an author makes it and a user meets it: sheetmk makes it from its text and
// lists it back, the program names it, and F1 in a headless run shows its pages; a damaged copy
// gives its message and no help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

// The listing test expects exactly this text back, so any change must keep the form that
// --list-help writes, blank lines included. The two pages link to each other, which lets Enter
// lead there and back.
constexpr const char* kHelpText = R"(page 1
Budget help
link 2: Entering your income

page 2
Type your income into the underlined cells.
link 1: Back to the index
)";

class HelpSession : public ::testing::Test {
 protected:
  // The application names its help file without a directory; both files are made in the scratch
  // directory, where the runs also start.
  void SetUp() override {
    { std::ofstream(scratch_ / "help.txt") << kHelpText; }
    { std::ofstream(scratch_ / "app.src") << "set help-file = \"BUDGET.HLP\"\nA1: 'Budget\n"; }
    ProgramRun help = RunProgram(SHEETMK_BINARY, {"--help-file", "help.txt", "-o", "BUDGET.HLP"},
                                 scratch_.Path());
    ASSERT_EQ(help.exit_code, 0) << help.error_output;
    ProgramRun made = RunProgram(SHEETMK_BINARY, {"app.src", "-o", "APP.OVR"}, scratch_.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
  }
  // Each call is a fresh run from the start, so no open help page carries over from one call to
  // the next.
  std::vector<std::string> Screen(const std::string& keys) {
    ProgramRun run = RunProgram(SHEETRUN_BINARY,
                                {"--headless", "--keys", keys, "--screen-out", "screen.txt", "APP"},
                                scratch_.Path());
    EXPECT_EQ(run.exit_code, 0) << run.error_output;
    return ReadLines(scratch_ / "screen.txt");
  }
  ScratchDirectory scratch_;
};

TEST_F(HelpSession, F1ShowsThePagesSheetmkMade) {
  // F1 opens page 1 and Enter follows its only link, so page 2 is showing when the keys run out.
  std::vector<std::string> screen = Screen("{F1}~");
  ASSERT_GE(screen.size(), 25u);
  EXPECT_NE(screen[3].find("Type your income into the underlined cells."), std::string::npos)
      << screen[3];
  EXPECT_NE(screen[4].find("Back to the index"), std::string::npos) << screen[4];
  // The second Enter follows the link back to page 1 and Esc leaves help: the worksheet's panel
  // shows A1 again.
  screen = Screen("{F1}~~{ESC}");
  EXPECT_EQ(screen[2], "");
  EXPECT_EQ(screen[0], "A1:  (F) 'Budget");
}

TEST_F(HelpSession, TheHelpFileListsBackAsItsText) {
  const std::string listed = (scratch_ / "listed.txt").string();
  // The command goes through the shell for its redirection, which puts the listing in a file to
  // compare as a whole.
  const int status = std::system((std::string(SHEETMK_BINARY) + " --list-help " +
                                  (scratch_ / "BUDGET.HLP").string() + " > " + listed)
                                     .c_str());
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadText(listed), kHelpText);
}

TEST_F(HelpSession, ADamagedHelpFileGivesItsMessage) {
  // Cutting the last 3 bytes leaves the start of the file intact, so the damage lies only in its
  // length.
  std::filesystem::resize_file(scratch_ / "BUDGET.HLP",
                               std::filesystem::file_size(scratch_ / "BUDGET.HLP") - 3);
  // No key is typed: the message must appear at start, before anyone asks for help, and Screen
  // still expects exit code 0.
  const std::vector<std::string> screen = Screen("");
  ASSERT_GE(screen.size(), 1u);
  EXPECT_EQ(screen[0].substr(0, 24), "Not a valid input file: ");
  EXPECT_NE(screen[0].find("BUDGET.HLP"), std::string::npos) << screen[0];
  // Unlike the program, which runs on without help, sheetmk must refuse the same damaged copy with
  // exit code 1.
  ProgramRun listed = RunProgram(SHEETMK_BINARY, {"--list-help", "BUDGET.HLP"}, scratch_.Path());
  EXPECT_EQ(listed.exit_code, 1);
  EXPECT_NE(listed.error_output.find("not a help file"), std::string::npos);
}

}  // namespace
}  // namespace sheetrun::e2e
