// What the terminal front end sends, played on a model of an ANSI terminal: after every Present
// the model shows each PC cell with its glyph and the look its attribute has on that terminal,
// whatever the front end did to save bytes (moves left out, cells sent again, attributes left
// set between updates, lines scrolled), for the terminal types the program is used with.
#include "host/linux/TerminalPen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "host/Cp437.h"
#include "host/linux/CellStyle.h"
#include "host/linux/LinuxTextScreen.h"
#include "host/linux/PseudoTerminal.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {
namespace {

// Just enough of an ANSI terminal (xterm, the Linux console, tmux, a VT100) for what a curses
// start, a clear and the pen send: moves, scrolling regions, SGR, UTF-8 text.
class ModelTerminal {
 public:
  // The same struct serves as the pen, so a printed cell is a copy of the pen with its glyph
  // filled in.
  struct Cell {
    char32_t glyph = U' ';
    int foreground = -1, background = -1;  // -1: the terminal's own
    bool bold = false, blink = false, reverse = false;
  };

  // The scrolling region starts as the whole screen, so a line feed scrolls only on the last row
  // until a region is set.
  ModelTerminal(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns)) {
    bottom_ = rows - 1;
  }

  const Cell& At(int row, int column) const {
    return cells_[static_cast<size_t>(row * columns_ + column)];
  }

