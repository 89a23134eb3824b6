#include "host/linux/Terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/linux/FatalSignals.h"
#include "host/linux/TerminalUnavailable.h"

namespace sheetrun::host {

struct Terminal::Session {
  SCREEN* screen = nullptr;
  FILE* out = nullptr;
  FILE* in = nullptr;
  bool own_files = false;  // files of a handed-over pseudo-terminal, closed with the session

  ~Session() {
    if (screen != nullptr) {
      endwin();
      delscreen(screen);
    }
    if (own_files) {
      if (out != nullptr) std::fclose(out);
      if (in != nullptr) std::fclose(in);
    }
  }
};

namespace {

bool WindowSize(int fd, int& row_count, int& column_count) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return false;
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

bool HasCapability(const char* name) {
  char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
}

}  // namespace

Terminal::Terminal() = default;
Terminal::Terminal(TerminalPorts ports) : ports_(std::move(ports)) {}
Terminal::~Terminal() {
  Stop();
}

void Terminal::Start() {
  if (session_ != nullptr) return;
  if (!isatty(ports_.input_fd) || !isatty(ports_.output_fd)) {
    throw TerminalUnavailable(
        "sheetrun: no terminal (standard input and output must be a terminal; "
        "--headless runs without one)");
  }
  std::string type = ports_.type;
  if (type.empty()) {
    const char* from_environment = std::getenv("TERM");
    if (from_environment != nullptr) type = from_environment;
  }
  if (type.empty()) {
    throw TerminalUnavailable("sheetrun: the terminal type is not set (TERM is empty)");
  }
  int error = 0;
  // Asks terminfo first so that curses does not print its own message and exit.
  if (setupterm(type.c_str(), ports_.output_fd, &error) != OK) {
    throw TerminalUnavailable("sheetrun: unknown terminal type \"" + type + "\"");
  }
  // A screen of cells needs a cursor that can be put anywhere; a terminal that only prints lines
  // (TERM=dumb, a hard-copy type) would show nothing at all.
  const char* place_cursor = tigetstr(const_cast<char*>("cup"));
  const bool addressable = place_cursor != nullptr && place_cursor != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) {
    throw TerminalUnavailable("sheetrun: the terminal \"" + type +
                              "\" cannot place the cursor (set TERM to the terminal's type, or use "
                              "--headless)");
  }
  ChooseUtf8Locale();
  // The size comes from the terminal, so that a resize is followed; LINES and COLUMNS of the
  // environment count only when it cannot say.
  use_env(TRUE);
  use_tioctl(TRUE);
  // A Ctrl+S typed before the start (flow control still on) would hold every write to come.
  tcflow(ports_.output_fd, TCOON);
  auto session = std::make_unique<Session>();
  if (ports_.input_fd == STDIN_FILENO && ports_.output_fd == STDOUT_FILENO) {
    session->out = stdout;
    session->in = stdin;
  } else {
    session->own_files = true;
    session->out = fdopen(dup(ports_.output_fd), "w");
    session->in = fdopen(dup(ports_.input_fd), "r");
    if (session->out == nullptr || session->in == nullptr) {
      throw TerminalUnavailable("sheetrun: cannot open the terminal");
    }
  }
  session->screen = newterm(type.c_str(), session->out, session->in);
  if (session->screen == nullptr) {
    throw TerminalUnavailable("sheetrun: cannot use the terminal \"" + type + "\"");
  }
  set_term(session->screen);
  session_ = std::move(session);
  SetModes();
  colours_ = 0;
  if (has_colors()) {
    start_color();
    // What curses clears, and all that lies beyond the PC screen, stays in the terminal's own
    // colours.
    use_default_colors();
    colours_ = COLORS;
  }
  has_blink_ = HasCapability("blink");
  pen_ = std::make_unique<TerminalPen>(colours_);
  FatalSignals::Install();
  ++generation_;
}

void Terminal::SetModes() {
  // cbreak rather than raw: Ctrl+C (and Ctrl+\) stay signals, the Ctrl+Break of this program,
  // which reach it even while it computes and reads no keys. Flow control is switched off so that
  // Ctrl+S and Ctrl+Q reach the program as keys.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  termios modes{};
  if (tcgetattr(ports_.input_fd, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_cc[VINTR] = 0x03;
    modes.c_cc[VQUIT] = 0x1C;
    tcsetattr(ports_.input_fd, TCSANOW, &modes);
    def_prog_mode();
  }
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  erase();
}

void Terminal::Settle(bool place_cursor) {
  if (session_ == nullptr || pen_ == nullptr) return;
  std::string bytes;
  pen_->Normal(bytes);
  // Curses last left the cursor at the top left (the screen never moves it).
  if (place_cursor) pen_->MoveTo(bytes, 0, 0);
  if (!bytes.empty()) Send(bytes);
}

void Terminal::Stop() {
  if (session_ == nullptr) return;
  Settle(true);
  pen_.reset();
  session_.reset();
  std::fflush(stdout);
}

void Terminal::Suspend() {
  if (session_ == nullptr) return;
  Settle(true);
  endwin();
  pen_->Forget();
}

void Terminal::Resume() {
  if (session_ == nullptr) return;
  reset_prog_mode();
  clearok(stdscr, TRUE);
  refresh();
  pen_->AfterCurses();
  ++generation_;
}

void Terminal::Invalidate() {
  ++generation_;
  // Curses may now draw the terminal again (after a resize) before the screen does.
  Settle(false);
}

void Terminal::ClearForCells() {
  Start();
  Settle(false);
  erase();
  move(0, 0);
  clearok(stdscr, TRUE);
  refresh();
  pen_->AfterCurses();
}

void Terminal::Send(const std::string& bytes) {
  std::FILE* out = session_->out;
  std::fflush(out);
  size_t done = 0;
  const int fd = fileno(out);
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal went away: nothing more to show it
    }
    done += static_cast<size_t>(n);
  }
}

void Terminal::WriteRaw(const std::string& bytes, bool clear_first) {
  Start();
  if (clear_first) {
    ClearForCells();
  } else {
    Settle(false);
  }
  Send(bytes);
  pen_->Forget();
}

void Terminal::CellPixels(int& width, int& height) const {
  width = height = 0;
  winsize size{};
  if (ioctl(ports_.output_fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return;
  }
  width = size.ws_xpixel / size.ws_col;
  height = size.ws_ypixel / size.ws_row;
}

int Terminal::Lines() const {
  if (session_ != nullptr) return LINES;
  int row_count = 25, column_count = 80;
  WindowSize(ports_.output_fd, row_count, column_count);
  return row_count;
}

int Terminal::Columns() const {
  if (session_ != nullptr) return COLS;
  int row_count = 25, column_count = 80;
  WindowSize(ports_.output_fd, row_count, column_count);
  return column_count;
}

}  // namespace sheetrun::host
