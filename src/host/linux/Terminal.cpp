#include "host/linux/Terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/linux/FatalSignals.h"
#include "host/linux/TerminalUnavailable.h"

namespace sheetrun::host {
namespace {

// PC colour numbers (blue is 1, red 4) in curses order (red is 1, blue 4).
constexpr short kCursesOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool WindowSize(int& row_count, int& column_count) {
  winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return false;
  row_count = size.ws_row;
  column_count = size.ws_col;
  return true;
}

// Code page 437 needs a UTF-8 character set to be drawn.
void ChooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

}  // namespace

Terminal::~Terminal() { Stop(); }

void Terminal::Start() {
  if (session_ != nullptr) return;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw TerminalUnavailable("sheetrun: no terminal (standard input and output must be a terminal; "
                              "--headless runs without one)");
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw TerminalUnavailable("sheetrun: the terminal type is not set (TERM is empty)");
  }
  int error = 0;
  // Asks terminfo first so that curses does not print its own message and exit.
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    throw TerminalUnavailable(std::string("sheetrun: unknown terminal type \"") + type + "\"");
  }
  del_curterm(cur_term);
  ChooseUtf8Locale();
  session_ = newterm(type, stdout, stdin);
  if (session_ == nullptr) {
    throw TerminalUnavailable(std::string("sheetrun: cannot use the terminal \"") + type + "\"");
  }
  set_term(session_);
  // cbreak rather than raw: Ctrl+C stays a signal, the Ctrl+Break of this program, which reaches
  // it even while it computes and reads no keys. Flow control is switched off so that Ctrl+S and
  // Ctrl+Q reach the program as keys.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  termios modes {};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  if (has_colors()) {
    start_color();
    colours_ = COLORS;
    pairs_available_ = COLOR_PAIRS;
  }
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  erase();
  FatalSignals::Install();
  ++generation_;
}

void Terminal::Stop() {
  if (session_ == nullptr) return;
  endwin();
  delscreen(session_);
  session_ = nullptr;
  pairs_.fill(0);
  next_pair_ = 1;
  std::fflush(stdout);
}

void Terminal::Suspend() {
  if (session_ != nullptr) endwin();
}

void Terminal::Resume() {
  if (session_ == nullptr) return;
  reset_prog_mode();
  clearok(stdscr, TRUE);
  refresh();
  ++generation_;
}

int Terminal::Lines() const {
  if (session_ != nullptr) return LINES;
  int row_count = 25, column_count = 80;
  WindowSize(row_count, column_count);
  return row_count;
}

int Terminal::Columns() const {
  if (session_ != nullptr) return COLS;
  int row_count = 25, column_count = 80;
  WindowSize(row_count, column_count);
  return column_count;
}

short Terminal::Pair(int foreground, int background, bool& bold_needed) {
  bold_needed = false;
  if (!HasColours()) return 0;
  bool sixteen = colours_ >= 16;
  if (!sixteen) {
    bold_needed = foreground >= 8;
    foreground &= 7;
  }
  short& pair = pairs_[static_cast<size_t>(background * 16 + foreground)];
  if (pair == 0) {
    if (next_pair_ >= pairs_available_) return 0;
    short curses_foreground = static_cast<short>(kCursesOfPc[foreground & 7] + (foreground >= 8 ? 8 : 0));
    init_pair(next_pair_, curses_foreground, kCursesOfPc[background & 7]);
    pair = next_pair_++;
  }
  return pair;
}

}  // namespace sheetrun::host