  // Cursor, pen and region last from one call to the next, so updates can be played as they come.
  // Each call must end on a whole escape sequence and a whole UTF-8 glyph, because nothing of a
  // half-read one is kept.
  void Play(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1B) {
        i = Escape(bytes, i + 1);
      } else if (c == '\r') {
        column_ = 0, pending_wrap_ = false, ++i;
      } else if (c == '\n') {
        // A line feed keeps the column; the return to column 0 has to come as its own '\r'.
        Down(), ++i;
      } else if (c == '\b') {
        if (column_ > 0) --column_;
        pending_wrap_ = false, ++i;
      } else if (c < 0x20) {
        ++i;  // shift in and out, bell
      } else {
        // The lead byte gives the length and the top bits, and each following byte adds six more.
        // For E2 94 80 the glyph goes 0x02, 0x94, 0x2500, a horizontal line.
        char32_t glyph = c;
        int length = 1;
        if (c >= 0xF0) {
          glyph = c & 0x07, length = 4;
        } else if (c >= 0xE0) {
          glyph = c & 0x0F, length = 3;
        } else if (c >= 0xC0) {
          glyph = c & 0x1F, length = 2;
        }
        for (int k = 1; k < length; ++k) glyph = (glyph << 6) | (bytes[i + k] & 0x3F);
        Print(glyph);
        i += static_cast<size_t>(length);
      }
    }
  }

 private:
  void Print(char32_t glyph) {
    last_glyph_ = glyph;
    // A glyph in the last column leaves the cursor there, and only the next glyph wraps. Without
    // this delay, filling the bottom right cell would scroll the screen at once and every row
    // would compare wrong.
    if (pending_wrap_) {
      column_ = 0;
      Down();
    }
    Cell& cell = cells_[static_cast<size_t>(row_ * columns_ + column_)];
    cell = pen_;
    cell.glyph = glyph;
    if (column_ == columns_ - 1)
      pending_wrap_ = true;
    else
      ++column_;
  }
  void Down() {
    pending_wrap_ = false;
    // Only the region's last line scrolls. Below the region the cursor goes down to the last row
    // of the screen and stays there.
    if (row_ == bottom_)
      ScrollUp(1);
    else if (row_ < rows_ - 1)
      ++row_;
  }
  // Erased cells take the background set, as on a terminal that erases in it (bce).
  void Erase(int row, int from, int to) {
    for (int c = from; c < to; ++c) {
      // Only the background comes from the pen; bold, blink, reverse and foreground go back to
      // their defaults. The column "to" is not erased itself.
      Cell blank;
      blank.background = pen_.background;
      cells_[static_cast<size_t>(row * columns_ + c)] = blank;
    }
  }
  void Blank(int row) { Erase(row, 0, columns_); }
  void ScrollUp(int n) {
    for (int k = 0; k < n; ++k) {
      // Going from the top down, each line is read before it is overwritten. Lines outside the
      // region stay as they are.
      for (int r = top_; r < bottom_; ++r)
        std::copy_n(cells_.begin() + (r + 1) * columns_, columns_, cells_.begin() + r * columns_);
      Blank(bottom_);
    }
  }
  void ScrollDown(int n) {
    for (int k = 0; k < n; ++k) {
      // The copy runs from the bottom up here, or the top line would be repeated through the whole
      // region.
      for (int r = bottom_; r > top_; --r)
        std::copy_n(cells_.begin() + (r - 1) * columns_, columns_, cells_.begin() + r * columns_);
      Blank(top_);
    }
  }
  // Takes rows and columns from 0 and stops at the screen's edges, so a relative move too far ends
  // on the last cell of its way. Any move also cancels a waiting wrap.
  void Place(int row, int column) {
    row_ = std::clamp(row, 0, rows_ - 1);
    column_ = std::clamp(column, 0, columns_ - 1);
    pending_wrap_ = false;
  }
  void Sgr(const std::vector<int>& given) {
    // A sequence without numbers is a reset: ESC[m means the same as ESC[0m.
    std::vector<int> p = given.empty() ? std::vector<int>{0} : given;
    for (size_t k = 0; k < p.size(); ++k) {
      const int v = p[k];
      if (v == 0) {
        pen_ = Cell{};
      } else if (v == 1) {
        pen_.bold = true;
      } else if (v == 5) {
        pen_.blink = true;
      } else if (v == 7) {
        pen_.reverse = true;
      } else if (v == 22) {
        pen_.bold = false;
      } else if (v == 25) {
        pen_.blink = false;
      } else if (v == 27) {
        pen_.reverse = false;
      } else if (v >= 30 && v <= 37) {
        pen_.foreground = v - 30;
      } else if (v == 39) {
        pen_.foreground = -1;
      } else if (v >= 40 && v <= 47) {
        pen_.background = v - 40;
      } else if (v == 49) {
        pen_.background = -1;
      } else if (v >= 90 && v <= 97) {
        // The bright colours follow the eight dark ones, so 94 becomes 12, the number that 38;5;12
        // would set as well.
        pen_.foreground = v - 90 + 8;
      } else if (v >= 100 && v <= 107) {
        pen_.background = v - 100 + 8;
      } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (v == 38 ? pen_.foreground : pen_.background) = p[k + 2];
        // The two numbers after 38 or 48 are used up here; otherwise the 5 would be read again as
        // blink and the colour number as a code of its own.
        k += 2;
      }
    }
  }
  // Starts at the byte after ESC and returns the index of the first byte after the sequence, from
  // which Play goes on.
  size_t Escape(const std::string& b, size_t i) {
    if (i >= b.size()) return i;
    // The byte naming the set is skipped with it, or it would be printed as a letter. The choice
    // is not kept: glyphs are read as UTF-8 whatever set was named.
    if (b[i] == '(' || b[i] == ')') return i + 2;  // character sets
    // The reverse of a line feed: on the region's first line the content moves down instead of the
    // cursor moving up.
    if (b[i] == 'M') {
      pending_wrap_ = false;
      if (row_ == top_)
        ScrollDown(1);
      else if (row_ > 0)
        --row_;
      return i + 1;
    }
    if (b[i] == 'D') return Down(), i + 1;
    if (b[i] != '[') return i + 1;  // keypad modes, saved cursor
    ++i;
    bool private_mode = false;
    // Private sequences are read to their final byte, so that none of their digits get printed,
    // and then have no effect on the model.
    if (i < b.size() && (b[i] == '?' || b[i] == '>' || b[i] == '=')) private_mode = true, ++i;
    std::vector<int> p;
    std::string number;
    bool any = false;
    for (; i < b.size() && (std::isdigit(static_cast<unsigned char>(b[i])) || b[i] == ';'); ++i) {
      any = true;
      if (b[i] == ';') {
        // An empty place counts as 0, so ";5" gives 0 and 5.
        p.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += b[i];
      }
    }
    // The last number has no semicolon after it and is added here. Without any digit or semicolon
    // the list stays empty.
    if (any) p.push_back(number.empty() ? 0 : std::stoi(number));
    if (i >= b.size()) return i;
    const char final = b[i];
    if (private_mode) return i + 1;
    // A missing number and a 0 both mean the default. ESC[H thus goes to row 0, column 0, and
    // ESC[5;10H to row 4, column 9.
    auto arg = [&](size_t k, int otherwise) {
      return k < p.size() && p[k] != 0 ? p[k] : otherwise;
    };
    switch (final) {
      case 'H':
      case 'f':
        Place(arg(0, 1) - 1, arg(1, 1) - 1);
        break;
      case 'G':
        Place(row_, arg(0, 1) - 1);
        break;
      case 'd':
        Place(arg(0, 1) - 1, column_);
        break;
      case 'C':
        Place(row_, column_ + arg(0, 1));
        break;
      case 'D':
        Place(row_, column_ - arg(0, 1));
        break;
      case 'A':
        Place(row_ - arg(0, 1), column_);
        break;
      case 'B':
        Place(row_ + arg(0, 1), column_);
        break;
      case 'r':
        // The lines are given from 1 and both belong to the region: ESC[4;20r sets 3 to 19.
        // Without numbers the region is the whole screen again. The cursor goes home either way.
        top_ = arg(0, 1) - 1;
        bottom_ = arg(1, rows_) - 1;
        Place(0, 0);
        break;
      case 'S':
        ScrollUp(arg(0, 1));
        break;
      case 'T':
        ScrollDown(arg(0, 1));
        break;
      case 'm':
        Sgr(p);
        break;
      case 'J':
        if (arg(0, 0) == 2) {
          for (int r = 0; r < rows_; ++r) Blank(r);
        } else {
          Erase(row_, column_, columns_);
          for (int r = row_ + 1; r < rows_; ++r) Blank(r);
        }
        break;
      case 'K':
        Erase(row_, column_, columns_);
        break;
      case 'X':
        // The count is cut at the end of the line, and the cursor does not move.
        Erase(row_, column_, std::min(columns_, column_ + arg(0, 1)));
        break;
      // Repeats go through Print, so they take the present pen and wrap as sent glyphs do.
      case 'b':
        // The last glyph again.
        for (int k = 0; k < arg(0, 1); ++k) Print(last_glyph_);
        break;
      default:
        break;  // modes, window reports
    }
    return i + 1;
  }

  int rows_, columns_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0;
  // First and last line of the scrolling region, counted from 0, both inside it.
  int top_ = 0, bottom_ = 0;
  bool pending_wrap_ = false;
  char32_t last_glyph_ = U' ';
  Cell pen_;
};

