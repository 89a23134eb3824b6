// An application in a real terminal (tmux): the keys a PC user presses, the colours the screen
// shows, and the terminal given back at the end. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

constexpr const char* kSource = R"(width A 12
A1: 'Prices
A3: 'Net
A4: 'Tax
A5: 'Gross
input B3 underline
B4: +B3*0.2
B5: +B3+B4
format B3..B5 F2
Z20: 'far away
)";

class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override { Start(kSource, "PRICES"); }
  void Start(const std::string& source, const std::string& program) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "tmux is not installed";
    { std::ofstream(scratch_ / "app.src") << source; }
    ProgramRun made =
        RunProgram(SHEETMK_BINARY, {"app.src", "-o", program + ".OVR"}, scratch_.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
    // A server of our own, so that no one's tmux sessions are touched.
    tmux_ = "tmux -L sheetrun-session-" + std::to_string(getpid());
    const std::string command = "cd " + scratch_.Path().string() + " && " + SHEETRUN_BINARY + " " +
                                program + "; echo \"exit=$?\"; sleep 30";
    ASSERT_EQ(std::system((tmux_ + " new-session -d -x 80 -y 25 '" + command + "'").c_str()), 0);
    started_ = true;
    ASSERT_TRUE(WaitFor("READY")) << Screen();
  }
  void TearDown() override {
    if (started_) std::system((tmux_ + " kill-server 2>/dev/null").c_str());
  }

  std::string Screen(bool colours = false) {
    return Output(tmux_ + " capture-pane -p" + (colours ? " -e" : ""));
  }
  std::string Line(int row) {
    std::string screen = Screen();
    size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r) {
      at = screen.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {};
    return screen.substr(at, screen.find('\n', at) - at);
  }
  void Keys(const std::string& keys) { std::system((tmux_ + " send-keys " + keys).c_str()); }
  // Waits until the screen shows the text (up to five seconds).
  bool WaitFor(const std::string& text, int row = 0) {
    for (int i = 0; i < 100; ++i) {
      const std::string shown = row == 0 ? Screen() : Line(row);
      if (shown.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  ScratchDirectory scratch_;
  std::string tmux_;
  bool started_ = false;
};

TEST_F(TerminalSession, PcKeysMoveEnterAndGoTo) {
  Keys("Down Down Right 1 2 5 Enter");
  EXPECT_TRUE(WaitFor("B3: U (V) 125", 1)) << Screen();
  EXPECT_TRUE(WaitFor("5   Gross         150.00")) << Screen();
  // F5 asks for the address.
  Keys("F5");
  EXPECT_TRUE(WaitFor("Enter address to go to", 2)) << Screen();
  Keys("z 2 0 Enter");
  EXPECT_TRUE(WaitFor("Z20:", 1)) << Screen();
  EXPECT_TRUE(WaitFor("far away")) << Screen();
  // Ctrl+Left is Shift+Tab: one screen to the left; Ctrl+Right goes back.
  const std::string before = Line(1);
  Keys("C-Left");
  EXPECT_TRUE(WaitFor(":", 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string left = Line(1);
  EXPECT_NE(left, before);
  Keys("C-Right");
  EXPECT_TRUE(WaitFor("Z20:", 1)) << Screen();
  Keys("BTab");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Line(1), left);
  // Alt+letter with no macro of that name only sounds the bell.
  Keys("M-x");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Line(1), left);
  EXPECT_TRUE(WaitFor("READY", 25));
}

TEST_F(TerminalSession, TheColoursOfThePanelAndTheMenuReachTheTerminal) {
  // The delivered colour table: the panel white on blue, the mode word white on red.
  const std::string screen = Screen(true);
  EXPECT_NE(screen.find("\x1b[97m\x1b[44mA1:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\x1b[41mREADY"), std::string::npos) << screen;
  Keys("/");
  EXPECT_TRUE(WaitFor("Worksheet", 2)) << Screen();
  // The selected item in black on white, its neighbours' letters in yellow.
  const std::string menu = Screen(true);
  EXPECT_NE(menu.find("\x1b[30m\x1b[47mWorksheet"), std::string::npos) << menu;
  EXPECT_NE(menu.find("\x1b[93mR"), std::string::npos) << menu;
  EXPECT_TRUE(WaitFor("MENU", 25));
}

TEST_F(TerminalSession, QuitGivesTheTerminalBack) {
  Keys("/ q y");
  ASSERT_TRUE(WaitFor("exit=0")) << Screen();
  // The program's screen is gone and the shell's line is at the top of a cleared screen.
  EXPECT_EQ(Line(1), "exit=0") << Screen();
  EXPECT_EQ(Screen().find("READY"), std::string::npos);
  EXPECT_EQ(Output(tmux_ + " display -p '#{alternate_on}'"), "0\n");
}

// An application with Ctrl+Break switched off, typed into at a person's pace.
class TerminalBreakOff : public TerminalSession {
 protected:
  void SetUp() override { Start("set break-off = yes\ninput A1..D5\n", "NOBREAK"); }
};

TEST_F(TerminalBreakOff, CtrlCInTheMiddleOfAnEntryOnlyBeeps) {
  for (const char* key : {"Right", "a", "b", "c", "C-c", "d", "Enter"}) {
    Keys(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  EXPECT_TRUE(WaitFor("B1: U (L) 'abcd", 1)) << Screen();
  EXPECT_TRUE(WaitFor("READY", 25)) << Screen();
}

// An application with macros: Alt+letter runs the macro of that name, Alt+F3 asks for one to
// run, and Ctrl+C stops one that runs on.
class TerminalMacros : public TerminalSession {
 protected:
  void SetUp() override {
    Start(
        "name \\A A50\nA50: '{HOME}{DOWN 2}alt a~\n"
        "name LISTED A60\nA60: '{HOME}{DOWN 3}run macro~\n"
        "name \\B A70\nA70: '{FOR B9,1,1e9,1,A80}\nA80: '{LET B8,B9}\n",
        "MACROS");
  }
};

TEST_F(TerminalMacros, AltLetterAndAltF3RunMacrosAndCtrlCStopsOne) {
  Keys("M-a");
  EXPECT_TRUE(WaitFor("3   alt a")) << Screen();
  Keys("M-F3");
  EXPECT_TRUE(WaitFor("Select the macro to run", 2)) << Screen();
  // The list of names, in byte order: LISTED before the backslash names.
  EXPECT_TRUE(WaitFor("LISTED", 3)) << Screen();
  Keys("Enter");
  EXPECT_TRUE(WaitFor("4   run macro")) << Screen();
  // A macro that runs on shows CMD until Ctrl+C stops it with "Break".
  Keys("M-b");
  EXPECT_TRUE(WaitFor("CMD", 25)) << Screen();
  Keys("C-c");
  EXPECT_TRUE(WaitFor("Break", 1)) << Screen();
  Keys("Enter");
  EXPECT_TRUE(WaitFor("READY", 25)) << Screen();
  EXPECT_EQ(Line(25).find("CMD"), std::string::npos) << Screen();
}

}  // namespace
}  // namespace sheetrun::e2e
