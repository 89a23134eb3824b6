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

LinuxTextScreen::Drawn LinuxTextScreen::DrawnOf(const ScreenCell& cell) const {
  CellStyle style = StyleOfAttribute(cell.attribute, look_);
  const char32_t glyph = style.blank ? U' ' : Cp437ToUnicode(cell.character);
  style.blank = false;
  return {glyph, style};
}

void LinuxTextScreen::Place(std::string& out, int row, int column) {
  TerminalPen& pen = terminal_.Pen();
  if (!pen.At(row, column)) {
    // A few cells back on the same row, in the attributes set: sent again, when that is
    // shorter than a move.
    int from_row = -1, from_column = -1;
    std::string again;
    if (pen.KnownPlace(from_row, from_column) && from_row == row && from_column < column &&
        column - from_column <= kMostCellsSentAgain) {
      for (int c = from_column; c < column; ++c) {
        const Drawn shown = DrawnOf(shown_[static_cast<size_t>(row * kColumns + c)]);
        if (!pen.HasStyle(shown.style)) {
          again.clear();
          break;
        }
        AppendUtf8(again, shown.glyph);
      }
    }
    if (!again.empty() && again.size() < pen.MoveCost(row, column)) {
      for (int c = from_column; c < column; ++c)
        pen.Put(out, DrawnOf(shown_[static_cast<size_t>(row * kColumns + c)]).glyph);
    } else {
      pen.MoveTo(out, row, column);
    }
  }
}

int LinuxTextScreen::DrawRun(std::string& out, std::span<const ScreenCell> cells, int row,
                             int column, int end, bool to_edge, bool stale) {
  TerminalPen& pen = terminal_.Pen();
  const size_t first = static_cast<size_t>(row * kColumns);
  const Drawn drawn = DrawnOf(cells[first + static_cast<size_t>(column)]);
  // The cells that look the same from here on: blanks of one background, or one glyph in one
  // style.
  const bool erasable = drawn.glyph == U' ' && pen.ErasesIn(drawn.style);
  int last = column + 1;
  while (last < end) {
    const Drawn next = DrawnOf(cells[first + static_cast<size_t>(last)]);
    if (erasable ? !(next.glyph == U' ' && pen.ErasesIn(next.style) &&
                     next.style.background == drawn.style.background)
                 : !(next == drawn))
      break;
    ++last;
  }
  const int count = last - column;
  Place(out, row, column);
  pen.SetStyle(out, drawn.style);
  bool done = false;
  if (erasable && last == end && to_edge && count >= kFewestErasedToTheEnd) {
    done = pen.EraseToEnd(out);
  } else if (erasable && count >= kFewestErased) {
    done = pen.Erase(out, count);
  } else if (count >= kFewestRepeated) {
    done = pen.PutRepeated(out, drawn.glyph, count);
  }
  if (!done) {
    pen.Put(out, drawn.glyph);
    last = column + 1;
  }
  for (int c = column; c < last; ++c) {
    const size_t index = first + static_cast<size_t>(c);
    if (stale || !(shown_[index] == cells[index])) ++cells_sent_;
    shown_[index] = cells[index];
  }
  return last;
}

bool LinuxTextScreen::RowsEqual(std::span<const ScreenCell> cells, int row, int shown_row,
                                int width) const {
  const size_t a = static_cast<size_t>(row * kColumns),
               b = static_cast<size_t>(shown_row * kColumns);
  return std::equal(cells.begin() + static_cast<std::ptrdiff_t>(a),
                    cells.begin() + static_cast<std::ptrdiff_t>(a + static_cast<size_t>(width)),
                    shown_.begin() + static_cast<std::ptrdiff_t>(b));
}

