#include "host/linux/LinuxTextScreen.h"

#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/Cp437.h"

namespace sheetrun::host {

int LinuxTextScreen::MaxRows() const {
  int lines = terminal_.Lines();
  if (lines >= 50) return 50;
  if (lines >= 43) return 43;
  return 25;
}

void LinuxTextScreen::Draw(int row, int column, const ScreenCell& cell) {
  int foreground = cell.attribute & 0x0F;
  int background = (cell.attribute >> 4) & 0x07;
  attr_t attributes = A_NORMAL;
  short pair = 0;
  char32_t glyph = Cp437ToUnicode(cell.character);
  if (terminal_.HasColours()) {
    bool bold = false;
    pair = terminal_.Pair(foreground, background, bold);
    if (bold) attributes |= A_BOLD;
  } else {
    // Monochrome: a background makes reverse video, a bright foreground bold; black on black
    // stays invisible.
    if (background != 0) attributes |= A_REVERSE;
    if (foreground >= 8) attributes |= A_BOLD;
    if (foreground == 0 && background == 0) glyph = U' ';
  }
  if ((cell.attribute & 0x80) != 0) attributes |= A_BLINK;
  wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t drawn;
  setcchar(&drawn, text, attributes, pair, nullptr);
  mvadd_wch(row, column, &drawn);
}

void LinuxTextScreen::Present() {
  if (closed_) return;
  terminal_.Start();
  auto cells = Cells();
  bool everything = generation_ != terminal_.Generation() || shown_.size() != cells.size();
  if (everything) {
    erase();
    shown_.assign(cells.begin(), cells.end());
    generation_ = terminal_.Generation();
  }
  int rows = std::min(Rows(), terminal_.Lines());
  int columns = std::min(Columns(), terminal_.Columns());
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      size_t index = static_cast<size_t>(row * kColumns + column);
      if (everything || shown_[index] != cells[index]) {
        Draw(row, column, cells[index]);
        shown_[index] = cells[index];
      }
    }
  }
  bool visible = CursorVisible() && CursorRow() < rows && CursorColumn() < columns;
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
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return !l.empty(); });
  if (first == lines.end()) return;
  for (auto it = first; it != last.base(); ++it) {
    std::fputs(it->c_str(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

}  // namespace sheetrun::host
