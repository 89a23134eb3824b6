// The terminal front end over a pseudo-terminal: the keys as real terminfo entries decode them,
// what the screen sends for a change, and how it follows a resize.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "host/Keyboard.h"
#include "host/linux/LinuxKeyboard.h"
#include "host/linux/LinuxTextScreen.h"
#include "host/linux/PseudoTerminal.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {
namespace {

class TerminalFrontEnd {
 public:
  explicit TerminalFrontEnd(const std::string& type, int rows = 25, int columns = 80)
      : pty(rows, columns), terminal({pty.ProgramFd(), pty.ProgramFd(), type}) {
    // Taken at once, as a run takes it: flow control is off before the first key is typed.
    terminal.Start();
  }
  ~TerminalFrontEnd() {
    // The screen prints what it still shows when it closes: nothing, here.
    for (ScreenCell& cell : screen.Cells()) cell = ScreenCell{};
  }

  // The key words that the typed bytes give (waiting for `count` of them, or a while).
  std::vector<uint16_t> Words(std::string_view bytes, size_t count) {
    pty.Type(bytes);
    std::vector<uint16_t> words;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (words.size() < count && std::chrono::steady_clock::now() < until) {
      keyboard.WaitForKey(20);
      while (keyboard.KeyWaiting()) words.push_back(keyboard.ReadKeyWord());
    }
    // Anything more that the bytes gave.
    keyboard.WaitForKey(60);
    while (keyboard.KeyWaiting()) words.push_back(keyboard.ReadKeyWord());
    return words;
  }

  void Put(int row, int column, const std::string& text, uint8_t attribute = 0x07) {
    for (size_t i = 0; i < text.size(); ++i) {
      screen.At(row, column + static_cast<int>(i)) = {static_cast<uint8_t>(text[i]), attribute};
    }
  }

  // Resizes the terminal and lets the front end see it as it would in a run.
  void Resize(int rows, int columns) {
    pty.Resize(rows, columns);
    raise(SIGWINCH);
    keyboard.WaitForKey(50);
  }

