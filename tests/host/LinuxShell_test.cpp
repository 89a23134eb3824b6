// The command interpreter of the Linux host with a scripted $SHELL: what the shell is given, how a
// command's own failure differs from an interpreter that cannot start, and the breaks typed while
// the child runs, which are the child's and never end the program.
#include "host/linux/LinuxShell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace sheetrun::host {
namespace {

class ScriptedShell : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "sheetrun-shell-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    if (const char* shell = std::getenv("SHELL")) saved_shell_ = shell;
  }
  void TearDown() override {
    if (saved_shell_) {
      setenv("SHELL", saved_shell_->c_str(), 1);
    } else {
      unsetenv("SHELL");
    }
    std::filesystem::remove_all(directory_);
  }
  // $SHELL becomes a script with this body (after "#!/bin/sh").
  void UseShell(const std::string& body) {
    const std::filesystem::path script = directory_ / "shell.sh";
    { std::ofstream(script) << "#!/bin/sh\n" << body; }
    chmod(script.c_str(), 0700);
    setenv("SHELL", script.c_str(), 1);
  }
  std::string Read(const std::string& name) {
    std::ifstream in(directory_ / name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path directory_;
  std::optional<std::string> saved_shell_;
};

TEST_F(ScriptedShell, TheShellGetsTheCommandAfterDashC) {
  UseShell("printf '%s|' \"$@\" > " + (directory_ / "args").string() + "\nexit 4\n");
  LinuxShell shell(nullptr);
  EXPECT_EQ(shell.Run("echo a b", ""), 4);
  EXPECT_EQ(Read("args"), "-c|echo a b|");
  EXPECT_EQ(shell.Run("", ""), 4);
  EXPECT_EQ(Read("args"), "|") << "the interactive interpreter has no arguments";
}

TEST_F(ScriptedShell, ACommandThatFailsIsNotAShellThatCouldNotStart) {
  LinuxShell shell(nullptr);
  UseShell("exit 127\n");
  EXPECT_EQ(shell.Run("no-such-command", ""), 127);
  setenv("SHELL", (directory_ / "missing").c_str(), 1);
  EXPECT_EQ(shell.Run("true", ""), CommandShell::kCouldNotStart);
  const std::filesystem::path not_executable = directory_ / "plain";
  { std::ofstream(not_executable) << "exit 0\n"; }
  chmod(not_executable.c_str(), 0600);
  setenv("SHELL", not_executable.c_str(), 1);
  EXPECT_EQ(shell.Run("true", ""), CommandShell::kCouldNotStart);
}

TEST_F(ScriptedShell, BreaksWhileTheChildRunsAreTheChildsAndTheProgramKeepsItsHandler) {
  // A handler of the program's own, as the break handler is while the worksheet runs.
  static volatile sig_atomic_t seen = 0;
  struct sigaction mine {
  }, before{};
  mine.sa_handler = [](int) { seen = 1; };
  sigemptyset(&mine.sa_mask);
  sigaction(SIGINT, &mine, &before);
  seen = 0;

  // The child sends Ctrl+C to its parent (the program) and to itself, as a typed Ctrl+C reaches
  // the whole foreground group.
  UseShell("kill -INT $PPID\nkill -QUIT $PPID\nkill -INT $$\nsleep 1\nexit 0\n");
  LinuxShell shell(nullptr);
  EXPECT_EQ(shell.Run("x", ""), 128 + SIGINT) << "the child ends by the break it got";
  EXPECT_EQ(seen, 0) << "the program did not see the break";

  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, mine.sa_handler) << "the program's handler is back";
  sigaction(SIGINT, &before, nullptr);
}

}  // namespace
}  // namespace sheetrun::host
