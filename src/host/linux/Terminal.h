#pragma once
// The one curses session of a run, shared by the screen and the keyboard. It starts on first use,
// not at construction, so that a run that never draws or reads a key needs no terminal; it is
// left again on every way out (Stop, the destructor, fatal signals).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "host/linux/TerminalPen.h"

namespace sheetrun::host {

// Where the terminal is: the user's (standard input and output, $TERM) unless a test or a
// benchmark hands over a pseudo-terminal of its own.
struct TerminalPorts {
  int input_fd = 0;
  int output_fd = 1;
  std::string type;  // empty: $TERM
};

class Terminal {
 public:
  Terminal();
  explicit Terminal(TerminalPorts ports);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Starts curses; throws TerminalUnavailable with a one-line reason when it cannot.
  void Start();
  bool Started() const { return session_ != nullptr; }
  // Leaves curses for good (the terminal as it was before).
  void Stop();
  // Hands the terminal to another program and takes it back (the system shell); a resize
  // meanwhile is followed as any other.
  void Suspend();
  void Resume();

  // The terminal's size; before the start, as the tty reports it (25 x 80 when it cannot say).
  int Lines() const;
  int Columns() const;
  int InputFd() const { return ports_.input_fd; }
  int OutputFd() const { return ports_.output_fd; }

  bool HasColours() const { return colours_ >= 8; }
  bool HasSixteenColours() const { return colours_ >= 16; }
  int Colours() const { return colours_; }
  bool HasBlink() const { return has_blink_; }

  // Counts the moments when what the terminal shows is no longer known (start, resize, return
  // from the shell): the screen then draws every cell again.
  uint64_t Generation() const { return generation_; }
  void Invalidate();

  // What puts the text screen's cells on the terminal (started terminal only).
  TerminalPen& Pen() { return *pen_; }
  // Bytes to the terminal now, past curses.
  void Send(const std::string& bytes);
  // Clears the terminal through curses, so that curses knows it holds nothing of its own, for a
  // screen drawn again from nothing.
  void ClearForCells();

  // A picture (a graph) covers the terminal: the text screen is not drawn until it goes.
  bool PictureShown() const { return picture_shown_; }
  void SetPictureShown(bool shown) { picture_shown_ = shown; }
  // Bytes straight to the terminal, past curses (the escape sequences of a picture). The curses
  // screen is cleared first, so that it knows the terminal holds nothing of its own.
  void WriteRaw(const std::string& bytes, bool clear_first);
  // The size of one character cell in pixels, as the terminal reports it (0 when it does not).
  void CellPixels(int& width, int& height) const;

 private:
  struct Session;  // the curses SCREEN and the files it writes and reads
  void SetModes();
  // The terminal's own attributes again, and the cursor where curses left it, before curses (or
  // another program) writes.
  void Settle(bool place_cursor);

  TerminalPorts ports_;
  std::unique_ptr<Session> session_;
  int colours_ = 0;
  bool has_blink_ = false;
  std::unique_ptr<TerminalPen> pen_;
  uint64_t generation_ = 0;
  bool picture_shown_ = false;
};

}  // namespace sheetrun::host