  PseudoTerminal pty;
  Terminal terminal;
  LinuxTextScreen screen{terminal};
  LinuxKeyboard keyboard{terminal};
};

struct KeyCase {
  const char* bytes;
  std::vector<uint16_t> words;
};

void ExpectKeys(const std::string& type, const std::vector<KeyCase>& cases) {
  TerminalFrontEnd front(type);
  ASSERT_TRUE(front.pty.Ok());
  for (const KeyCase& c : cases) {
    EXPECT_EQ(front.Words(c.bytes, c.words.size()), c.words)
        << type << ": " << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(LinuxTerminal, XtermKeysGiveThePcKeyWords) {
  ExpectKeys("xterm-256color",
             {
                 {"\x1b[1;5D", {0x7300}},   // Ctrl+Left
                 {"\x1b[1;5C", {0x7400}},   // Ctrl+Right
                 {"\x1b[Z", {0x0F00}},      // Shift+Tab
                 {"\x1bOP", {0x3B00}},      // F1
                 {"\x1b[21~", {0x4400}},    // F10
                 {"\x1b[1;2P", {0x5400}},   // Shift+F1
                 {"\x1b[15;5~", {0x6200}},  // Ctrl+F5
                 {"\x1b[1;3R", {0x6A00}},   // Alt+F3
                 {"\x1b\x1bOR", {0x6A00}},  // Alt+F3 as Escape then F3
                 {"\x1bx", {0x2D00}},       // Alt+X
                 {"\x1b", {0x011B}},        // Esc alone
                 {"\x1b\x1b", {0x011B, 0x011B}},
                 {"\x1b[2~\x1b[3~", {0x5200, 0x5300}},  // Ins, Del
                 {"\x1bOH\x1bOF", {0x4700, 0x4F00}},    // Home, End
                 {"\x1b[5~\x1b[6~", {0x4900, 0x5100}},  // PgUp, PgDn
                 {"\x1bOA\x1b[B", {0x4800, 0x5000}},    // Up, and Down as in cursor mode
                 {"\x7f\r\t", {0x0E08, 0x1C0D, 0x0F09}},
                 {"a\xc3\xa9", {0x1E61, 0x0082}},  // a and é
             });
}

TEST(LinuxTerminal, SequencesTheTerminfoEntryLacksAreStillKeys) {
  // tmux under TERM=screen sends xterm's modified keys, which that entry does not list.
  ExpectKeys("screen", {
                           {"\x1b[1;5D", {0x7300}},
                           {"\x1b[1;2P", {0x5400}},
                           {"\x1b[15;3~", {0x6C00}},
                           {"\x1b[", {0x1A00}},  // Alt+[ after all
                           {"\x1bO", {0x1800}},  // Alt+O
                           {"\x1b[99~x", {0x2D78}},
                       });
}

TEST(LinuxTerminal, TheLinuxConsoleNumbersShiftedFunctionKeysAfterF10) {
  ExpectKeys("linux", {
                          {"\x1b[[A", {0x3B00}},   // F1
                          {"\x1b[23~", {0x5400}},  // Shift+F1
                          {"\x1b[25~", {0x5600}},  // Shift+F3
                          {"\x1b[34~", {0x5D00}},  // Shift+F10
                      });
}

TEST(LinuxTerminal, SubstituteKeysAndTheShiftByte) {
  TerminalFrontEnd front("xterm-256color");
  ASSERT_TRUE(front.pty.Ok());
  EXPECT_EQ(front.Words("\x13", 0), std::vector<uint16_t>{});
  EXPECT_EQ(front.keyboard.ShiftByte() & kScrollLock, kScrollLock);
  EXPECT_EQ(front.Words("\x01q\x06"
                        "c2",
                        2),
            (std::vector<uint16_t>{0x1000, 0x5F00}));
  // The Ctrl of the last key shows in the shift byte for a moment, then goes.
  EXPECT_EQ(front.keyboard.ShiftByte() & (kCtrl | kAlt), kCtrl);
  auto start = std::chrono::steady_clock::now();
  while ((front.keyboard.ShiftByte() & kCtrl) != 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    front.keyboard.WaitForKey(1000);
  }
  EXPECT_EQ(front.keyboard.ShiftByte() & kCtrl, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // A key without modifiers takes them away at once.
  front.Words("\x1b[1;3A", 1);
  EXPECT_EQ(front.keyboard.ShiftByte() & kAlt, kAlt);
  front.Words("x", 1);
  EXPECT_EQ(front.keyboard.ShiftByte() & kAlt, 0);
  EXPECT_EQ(front.Words("\x13", 0), std::vector<uint16_t>{});
  EXPECT_EQ(front.keyboard.ShiftByte() & kScrollLock, 0);
}

TEST(LinuxTerminal, OnlyChangedCellsAreSent) {
  TerminalFrontEnd front("xterm-256color");
  ASSERT_TRUE(front.pty.Ok());
  // Letters that never repeat along a row, so that each cell is sent as itself.
  for (int row = 0; row < 25; ++row) {
    std::string letters;
    for (int column = 0; column < 80; ++column)
      letters += static_cast<char>('a' + (row + column) % 26);
    front.Put(row, 0, letters, 0x1F);
  }
  front.screen.Present();
  const std::string first = front.pty.TakeOutput();
  EXPECT_GT(first.size(), 2000u);
  front.screen.Present();
  EXPECT_EQ(front.pty.TakeOutput(), "");
  // One box character.
  front.screen.At(3, 10) = {0xC4, 0x1F};
  front.screen.Present();
  const std::string one = front.pty.TakeOutput();
  EXPECT_NE(one.find("\xE2\x94\x80"), std::string::npos);
  EXPECT_LT(one.size(), 40u) << testing::PrintToString(one);
  // A pointer move: the highlight leaves nine cells of one row for nine of the next, and the
  // cell line changes.
  for (int column = 4; column < 13; ++column) {
    front.screen.At(5, column).attribute = 0x70;
  }
  front.screen.Present();
  front.pty.TakeOutput();
  for (int column = 4; column < 13; ++column) {
    front.screen.At(5, column).attribute = 0x1F;
    front.screen.At(6, column).attribute = 0x70;
  }
  front.Put(0, 0, "A3: (V) 1234.5", 0x1F);
  front.screen.Present();
  const std::string move = front.pty.TakeOutput();
  EXPECT_EQ(front.screen.CellsSentLastTime(), 18 + 14);
  EXPECT_LT(move.size(), 200u) << testing::PrintToString(move);
}

// The parameters of every SGR sequence in the bytes, in order, whether each came alone
// ("\e[44m") or with others ("\e[37;44m").
std::vector<int> SgrParameters(const std::string& bytes) {
  std::vector<int> out;
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < bytes.size() &&
           (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
      ++end;
    if (end >= bytes.size() || bytes[end] != 'm') continue;
    std::string parameters = bytes.substr(at + 2, end - at - 2);
    std::stringstream in(parameters);
    for (std::string one; std::getline(in, one, ';');)
      out.push_back(one.empty() ? 0 : std::stoi(one));
    if (parameters.empty()) out.push_back(0);
  }
  return out;
}

bool HasParameter(const std::string& bytes, int parameter) {
  const std::vector<int> all = SgrParameters(bytes);
  return std::find(all.begin(), all.end(), parameter) != all.end();
}

TEST(LinuxTerminal, PcColoursAndBlinkReachTheTerminal) {
  TerminalFrontEnd front("xterm-256color");
  ASSERT_TRUE(front.pty.Ok());
  front.screen.Present();
  front.pty.TakeOutput();
  front.Put(2, 2, "x", 0x17);  // grey on blue: ANSI colour 4, not 1 (red)
  front.screen.Present();
  const std::string blue = front.pty.TakeOutput();
  EXPECT_TRUE(HasParameter(blue, 44)) << testing::PrintToString(blue);
  EXPECT_FALSE(HasParameter(blue, 41)) << testing::PrintToString(blue);
  front.Put(2, 2, "x", 0x84);  // blinking red on black
  front.screen.Present();
  const std::string blink = front.pty.TakeOutput();
  EXPECT_TRUE(HasParameter(blink, 5)) << testing::PrintToString(blink);
  EXPECT_TRUE(HasParameter(blink, 31)) << testing::PrintToString(blink);
}

TEST(LinuxTerminal, ASmallTerminalShowsWhatFitsAndWhatIsNeededAndAResizeRedrawsAll) {
  TerminalFrontEnd front("xterm-256color", 20, 60);
  ASSERT_TRUE(front.pty.Ok());
  front.Put(24, 0, "status line");
  front.Put(18, 0, "row nineteen");
  front.screen.Present();
  std::string shown = front.pty.TakeOutput();
  EXPECT_NE(shown.find("Needs 25 rows and 80 columns (has 20 and 60)"), std::string::npos)
      << testing::PrintToString(shown);
  EXPECT_NE(shown.find("row nineteen"), std::string::npos);
  EXPECT_EQ(shown.find("status line"), std::string::npos);
  EXPECT_EQ(front.screen.At(19, 0).character, ' ');  // the buffer is not touched

  front.Resize(25, 80);
  front.screen.Present();
  shown = front.pty.TakeOutput();
  EXPECT_NE(shown.find("status line"), std::string::npos) << testing::PrintToString(shown);
  EXPECT_NE(shown.find("row nineteen"), std::string::npos);
  EXPECT_EQ(shown.find("Needs"), std::string::npos);
  EXPECT_EQ(front.screen.MaxRows(), 25);

  // 43 and 50 lines once the terminal has the rows.
  EXPECT_FALSE(front.screen.SetRows(50));
  front.Resize(50, 100);
  EXPECT_EQ(front.screen.MaxRows(), 50);
  EXPECT_TRUE(front.screen.SetRows(50));
  front.Put(49, 0, "line fifty");
  front.screen.Present();
  EXPECT_NE(front.pty.TakeOutput().find("line fifty"), std::string::npos);
  front.Resize(44, 100);
  EXPECT_EQ(front.screen.MaxRows(), 43);
}

}  // namespace
}  // namespace sheetrun::host
