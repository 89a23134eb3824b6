#pragma once
// The bytes that put the PC screen's cells on a terminal, in the terminal's own terms (the
// strings of its terminfo entry), and as few of them as it takes. The pen remembers where the
// terminal's cursor stands and which attributes are set after the bytes it gave, so that
//   - a cell right after the last one needs no move, and a move takes the shortest of the forms
//     the terminal has (cup, hpa, vpa, the relative moves, a carriage return);
//   - a change of attributes sends only what changed, in one SGR sequence where the terminal's
//     strings are ANSI ones (a colour terminal's setaf and setab), and sgr0 only to switch off
//     bold, blink or reverse video;
//   - nothing is reset at the end: the attributes stay as they are until they must change, or
//     until curses or another program is to write (Normal).
// curses keeps the terminal's modes and the keyboard; it draws nothing of the cells.
#include <string>

#include "host/linux/CellStyle.h"

namespace sheetrun::host {

class TerminalPen {
 public:
  // From the terminfo entry curses has set up; `colours` as many as the entry has (0: none).
  explicit TerminalPen(int colours);

  void SetSize(int line_count, int column_count);

  // Neither the cursor's place nor the attributes are known (another program or a picture wrote).
  void Forget();
  // Curses has just written: the attributes are the terminal's own, the cursor's place unknown.
  void AfterCurses();

  // Bytes that take the cursor to (row, column), 0-based, and their count without sending them.
  void MoveTo(std::string& out, int row, int column);
  size_t MoveCost(int row, int column) const;
  bool At(int row, int column) const { return place_known_ && row_ == row && column_ == column; }
  bool KnownPlace(int& row, int& column) const {
    row = row_;
    column = column_;
    return place_known_;
  }

  void SetStyle(std::string& out, const CellStyle& style);
  bool HasStyle(const CellStyle& style) const { return style_known_ && Same(current_, style); }
  // One glyph at the cursor, in the style set; the cursor moves on.
  void Put(std::string& out, char32_t glyph);
  // The terminal's own attributes again, when they are not.
  void Normal(std::string& out);

  // Blanks in this style can be made by erasing (the terminal erases in the background colour
  // set); the cursor does not move.
  bool ErasesIn(const CellStyle& style) const {
    return colours_ > 0 && erases_in_background_ && !style.reverse;
  }
  bool EraseToEnd(std::string& out);        // to the end of the line
  bool Erase(std::string& out, int count);  // `count` cells from the cursor
  // `count` of the same glyph (the terminal repeats the last one); false when it cannot.
  bool PutRepeated(std::string& out, char32_t glyph, int count);

  // Moves lines top to bottom (0-based, inclusive) up by `count` lines (down for a negative
  // count) within a scrolling region; the lines that come in are blank. False (and nothing
  // sent) when the terminal cannot.
  bool Scroll(std::string& out, int top, int bottom, int count);

  // The last cell of the last line, on a terminal that scrolls when it is written: left alone.
  bool Unwritable(int row, int column) const {
    return wraps_at_last_cell_ && row == lines_ - 1 && column == columns_ - 1;
  }

  // What a set of adjacent SGR sequences says in one ("\e[37m\e[44m" is "\e[37;44m").
  static std::string JoinSgr(const std::string& bytes);

 private:
  std::string Motion(int row, int column) const;
  bool Same(const CellStyle& a, const CellStyle& b) const;
  int ColourNumber(int pc_colour) const;

  // The entry's strings ("" where it has none).
  std::string cup_, home_, hpa_, vpa_, cuf_, cuf1_, cub_, cub1_, cud_, cud1_, cuu_, cuu1_, cr_;
  std::string sgr0_, bold_, blink_, rev_, setaf_, setab_, setf_, setb_;
  std::string csr_, ind_, indn_, ri_, rin_, el_, ech_, rep_;
  bool erases_in_background_ = false;  // bce
  bool ansi_colours_ = false;          // setaf and setab: ANSI colour numbers; else setf and setb
  int colours_ = 0;
  bool moves_in_attributes_ = false;  // msgr
  bool wraps_at_last_cell_ = false;   // am without xenl
  int lines_ = 25, columns_ = 80;

  bool place_known_ = false;
  int row_ = 0, column_ = 0;
  bool style_known_ = false;
  bool normal_ = false;  // the terminal's own attributes
  CellStyle current_;
};

}  // namespace sheetrun::host