void LinuxTextScreen::ScrollWhereItPays(std::string& out, std::span<const ScreenCell> cells,
                                        int rows, int width) {
  // The lines that are shown a few lines higher or lower now (the window scrolled): the longest
  // run of them, counted by the lines it saves drawing.
  struct Shift {
    int first = 0, last = -1;  // new lines that the old ones give
    int by = 0;                // > 0: the old lines were `by` lines lower
    int saved = 0;
  } best;
  for (int by = -kMostLinesScrolled; by <= kMostLinesScrolled; ++by) {
    if (by == 0) continue;
    int run_first = -1, saved = 0;
    for (int row = 0; row <= rows; ++row) {
      const int from = row + by;
      const bool match = row < rows && from >= 0 && from < rows &&
                         !stale_rows_[static_cast<size_t>(from)] &&
                         RowsEqual(cells, row, from, width);
      if (match) {
        if (run_first < 0) run_first = row, saved = 0;
        if (!RowsEqual(cells, row, row, width)) ++saved;
        continue;
      }
      if (run_first >= 0 && saved > best.saved) best = {run_first, row - 1, by, saved};
      run_first = -1;
    }
  }
  if (best.saved < kFewestLinesScrolled) return;
  // The region spans the old lines and the new ones.
  const int top = std::min(best.first, best.first + best.by);
  const int bottom = std::max(best.last, best.last + best.by);
  if (!terminal_.Pen().Scroll(out, top, bottom, best.by)) return;
  std::vector<ScreenCell> moved(shown_.begin() + top * kColumns,
                                shown_.begin() + (bottom + 1) * kColumns);
  for (int row = top; row <= bottom; ++row) {
    const int from = row + best.by;
    if (from >= top && from <= bottom) {
      std::copy_n(moved.begin() + (from - top) * kColumns, kColumns,
                  shown_.begin() + row * kColumns);
      stale_rows_[static_cast<size_t>(row)] = stale_rows_[static_cast<size_t>(from)];
    } else {
      // Came in blank, in whatever colours: drawn whole.
      stale_rows_[static_cast<size_t>(row)] = true;
    }
  }
}

void LinuxTextScreen::DrawNotice(std::string& out, int line, const std::string& notice) {
  TerminalPen& pen = terminal_.Pen();
  CellStyle style;
  style.reverse = true;
  pen.MoveTo(out, line, 0);
  pen.SetStyle(out, style);
  for (char c : notice) pen.Put(out, static_cast<unsigned char>(c));
}

void LinuxTextScreen::Present() {
  if (closed_) return;
  terminal_.Start();
  cells_sent_ = 0;
  // A graph covers the terminal: the text screen waits until it is removed.
  if (terminal_.PictureShown()) return;
  look_ = {terminal_.HasColours(), terminal_.HasSixteenColours(), terminal_.HasBlink()};
  auto cells = Cells();
  const int lines = terminal_.Lines();
  const int columns = terminal_.Columns();
  const ScreenFit fit = FitScreen(Rows(), Columns(), lines, columns);
  const bool unknown = generation_ != terminal_.Generation();
  const bool everything = unknown || shown_.size() != cells.size() || fit.rows != fit_.rows ||
                          fit.columns != fit_.columns || fit.notice != fit_.notice;
  TerminalPen& pen = terminal_.Pen();
  if (everything) {
    // What the terminal shows is not known (the start, a resize, the shell), or more or fewer
    // lines are used: it is cleared and all drawn again.
    terminal_.ClearForCells();
    shown_.assign(cells.begin(), cells.end());
    stale_rows_.assign(static_cast<size_t>(Rows()), false);
    generation_ = terminal_.Generation();
    fit_ = fit;
    notice_.clear();
  }
  pen.SetSize(lines, columns);
  stale_rows_.resize(static_cast<size_t>(Rows()), false);
  std::string out;
  // Lines that only moved are moved on the terminal too, rather than drawn again.
  if (!everything) ScrollWhereItPays(out, cells, fit.rows, fit.columns);
  for (int row = 0; row < fit.rows; ++row) {
    const bool stale = everything || stale_rows_[static_cast<size_t>(row)];
    stale_rows_[static_cast<size_t>(row)] = false;
    const bool to_edge = fit.columns == columns;
    for (int column = 0; column < fit.columns;) {
      const size_t index = static_cast<size_t>(row * kColumns + column);
      if (!stale && shown_[index] == cells[index]) {
        ++column;
        continue;
      }
      // Another attribute that looks the same on this terminal needs nothing sent.
      if ((!stale && DrawnOf(shown_[index]) == DrawnOf(cells[index])) ||
          pen.Unwritable(row, column)) {
        shown_[index] = cells[index];
        ++column;
        continue;
      }
      // A cell the terminal would scroll for stays out of a run.
      const int end = pen.Unwritable(row, fit.columns - 1) ? fit.columns - 1 : fit.columns;
      column = DrawRun(out, cells, row, column, std::max(end, column + 1),
                       to_edge && end == fit.columns, stale);
    }
  }
  if (fit.notice) {
    std::string notice = SizeNotice(Rows(), Columns(), lines, columns);
    if (notice != notice_) {
      DrawNotice(out, lines - 1, notice);
      notice_ = notice;
    }
  }
  const bool visible = CursorVisible() && CursorRow() < fit.rows && CursorColumn() < fit.columns;
  if (visible) pen.MoveTo(out, CursorRow(), CursorColumn());
  if (!out.empty()) terminal_.Send(out);
  // A cursor from the top scan line is a block; the usual one is an underline. Curses sends
  // the change at once, after the cells.
  curs_set(visible ? ((CursorStartLine() & 0x1F) <= 3 ? 2 : 1) : 0);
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
