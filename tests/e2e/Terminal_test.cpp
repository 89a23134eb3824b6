// The runner in a real terminal (tmux), as a new user first meets it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

TEST(TerminalRun, TheSyntaxLineStaysReadableAfterTheEnd) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  // A server of our own, so that no one's tmux sessions are touched.
  const std::string tmux = "tmux -L sheetrun-test-" + std::to_string(getpid());
  const std::string command = std::string(SHEETRUN_BINARY) + "; echo \"exit=$?\"; sleep 30";
  ASSERT_EQ(std::system((tmux + " new-session -d -x 80 -y 25 '" + command + "'").c_str()), 0);
  std::string screen;
  for (int i = 0; i < 100 && screen.find("exit=") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    screen = Output(tmux + " capture-pane -p");
  }
  std::system((tmux + " kill-server 2>/dev/null").c_str());
  EXPECT_NE(screen.find("Correct Syntax is SHEETRUN ProgramName [DataFileName]"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("exit=1"), std::string::npos) << screen;
}

}  // namespace
}  // namespace sheetrun::e2e
