#pragma once
// The one curses session of a run, shared by the screen and the keyboard. It starts on first use,
// not at construction, so that a run that never draws or reads a key needs no terminal; it is
// left again on every way out (Stop, the destructor, fatal signals).
#include <array>
#include <cstdint>

struct screen;

namespace sheetrun::host {

class Terminal {
 public:
  Terminal() = default;
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Starts curses; throws TerminalUnavailable with a one-line reason when it cannot.
  void Start();
  bool Started() const { return session_ != nullptr; }
  // Leaves curses for good (the terminal as it was before).
  void Stop();
  // Hands the terminal to another program and takes it back (the system shell).
  void Suspend();
  void Resume();

  // The terminal's size; before the start, as the tty reports it (25 x 80 when it cannot say).
  int Lines() const;
  int Columns() const;

  // The colour pair of a PC foreground (0-15) and background (0-7); 0 when the terminal has no
  // colours or no pairs left. bold_needed: the terminal has 8 colours, so a bright foreground
  // needs A_BOLD.
  short Pair(int foreground, int background, bool& bold_needed);
  bool HasColours() const { return colours_ >= 8; }

  // Counts the moments when what the terminal shows is no longer known (resize, return from the
  // shell): the screen then draws every cell again.
  uint64_t Generation() const { return generation_; }
  void Invalidate() { ++generation_; }

 private:
  screen* session_ = nullptr;
  int colours_ = 0;
  int pairs_available_ = 0;
  short next_pair_ = 1;
  std::array<short, 16 * 8> pairs_{};  // 0: not made yet
  uint64_t generation_ = 0;
};

}  // namespace sheetrun::host
