#pragma once
// The PC text screen in a terminal through curses: code page 437 drawn as Unicode, the PC's 16
// colours and blink as far as the terminal has them (see CellStyle), and only the cells that
// changed since the last Present. The terminal is taken on the first Present. A terminal of
// another size is handled as ScreenFit says; a resize or a return from the shell draws it all
// again. When the screen closes, the rows that still hold text are printed to stdout after curses
// has left, so that a message shown on the PC screen at the end (the syntax line, a failure at
// start) stays readable in the user's terminal.
#include <cstdint>
#include <string>
#include <vector>

#include "host/TextScreen.h"
#include "host/linux/ScreenFit.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {

class LinuxTextScreen : public TextScreen {
 public:
  explicit LinuxTextScreen(Terminal& terminal) : terminal_(terminal) {}
  ~LinuxTextScreen() override { Close(); }

  // 50 or 43 when the terminal has that many rows now, else 25.
  int MaxRows() const override;
  // Throws TerminalUnavailable when there is no usable terminal.
  void Present() override;
  // Leaves curses and prints what the screen still shows. Idempotent.
  void Close();

  // Cells handed to curses by the last Present (a measure of what it had to send).
  int CellsSentLastTime() const { return cells_sent_; }

 private:
  void Draw(int row, int column, const ScreenCell& cell);
  void DrawNotice(int line, const std::string& notice);

  Terminal& terminal_;
  std::vector<ScreenCell> shown_;  // what the terminal shows now
  uint64_t generation_ = 0;
  ScreenFit fit_;
  std::string notice_;
  int cells_sent_ = 0;
  bool closed_ = false;
};

}  // namespace sheetrun::host
