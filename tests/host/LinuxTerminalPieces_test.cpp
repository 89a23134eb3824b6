// The parts of the terminal host that need no terminal: the screen's closing print, the report of
// a missing terminal, the break signal, the shell and the environment.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/linux/LinuxBreakSignal.h"
#include "host/linux/LinuxEnvironment.h"
#include "host/linux/LinuxShell.h"
#include "host/linux/LinuxTextScreen.h"
#include "host/linux/PseudoTerminal.h"
#include "host/linux/Terminal.h"
#include "host/linux/TerminalUnavailable.h"

namespace sheetrun::host {
namespace {

void Put(TextScreen& screen, int row, int column, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    screen.At(row, column + static_cast<int>(i)).character = static_cast<uint8_t>(text[i]);
  }
}

TEST(LinuxTextScreen, ClosingPrintsTheRowsThatHoldText) {
  Terminal terminal;
  LinuxTextScreen screen(terminal);
  Put(screen, 2, 0, "Correct Syntax is SHEETRUN ProgramName [DataFileName]");
  Put(screen, 4, 3, "x");
  screen.At(4, 5).character = 0xC4;
  testing::internal::CaptureStdout();
  screen.Close();
  screen.Close();
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed,
            "Correct Syntax is SHEETRUN ProgramName [DataFileName]\n\n   x \xE2\x94\x80\n");
}

TEST(LinuxTextScreen, ClearedScreenPrintsNothing) {
  Terminal terminal;
  LinuxTextScreen screen(terminal);
  testing::internal::CaptureStdout();
  screen.Close();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(LinuxTextScreen, MissingOrUnknownTerminalIsReported) {
  std::optional<std::string> saved;
  if (const char* term = std::getenv("TERM")) saved = term;
  bool tty = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (tty) setenv("TERM", "no-such-terminal-sheetrun", 1);
  {
    Terminal terminal;
    LinuxTextScreen screen(terminal);
    try {
      screen.Present();
      ADD_FAILURE() << "no TerminalUnavailable";
    } catch (const TerminalUnavailable& error) {
      std::string message = error.what();
      EXPECT_EQ(message.find('\n'), std::string::npos);
      EXPECT_EQ(message.rfind("sheetrun: ", 0), 0u) << message;
    }
    EXPECT_FALSE(terminal.Started());
  }
  if (tty) {
    if (saved) {
      setenv("TERM", saved->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }
}

TEST(LinuxBreakSignal, SigintRaisesOneBreakWhileInstalled) {
  LinuxBreakSignal signal;
  signal.Install();
  EXPECT_FALSE(signal.TakeBreak());
  raise(SIGINT);
  EXPECT_TRUE(signal.TakeBreak());
  EXPECT_FALSE(signal.TakeBreak());
  signal.Remove();
  EXPECT_FALSE(signal.TakeBreak());
  // Put back what the test runner had, so that Ctrl+C still ends it.
  ::signal(SIGINT, SIG_DFL);
}

TEST(LinuxShell, RunsACommandAndGivesItsStatus) {
  Terminal terminal;
  LinuxShell shell(terminal);
  EXPECT_EQ(shell.Run("exit 3"), 3);
  EXPECT_EQ(shell.Run("true"), 0);
}

TEST(LinuxBreakSignal, CtrlBackslashIsASecondBreakKey) {
  LinuxBreakSignal signal;
  signal.Install();
  raise(SIGQUIT);
  EXPECT_TRUE(signal.TakeBreak());
  signal.Remove();
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGQUIT, SIG_DFL);
}

// The search list of the host would otherwise be one directory named "/usr/bin:/bin" to the
// program, which finds program and help files on PATH.
TEST(LinuxEnvironment, PathAndVmpathAreGivenInDosForm) {
  EXPECT_EQ(LinuxEnvironment::DosPathListOf("/usr/local/bin:/opt/app::bin"),
            "C:\\usr\\local\\bin;C:\\opt\\app;bin");
  EXPECT_EQ(LinuxEnvironment::DosPathListOf(""), "");
  EXPECT_EQ(LinuxEnvironment::DosPathOf("/var/tmp"), "C:\\var\\tmp");
  std::optional<std::string> saved;
  if (const char* path = std::getenv("PATH")) saved = path;
  setenv("PATH", "/x:/y", 1);
  setenv("SHEETRUN_TEST_OTHER", "/a:/b", 1);
  LinuxEnvironment environment;
  EXPECT_EQ(environment.Get("PATH"), "C:\\x;C:\\y");
  EXPECT_EQ(environment.Get("SHEETRUN_TEST_OTHER"), "/a:/b");
  EXPECT_EQ(environment.Get("SHEETRUN_TEST_NOT_SET"), std::nullopt);
  if (saved) setenv("PATH", saved->c_str(), 1);
}

// A terminal type that knows no way to put the cursor anywhere would leave the screen blank: the
// start says so instead, in one line.
TEST(LinuxTerminalStart, ATerminalThatCannotPlaceTheCursorIsRefused) {
  PseudoTerminal pty(25, 80);
  ASSERT_TRUE(pty.Ok());
  Terminal terminal(TerminalPorts{pty.ProgramFd(), pty.ProgramFd(), "dumb"});
  try {
    terminal.Start();
    ADD_FAILURE() << "a dumb terminal was started";
  } catch (const TerminalUnavailable& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("cannot place the cursor"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
  EXPECT_FALSE(terminal.Started());
}

}  // namespace
}  // namespace sheetrun::host