struct TerminalType {
  const char* name;
  int colours;  // as its entry says
};

class PenOnTerminals : public ::testing::TestWithParam<TerminalType> {};

// The colour an ANSI terminal shows for a PC colour number.
int AnsiOf(int pc) {
  // The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so those two bits change
  // places. PC yellow, 14, has 6 in its low bits, which gives 3, and with the bright 8 it becomes
  // 11.
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc & 7] + (pc >= 8 ? 8 : 0);
}

// One model lives through all steps, so a cell wrongly left out or an attribute wrongly thought to
// be set still shows in a later comparison of the whole screen.
TEST_P(PenOnTerminals, EveryCellLooksAsItsAttributeSaysAfterEveryChange) {
  const TerminalType type = GetParam();
  PseudoTerminal pty(25, 80);
  ASSERT_TRUE(pty.Ok());
  Terminal terminal({pty.ProgramFd(), pty.ProgramFd(), type.name});
  LinuxTextScreen screen(terminal);
  ModelTerminal model(25, 80);
  // The bytes sent at the start are not taken here; they reach the model together with the first
  // update.
  terminal.Start();
  // A terminal entry with other abilities than expected would quietly test another kind of look,
  // so this stops the test first.
  ASSERT_EQ(terminal.Colours(), type.colours) << type.name;
  const TerminalLook look{terminal.HasColours(), terminal.HasSixteenColours(), terminal.HasBlink()};
  // The fixed seed gives every terminal type the same changes, and a failing step comes back on
  // the next run.
  std::mt19937 random(7);
  // 0x00 and 0x77 have equal foreground and background and must show as blanks; 0x8C and 0xF1 have
  // the top bit set, which is blink or a bright background depending on the terminal.
  const uint8_t attributes[] = {0x07, 0x17, 0x1F, 0x70, 0x30, 0x4E, 0x8C, 0x0F, 0x00, 0x77, 0xF1};
  const uint8_t characters[] = {' ', 'A', 'z', '7', '.', 0xC4, 0xB3, 0xDB, 0xB0, 0x2A, 0xFA};
  auto pick = [&](auto& from) { return from[random() % std::size(from)]; };

  for (int step = 0; step < 50; ++step) {
    const int kind = static_cast<int>(random() % 5);
    if (kind == 0) {
      // A block of cells, as a menu or a panel is drawn.
      const int row = static_cast<int>(random() % 25), column = static_cast<int>(random() % 80);
      const int height = 1 + static_cast<int>(random() % 6),
                width = 1 + static_cast<int>(random() % 30);
      const uint8_t attribute = pick(attributes);
      for (int r = row; r < std::min(25, row + height); ++r)
        for (int c = column; c < std::min(80, column + width); ++c)
          screen.At(r, c) = {pick(characters), attribute};
    } else if (kind == 1) {
      // A pointer move: one field takes the highlight, another gives it back, the cell line
      // changes.
      const int row = 4 + static_cast<int>(random() % 20), column = static_cast<int>(random() % 70);
      // The column is at most 69, so the nine cells end by column 77 and need no clipping. A field
      // already in 0x70 gets 0x17 back.
      for (int c = column; c < column + 9; ++c)
        screen.At(row, c).attribute = screen.At(row, c).attribute == 0x70 ? 0x17 : 0x70;
      for (int c = 0; c < 12; ++c) screen.At(0, c) = {pick(characters), 0x1F};
    } else if (kind == 2) {
      // The window scrolls by a line or a few, up or down, in a band of lines.
      const int top = 3 + static_cast<int>(random() % 4),
                bottom = 18 + static_cast<int>(random() % 7);
      const int by = static_cast<int>(random() % 3) + 1;
      // The band is copied first because the loop overwrites lines it still has to read when
      // scrolling down.
      std::vector<ScreenCell> band(screen.Cells().begin() + top * 80,
                                   screen.Cells().begin() + (bottom + 1) * 80);
      const bool up = random() % 2 == 0;
      for (int r = top; r <= bottom; ++r) {
        // Scrolling up by 2 from top 3, row 3 takes the old row 5, at offset 160 in the band. Rows
        // whose source falls outside the band get random new cells.
        const int from = up ? r + by : r - by;
        for (int c = 0; c < 80; ++c)
          screen.At(r, c) = from >= top && from <= bottom
                                ? band[static_cast<size_t>((from - top) * 80 + c)]
                                : ScreenCell{pick(characters), pick(attributes)};
      }
    } else if (kind == 3) {
      screen.At(static_cast<int>(random() % 25), static_cast<int>(random() % 80)) = {
          pick(characters), pick(attributes)};
    } else {
      // A run of one glyph, as a repeated label or an erased field, to the end of the line or not.
      const int row = static_cast<int>(random() % 25), column = static_cast<int>(random() % 70);
      // Either up to the right edge or 1 to 10 cells, which from column 69 ends at column 78 at
      // the latest.
      const int end = random() % 2 == 0 ? 80 : column + 1 + static_cast<int>(random() % 10);
      const ScreenCell cell{pick(characters), pick(attributes)};
      for (int c = column; c < end; ++c) screen.At(row, c) = cell;
    }
    screen.Present();
    model.Play(pty.TakeOutput(20));
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        // The name is a plain char pointer, so it is made a string to compare the text and not the
        // address.
        if (r == 24 && c == 79 && std::string(type.name) == "ansi") continue;  // would scroll
        const ScreenCell& cell = screen.At(r, c);
        const CellStyle style = StyleOfAttribute(cell.attribute, look);
        const ModelTerminal::Cell& shown = model.At(r, c);
        // An attribute that hides its text must show a space, whatever character the cell holds.
        const char32_t glyph = style.blank ? U' ' : Cp437ToUnicode(cell.character);
        const std::string where = std::string(type.name) + " step " + std::to_string(step) +
                                  " at " + std::to_string(r) + "," + std::to_string(c);
        ASSERT_EQ(shown.glyph, glyph) << where;
        // Checked for blanks too, since reverse decides which of the two colours is seen as the
        // ground.
        ASSERT_EQ(shown.reverse, style.reverse) << where;
        if (glyph == U' ') {
          // Of a blank only its ground is seen: the background, or in reverse video the
          // foreground.
          if (look.colours) {
            ASSERT_EQ(style.reverse ? shown.foreground : shown.background,
                      AnsiOf(style.reverse ? style.foreground : style.background))
                << where;
          }
          // Bold, blink and the unseen colour may differ on a blank, which leaves the front end
          // free to erase instead of printing spaces.
          continue;
        }
        ASSERT_EQ(shown.bold, style.bold) << where;
        ASSERT_EQ(shown.blink, style.blink) << where;
        // Without colours the style still names 7 on 0, while the model keeps -1 for both, so
        // there is nothing to compare.
        if (look.colours) {
          ASSERT_EQ(shown.foreground, AnsiOf(style.foreground)) << where;
          ASSERT_EQ(shown.background, AnsiOf(style.background)) << where;
        }
      }
    }
  }
  // Emptied at the end because a closing screen's text is printed to the terminal.
  for (ScreenCell& cell : screen.Cells()) cell = ScreenCell{};
}

