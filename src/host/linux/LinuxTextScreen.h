#pragma once
// The PC text screen in a terminal: code page 437 drawn as Unicode, the PC's 16 colours and blink
// as far as the terminal has them (see CellStyle), and only the cells that look different since
// the last Present, written by the terminal's pen (TerminalPen) in as few bytes as it takes;
// curses keeps the terminal's modes and clears it when it is drawn from nothing. The terminal is
// taken on the first Present. A terminal of
// another size is handled as ScreenFit says; a resize or a return from the shell draws it all
// again. When the screen closes, the rows that still hold text are printed to stdout after curses
// has left, so that a message shown on the PC screen at the end (the syntax line, a failure at
// start) stays readable in the user's terminal.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/TextScreen.h"
#include "host/linux/CellStyle.h"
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

  // Cells the last Present sent because they changed (a measure of what it had to send).
  int CellsSentLastTime() const { return cells_sent_; }

 private:
  // At most this many cells between two changed ones on a row are sent again instead of a move.
  static constexpr int kMostCellsSentAgain = 8;
  // Lines moved by the terminal's scrolling when the window scrolls, when that saves drawing
  // at least this many.
  static constexpr int kMostLinesScrolled = 4;
  static constexpr int kFewestLinesScrolled = 2;
  // Runs of cells that look the same: erased to the end of the line, erased, or one glyph
  // repeated, from this many on (fewer are shorter as they are).
  static constexpr int kFewestErasedToTheEnd = 4;
  static constexpr int kFewestErased = 10;
  static constexpr int kFewestRepeated = 7;

  // A cell as this terminal shows it.
  struct Drawn {
    char32_t glyph = U' ';
    CellStyle style;
    bool operator==(const Drawn&) const = default;
  };
  Drawn DrawnOf(const ScreenCell& cell) const;
  // The cursor to a cell, by a move or by sending the cells before it on its line again.
  void Place(std::string& out, int row, int column);
  // Draws the changed cell at (row, column) and, where that is shorter, the cells after it up
  // to `end` that look the same (stale: the line is drawn whole); the column after the last
  // cell drawn.
  int DrawRun(std::string& out, std::span<const ScreenCell> cells, int row, int column, int end,
              bool to_edge, bool stale);
  void DrawNotice(std::string& out, int line, const std::string& notice);
  bool RowsEqual(std::span<const ScreenCell> cells, int row, int shown_row, int width) const;
  void ScrollWhereItPays(std::string& out, std::span<const ScreenCell> cells, int rows, int width);

  Terminal& terminal_;
  TerminalLook look_;
  std::vector<ScreenCell> shown_;  // what the terminal shows now
  std::vector<bool> stale_rows_;   // lines whose cells the terminal shows in no known way
  uint64_t generation_ = 0;
  ScreenFit fit_;
  std::string notice_;
  int cells_sent_ = 0;
  bool closed_ = false;
};

}  // namespace sheetrun::host
