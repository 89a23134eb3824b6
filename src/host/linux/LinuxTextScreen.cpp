#include "host/linux/LinuxTextScreen.h"

#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/Cp437.h"
#include "host/linux/CellStyle.h"

namespace sheetrun::host {

int LinuxTextScreen::MaxRows() const {
  int lines = terminal_.Lines();
  if (lines >= 50) return 50;
  if (lines >= 43) return 43;
  return 25;
}

void LinuxTextScreen::Draw(int row, int column, const ScreenCell& cell) {
  TerminalLook look{terminal_.HasColours(), terminal_.HasSixteenColours(), terminal_.HasBlink()};
  CellStyle style = StyleOfAttribute(cell.attribute, look);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  short pair = look.colours ? terminal_.Pair(style.foreground, style.background) : 0;
  char32_t glyph = style.blank ? U' ' : Cp437ToUnicode(cell.character);
  wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t drawn;
  setcchar(&drawn, text, attributes, pair, nullptr);
  mvadd_wch(row, column, &drawn);
  ++cells_sent_;
}

void LinuxTextScreen::DrawNotice(int line, const std::string& notice) {
  attr_t attributes = A_REVERSE;
  short pair = terminal_.HasColours() ? terminal_.Pair(7, 0) : 0;
  attr_set(attributes, pair, nullptr);
  mvaddnstr(line, 0, notice.c_str(), static_cast<int>(notice.size()));
  attr_set(A_NORMAL, 0, nullptr);
}

void LinuxTextScreen::Present() {
  if (closed_) return;
  terminal_.Start();
  cells_sent_ = 0;
  // A graph covers the terminal: the text screen waits until it is removed.
  if (terminal_.PictureShown()) return;
  auto cells = Cells();
  const int lines = terminal_.Lines();
  const int columns = terminal_.Columns();
  const ScreenFit fit = FitScreen(Rows(), Columns(), lines, columns);
  const bool unknown = generation_ != terminal_.Generation();
  const bool everything = unknown || shown_.size() != cells.size() || fit.rows != fit_.rows ||
                          fit.columns != fit_.columns || fit.notice != fit_.notice;
  if (everything) {
    erase();
    // What the terminal shows is not known (the start, a resize, the shell): clear it for real.
    if (unknown) clearok(stdscr, TRUE);
    shown_.assign(cells.begin(), cells.end());
    generation_ = terminal_.Generation();
    fit_ = fit;
    notice_.clear();
  }
  for (int row = 0; row < fit.rows; ++row) {
    for (int column = 0; column < fit.columns; ++column) {
      size_t index = static_cast<size_t>(row * kColumns + column);
      if (everything || shown_[index] != cells[index]) {
        Draw(row, column, cells[index]);
        shown_[index] = cells[index];
      }
    }
  }
  if (fit.notice) {
    std::string notice = SizeNotice(Rows(), Columns(), lines, columns);
    if (notice != notice_) {
      DrawNotice(lines - 1, notice);
      notice_ = notice;
    }
  }
  bool visible = CursorVisible() && CursorRow() < fit.rows && CursorColumn() < fit.columns;
  if (visible) {
    // A cursor from the top scan line is a block; the usual one is an underline.
    curs_set((CursorStartLine() & 0x1F) <= 3 ? 2 : 1);
    move(CursorRow(), CursorColumn());
  } else {
    curs_set(0);
  }
  refresh();
}

void LinuxTextScreen::Close() {
  if (closed_) return;
  closed_ = true;
  terminal_.Stop();
  std::vector<std::string> lines;
  for (int row = 0; row < Rows(); ++row) {
    std::string line;
    size_t kept = 0;
    for (int column = 0; column < kColumns; ++column) {
      uint8_t character = At(row, column).character;
      char32_t glyph = Cp437ToUnicode(character);
      if (glyph == U'\u00A0') glyph = U' ';
      AppendUtf8(line, glyph);
      if (glyph != U' ') kept = line.size();
    }
    line.resize(kept);
    lines.push_back(line);
  }
  auto first =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  auto last =
      std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return !l.empty(); });
  if (first == lines.end()) return;
  for (auto it = first; it != last.base(); ++it) {
    std::fputs(it->c_str(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

}  // namespace sheetrun::host
