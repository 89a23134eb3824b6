// The terminal front end alone in a real terminal emulator (tmux): a probe (the disabled test
// below, started by the tests in a tmux pane of their own) draws a screen and shows every key
// word it reads; the tests type with tmux's own key names, read the pane back, resize it, and
// check that the terminal is given back at the end. Skipped when tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "e2e/E2e.h"
#include "host/Keyboard.h"
#include "host/linux/LinuxBreakSignal.h"
#include "host/linux/LinuxKeyboard.h"
#include "host/linux/LinuxTextScreen.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {
namespace {

void Put(TextScreen& screen, int row, int column, const std::string& text,
         uint8_t attribute = 0x07) {
  for (size_t i = 0; i < text.size() && column + static_cast<int>(i) < TextScreen::kColumns; ++i) {
    screen.At(row, column + static_cast<int>(i)) = {static_cast<uint8_t>(text[i]), attribute};
  }
}

std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// The probe: row 0 says it is ready, row 1 shows the shift byte, the screen's rows, the breaks
// and the terminal's size, rows 2-3 the key
// words read, rows 5-7 a box and colours, row 24 the last line. q ends it; 5 asks for 50 lines.
TEST(TerminalProbe, DISABLED_ShowKeysInATerminal) {
  Terminal terminal;
  LinuxTextScreen screen(terminal);
  LinuxKeyboard keyboard(terminal);
  LinuxBreakSignal break_signal;
  break_signal.Install();
  Put(screen, 0, 0, "probe ready");
  Put(screen, 5, 2, "\xC9\xCD\xCD\xBB", 0x1F);  // a double box's top, bright white on blue
  Put(screen, 6, 2, "\xBA\xB0\xB1\xBA", 0x1F);
  Put(screen, 7, 2, "\xC8\xCD\xCD\xBC", 0x1F);
  Put(screen, 6, 10, "yellow on red", 0x4E);
  Put(screen, 24, 0, "last line of 25");
  std::string words;
  int breaks = 0;
  for (;;) {
    Put(screen, 1, 0,
        "shift " + Hex(keyboard.ShiftByte(), 2) + " rows " + std::to_string(screen.Rows()) +
            " breaks " + std::to_string(breaks) + " terminal " + std::to_string(terminal.Lines()) +
            "x" + std::to_string(terminal.Columns()) + "  ");
    Put(screen, 2, 0, std::string(160, ' '));
    Put(screen, 2, 0, words.size() > 160 ? words.substr(words.size() - 160) : words);
    Put(screen, 3, 0, words.size() > 80 ? words.substr(80, 80) : "");
    screen.Present();
    keyboard.WaitForKey(50);
    if (break_signal.TakeBreak()) ++breaks;
    while (keyboard.KeyWaiting()) {
      const uint16_t word = keyboard.ReadKeyWord();
      if ((word & 0xFF) == 'q') {
        for (ScreenCell& cell : screen.Cells()) cell = ScreenCell{};
        Put(screen, 0, 0, "probe ended");
        screen.Close();
        return;
      }
      if ((word & 0xFF) == '5') {
        if (screen.SetRows(50)) {
          Put(screen, 0, 0, "probe ready");
          Put(screen, 49, 0, "last line of 50");
        }
      }
      words += Hex(word, 4) + " ";
    }
  }
}

class TmuxPane : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "tmux is not installed";
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    const std::string probe = std::string(self) +
                              " --gtest_also_run_disabled_tests"
                              " --gtest_filter=TerminalProbe.DISABLED_ShowKeysInATerminal";
    // A server of our own, so that no one's tmux sessions are touched.
    tmux_ = "tmux -L sheetrun-probe-" + std::to_string(getpid()) + " -f /dev/null";
    const std::string command = probe + "; echo probe-exit=$?; sleep 60";
    ASSERT_EQ(std::system((tmux_ + " new-session -d -x 80 -y 25 '" + command + "'").c_str()), 0);
    started_ = true;
    ASSERT_TRUE(WaitFor("probe ready")) << Screen();
  }
  void TearDown() override {
    if (started_) std::system((tmux_ + " kill-server 2>/dev/null").c_str());
  }

  std::string Screen(const char* options = "") {
    return e2e::Output(tmux_ + " capture-pane -p " + options);
  }
  bool WaitFor(const std::string& text, const char* options = "") {
    for (int i = 0; i < 100; ++i) {
      if (Screen(options).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void Send(const std::string& keys) {
    std::system((tmux_ + " send-keys " + keys).c_str());
    // One key at a time, so that an Escape and what follows it are not taken for one key.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }

  std::string tmux_;
  bool started_ = false;
};

TEST_F(TmuxPane, KeysArriveAsThePcKeyWords) {
  struct Key {
    const char* tmux_name;
    const char* word;
  } keys[] = {
      {"C-Left", "7300"}, {"C-Right", "7400"}, {"BTab", "0F00"},   {"F5", "3F00"},
      {"S-F1", "5400"},   {"C-F1", "5E00"},    {"M-F3", "6A00"},   {"M-a", "1E00"},
      {"IC", "5200"},     {"DC", "5300"},      {"Home", "4700"},   {"End", "4F00"},
      {"PPage", "4900"},  {"NPage", "5100"},   {"Escape", "011B"}, {"Enter", "1C0D"},
  };
  std::string expected;
  for (const Key& key : keys) {
    Send(key.tmux_name);
    expected += std::string(key.word) + " ";
  }
  EXPECT_TRUE(WaitFor(expected.substr(0, 79))) << Screen();
  EXPECT_TRUE(WaitFor(expected.substr(80, 79))) << Screen();
}

TEST_F(TmuxPane, CtrlCAndCtrlBackslashAreBreaksAndCtrlSIsScrollLock) {
  Send("C-c");
  EXPECT_TRUE(WaitFor("breaks 1")) << Screen();
  Send("'C-\\'");
  EXPECT_TRUE(WaitFor("breaks 2")) << Screen();
  Send("C-s");
  EXPECT_TRUE(WaitFor("shift 10")) << Screen();
  Send("C-s");
  EXPECT_TRUE(WaitFor("shift 00")) << Screen();
}

TEST_F(TmuxPane, CodePage437AndColoursAreShown) {
  std::string screen = Screen();
  EXPECT_NE(screen.find("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90\xE2\x95\x97"), std::string::npos)
      << screen;                                                          // ╔══╗
  EXPECT_NE(screen.find("\xE2\x96\x91\xE2\x96\x92"), std::string::npos);  // ░▒
  const std::string coloured = Screen("-e");
  // Bright white on blue, and bright yellow on red, in any of the forms tmux writes them.
  EXPECT_NE(coloured.find("44m"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("41m"), std::string::npos) << coloured;
}

TEST_F(TmuxPane, ResizingShowsWhatFitsThenAllAndFiftyLinesNeedTheRows) {
  std::system((tmux_ + " resize-window -x 60 -y 20").c_str());
  EXPECT_TRUE(WaitFor("Needs 25 rows and 80 columns (has 20 and 60)")) << Screen();
  std::system((tmux_ + " resize-window -x 80 -y 25").c_str());
  EXPECT_TRUE(WaitFor("last line of 25")) << Screen();
  EXPECT_EQ(Screen().find("Needs"), std::string::npos);
  Send("5");
  EXPECT_TRUE(WaitFor("rows 25")) << Screen();  // the terminal has not the rows: refused
  std::system((tmux_ + " resize-window -x 80 -y 50").c_str());
  ASSERT_TRUE(WaitFor("terminal 50x80")) << Screen();
  Send("5");
  EXPECT_TRUE(WaitFor("last line of 50")) << Screen();
  EXPECT_TRUE(WaitFor("rows 50")) << Screen();
}

TEST_F(TmuxPane, TheTerminalIsGivenBackAtTheEnd) {
  Send("q");
  EXPECT_TRUE(WaitFor("probe-exit=0")) << Screen();
  const std::string screen = Screen();
  // The closing screen's text is printed into the normal screen after curses has left it.
  EXPECT_NE(screen.find("probe ended"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("probe ready"), std::string::npos) << screen;
}

}  // namespace
}  // namespace sheetrun::host