INSTANTIATE_TEST_SUITE_P(Types, PenOnTerminals,
                         ::testing::Values(TerminalType{"xterm-256color", 256},
                                           TerminalType{"xterm", 8}, TerminalType{"linux", 8},
                                           TerminalType{"tmux-256color", 256},
                                           TerminalType{"screen", 8}, TerminalType{"vt100", 0},
                                           TerminalType{"xterm-mono", 0}, TerminalType{"ansi", 8}),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores here, so
                           // "xterm-256color" becomes "xterm_256color".
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(TerminalPen, AdjacentSgrSequencesJoin) {
  EXPECT_EQ(TerminalPen::JoinSgr("\x1b[37m\x1b[44m"), "\x1b[37;44m");
  // The empty reset has to become an explicit 0 when joined, or "1;37" alone would leave the older
  // attributes set. The character set sequence before it stays apart.
  EXPECT_EQ(TerminalPen::JoinSgr("\x1b(B\x1b[m\x1b[1m\x1b[37m"), "\x1b(B\x1b[0;1;37m");
  // The shift-in byte stands between the two, so they are not adjacent and the reset keeps its
  // short form.
  EXPECT_EQ(TerminalPen::JoinSgr("\x1b[m\x0f\x1b[5m"), "\x1b[m\x0f\x1b[5m") << "one alone stays";
  // The three numbers of each extended colour must stay together and in order, or they would be
  // read as separate codes.
  EXPECT_EQ(TerminalPen::JoinSgr("\x1b[38;5;123m\x1b[48;5;7m"), "\x1b[38;5;123;48;5;7m");
  EXPECT_EQ(TerminalPen::JoinSgr("\x1b[2J\x1b[H"), "\x1b[2J\x1b[H") << "no SGR, nothing joined";
}

}  // namespace
}  // namespace sheetrun::host
