// System as a user meets it: the user's $SHELL (here a small script) runs while the application
// waits, in a headless run and in a real terminal (tmux), and the same worksheet comes back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

constexpr const char* kSource = R"(A1: 'Shell test
input B2..B3
)";

class SystemSession : public ::testing::Test {
 protected:
  void SetUp() override {
    { std::ofstream(scratch_ / "app.src") << kSource; }
    ProgramRun made = RunProgram(SHEETMK_BINARY, {"app.src", "-o", "APP.OVR"}, scratch_.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
  }
  // The script $SHELL names: it notes its arguments and its directory, then runs `body`.
  std::string Shell(const std::string& body) {
    const std::string script = (scratch_ / "shell.sh").string();
    {
      std::ofstream out(script);
      out << "#!/bin/sh\nprintf '%s|' \"$@\" > " << (scratch_ / "args").string() << "\npwd > "
          << (scratch_ / "where").string() << "\n"
          << body;
    }
    chmod(script.c_str(), 0700);
    return script;
  }
  // A headless run with SHELL set; its standard output goes to a file.
  int RunHeadless(const std::string& shell, const std::string& keys) {
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(scratch_.Path().c_str()) != 0) _exit(127);
      setenv("SHELL", shell.c_str(), 1);
      if (!std::freopen("/dev/null", "r", stdin) ||
          !std::freopen((scratch_ / "stdout").c_str(), "w", stdout) ||
          !std::freopen((scratch_ / "stderr").c_str(), "w", stderr))
        _exit(127);
      execl(SHEETRUN_BINARY, SHEETRUN_BINARY, "--headless", "--keys", keys.c_str(), "--screen-out",
            "screen.txt", "--cells-out", "cells.csv", "APP", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ScratchDirectory scratch_;
};

TEST_F(SystemSession, AHeadlessRunStartsTheUsersShellAndGoesOnAfterIt) {
  const std::string shell = Shell("exit 0\n");
  ASSERT_EQ(RunHeadless(shell, "/S{DOWN}{RIGHT}42~"), 0) << ReadText(scratch_ / "stderr");
  EXPECT_EQ(ReadText(scratch_ / "args"), "|") << "the interactive shell has no arguments";
  EXPECT_EQ(ReadText(scratch_ / "where"), scratch_.Path().string() + "\n");
  EXPECT_EQ(ReadText(scratch_ / "stdout"), "Type EXIT [Enter] to return to SHEETRUN\r\n");
  const std::vector<std::string> screen = ReadLines(scratch_ / "screen.txt");
  ASSERT_GE(screen.size(), 25u);
  EXPECT_EQ(screen[0], "B2: U (V) 42");
  EXPECT_EQ(screen[24].substr(75), "READY");
}

TEST_F(SystemSession, AShellThatCannotStartIsReportedAndTheWorksheetStays) {
  ASSERT_EQ(RunHeadless((scratch_ / "no-such-shell").string(), "/S"), 0);
  const std::vector<std::string> screen = ReadLines(scratch_ / "screen.txt");
  ASSERT_GE(screen.size(), 25u);
  EXPECT_EQ(screen[0], "Error -- Unable to load file: COMMAND.COM");
  EXPECT_EQ(screen[4].substr(0, 14), "1   Shell test");
}

// In a terminal: the terminal is the shell's while it runs (it reads what is typed), a Ctrl+C
// typed there does not end the application, and after "exit" the worksheet is drawn again.
TEST_F(SystemSession, InATerminalTheShellHasTheTerminalAndTheWorksheetComesBack) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const std::string shell = Shell(
      "trap 'echo interrupted' INT\n"
      "echo shell-ready\n"
      "while :; do read line || continue; [ \"$line\" = exit ] && exit 0; echo \"got $line\"; "
      "done\n");
  const std::string tmux = "tmux -L sheetrun-system-" + std::to_string(getpid());
  const std::string command = "cd " + scratch_.Path().string() + " && SHELL=" + shell + " " +
                              SHEETRUN_BINARY + " APP; echo \"exit=$?\"; sleep 30";
  ASSERT_EQ(std::system((tmux + " new-session -d -x 80 -y 25 '" + command + "'").c_str()), 0);
  auto screen = [&] { return Output(tmux + " capture-pane -p"); };
  auto wait_for = [&](const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  auto keys = [&](const std::string& k) { std::system((tmux + " send-keys " + k).c_str()); };
  EXPECT_TRUE(wait_for("READY")) << screen();
  keys("/ S");
  EXPECT_TRUE(wait_for("shell-ready")) << screen();
  EXPECT_NE(screen().find("Type EXIT [Enter] to return to SHEETRUN"), std::string::npos)
      << screen();
  keys("hello Enter");
  EXPECT_TRUE(wait_for("got hello")) << screen();
  keys("C-c");
  EXPECT_TRUE(wait_for("interrupted")) << screen();
  // The terminal made smaller while the shell has it: the worksheet comes back at that size.
  std::system((tmux + " resize-window -x 80 -y 20 2>/dev/null").c_str());
  keys("exit Enter");
  EXPECT_TRUE(wait_for("The screen needs 25 rows and 80 columns; the terminal has 20 rows"))
      << screen();
  std::system((tmux + " resize-window -x 80 -y 25 2>/dev/null").c_str());
  EXPECT_TRUE(wait_for("READY")) << screen();
  EXPECT_NE(screen().find("Shell test"), std::string::npos) << screen();
  EXPECT_EQ(screen().find("exit="), std::string::npos) << "the application still runs";
  std::system((tmux + " kill-server 2>/dev/null").c_str());
}

}  // namespace
}  // namespace sheetrun::e2e
