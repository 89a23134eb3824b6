/*
 * Turns cursor moves, styles, glyphs, erasures and scrolls into terminal bytes, using strings read
 * once from the terminfo entry in the constructor. The output methods append to the caller's
 * string and send nothing themselves, so those bytes must reach the terminal in the order they
 * were made. The remembered place and style are what let MoveTo and SetStyle leave bytes out.
 * Whoever else writes to the terminal must therefore be followed by Forget or AfterCurses. An
 * empty capability string stands for "the terminal cannot", and the methods then pick another form
 * or return false.
 */
#include "host/linux/TerminalPen.h"

#include <curses.h>
#include <term.h>

#include <cctype>
#include <string_view>

#include "host/Cp437.h"

namespace sheetrun::host {

namespace {

// PC colour numbers (blue is 1, red 4) as ANSI ones (red is 1, blue 4).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The entry's string without its padding ("$<5>": the delays that slow terminals needed).
std::string Capability(const char* name) {
  // tigetstr gives null for a string the entry lacks and -1 for a name that is no string
  // capability; both become "".
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text = value;
  for (size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const size_t end = text.find('>', at);
    // A "$<" not closed by ">" after digits, dots, stars or slashes is ordinary text and is
    // stepped over.
    if (end == std::string::npos || text.find_first_not_of("0123456789.*/", at + 2) != end) {
      at += 2;
      continue;
    }
    // The search goes on from the same index, because the text behind the padding has moved up to
    // it.
    text.erase(at, end + 1 - at);
  }
  return text;
}

// A one-step move only where it is an escape sequence (or the backspace): a line feed as the
// move down would also go to the line's start where the terminal adds a carriage return.
std::string Step(const char* name, bool backspace_too) {
  std::string value = Capability(name);
  if (value.empty()) return value;
  if (value[0] == '\x1b' || (backspace_too && value == "\b")) return value;
  return {};
}

// The result of tiparm lies in a buffer that the next call reuses, so it is copied at once. A
// missing format or a failed expansion gives "".
std::string WithNumber(const std::string& format, int n) {
  if (format.empty()) return {};
  const char* done = tiparm(format.c_str(), n);
  return done != nullptr ? std::string(done) : std::string();
}

std::string Repeated(const std::string& step, int times) {
  // Beyond four steps the repeated form is given up and counts as missing, which leaves the
  // numbered form to the caller.
  if (step.empty() || times > 4) return {};
  std::string out;
  for (int i = 0; i < times; ++i) out += step;
  return out;
}

// The shortest non-empty one, or "" when all are.
void Keep(std::string& best, const std::string& candidate, bool& found) {
  // At equal length the earlier candidate stays, so cup wins over a relative move of the same
  // size.
  if (!found || candidate.size() < best.size()) {
    best = candidate;
    found = true;
  }
}

}  // namespace

TerminalPen::TerminalPen(int colours) : colours_(colours) {
  cup_ = Capability("cup");
  home_ = Capability("home");
  hpa_ = Capability("hpa");
  vpa_ = Capability("vpa");
  cuf_ = Capability("cuf");
  cuf1_ = Step("cuf1", false);
  cub_ = Capability("cub");
  cub1_ = Step("cub1", true);
  cud_ = Capability("cud");
  cud1_ = Step("cud1", false);
  cuu_ = Capability("cuu");
  cuu1_ = Step("cuu1", false);
  cr_ = Capability("cr");
  // Motion counts on this string to go to column 0 of the same line, so an entry with anything but
  // a bare carriage return is treated as having none.
  if (cr_ != "\r") cr_.clear();
  sgr0_ = Capability("sgr0");
  bold_ = Capability("bold");
  blink_ = Capability("blink");
  rev_ = Capability("rev");
  setaf_ = Capability("setaf");
  setab_ = Capability("setab");
  el_ = Capability("el");
  ech_ = Capability("ech");
  rep_ = Capability("rep");
  // tigetflag gives 0 for an absent flag and -1 for a name that is no flag, hence the test for
  // more than 0.
  erases_in_background_ = tigetflag(const_cast<char*>("bce")) > 0;
  csr_ = Capability("csr");
  ind_ = Capability("ind");
  indn_ = Capability("indn");
  ri_ = Capability("ri");
  rin_ = Capability("rin");
  setf_ = Capability("setf");
  setb_ = Capability("setb");
  ansi_colours_ = !setaf_.empty() && !setab_.empty();
  // With neither pair of colour strings complete the pen works as on a monochrome terminal: Same
  // ignores colours and SetStyle sends none.
  if (!ansi_colours_ && (setf_.empty() || setb_.empty())) colours_ = 0;
  moves_in_attributes_ = tigetflag(const_cast<char*>("msgr")) > 0;
  wraps_at_last_cell_ =
      tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;
}

// These bounds decide when Put loses track of the cursor, which cell Unwritable names and how far
// Scroll opens the region again, so they must follow a resize.
void TerminalPen::SetSize(int line_count, int column_count) {
  lines_ = line_count;
  columns_ = column_count;
}

void TerminalPen::Forget() {
  place_known_ = false;
  style_known_ = false;
  normal_ = false;
}

// Unlike after Forget, the next SetStyle needs no sgr0 first, but on a colour terminal it still
// sends both colours.
void TerminalPen::AfterCurses() {
  place_known_ = false;
  style_known_ = true;
  normal_ = true;
  current_ = CellStyle{};
}

// Builds the possible moves and keeps the shortest. With common ANSI strings, going from column 10
// to 12 in row 5 costs 7 bytes by cup ("\e[6;13H"), 5 by hpa ("\e[13G"), 4 by cuf ("\e[2C") and 6
// by two single steps, so cuf is taken.
std::string TerminalPen::Motion(int row, int column) const {
  if (place_known_ && row == row_ && column == column_) return {};
  std::string best;
  if (!cup_.empty()) {
    const char* place = tiparm(cup_.c_str(), row, column);
    if (place != nullptr) best = place;
  }
  bool found = !best.empty();
  if (row == 0 && column == 0 && !home_.empty()) Keep(best, home_, found);
  // The forms below start from row_ and column_, or keep one of them, so an unknown place leaves
  // just cup and home.
  if (!place_known_) return best;

  // Up or down in the column, then along the row.
  std::string vertical[3];
  int vertical_count = 0;
  if (row == row_) {
    vertical[vertical_count++] = "";
  } else {
    vertical[vertical_count++] = WithNumber(vpa_, row);
    const int down = row - row_;
    if (down > 0) {
      vertical[vertical_count++] = WithNumber(cud_, down);
      vertical[vertical_count++] = Repeated(cud1_, down);
    } else {
      vertical[vertical_count++] = WithNumber(cuu_, -down);
      vertical[vertical_count++] = Repeated(cuu1_, -down);
    }
  }
  std::string horizontal[5];
  int horizontal_count = 0;
  if (column == column_) {
    horizontal[horizontal_count++] = "";
  } else {
    horizontal[horizontal_count++] = WithNumber(hpa_, column);
    const int right = column - column_;
    if (right > 0) {
      horizontal[horizontal_count++] = WithNumber(cuf_, right);
      horizontal[horizontal_count++] = Repeated(cuf1_, right);
    } else {
      horizontal[horizontal_count++] = WithNumber(cub_, -right);
      horizontal[horizontal_count++] = Repeated(cub1_, -right);
    }
    // After a carriage return the way right is counted from column 0, not from the present column.
    // For column 0 itself the single byte is enough.
    if (!cr_.empty()) {
      if (column == 0) {
        horizontal[horizontal_count++] = cr_;
      } else {
        const std::string by_number = WithNumber(cuf_, column);
        const std::string by_steps = Repeated(cuf1_, column);
        std::string shorter = by_number;
        if (shorter.empty() || (!by_steps.empty() && by_steps.size() < shorter.size()))
          shorter = by_steps;
        if (!shorter.empty()) horizontal[horizontal_count++] = cr_ + shorter;
      }
    }
  }
  for (int v = 0; v < vertical_count; ++v) {
    // An empty string means "no move needed" when the row is already right, but "no such form"
    // otherwise; the same goes for the column below.
    if (row != row_ && vertical[v].empty()) continue;
    for (int h = 0; h < horizontal_count; ++h) {
      if (column != column_ && horizontal[h].empty()) continue;
      Keep(best, vertical[v] + horizontal[h], found);
    }
  }
  return best;
}

size_t TerminalPen::MoveCost(int row, int column) const {
  size_t cost = Motion(row, column).size();
  // Counts the sgr0 that MoveTo would send first through Normal, under the same conditions. The
  // bytes to set the style again afterwards are not included.
  if (cost > 0 && !moves_in_attributes_ && !(style_known_ && normal_)) cost += sgr0_.size();
  return cost;
}

void TerminalPen::MoveTo(std::string& out, int row, int column) {
  if (At(row, column)) return;
  // A terminal that cannot move in standout mode moves in its own attributes.
  if (!moves_in_attributes_) Normal(out);
  // Motion reads the old place, so it has to run before row_ and column_ change.
  out += Motion(row, column);
  place_known_ = true;
  row_ = row;
  column_ = column;
}

// Example with common ANSI strings and 25 lines: top 2, bottom 10, count 3 gives "\e[3;11r",
// "\e[11;1H", three line feeds (shorter than "\e[3S") and "\e[1;25r".
bool TerminalPen::Scroll(std::string& out, int top, int bottom, int count) {
  if (count == 0) return true;
  if (csr_.empty() || cup_.empty()) return false;
  const int moved = count > 0 ? count : -count;
  std::string by = WithNumber(count > 0 ? indn_ : rin_, moved);
  const std::string one_by_one = Repeated(count > 0 ? ind_ : ri_, moved);
  if (by.empty() || (!one_by_one.empty() && one_by_one.size() < by.size())) by = one_by_one;
  if (by.empty()) return false;
  // Each string at once: the expanded strings share one buffer.
  auto expanded = [](const std::string& format, int a, int b) {
    const char* done = tiparm(format.c_str(), a, b);
    return done != nullptr ? std::string(done) : std::string();
  };
  const std::string region = expanded(csr_, top, bottom);
  // The region is opened to the whole screen again at the end; otherwise later scrolling would
  // stay inside the small one.
  const std::string whole = expanded(csr_, 0, lines_ - 1);
  // The region's own edge: its last line scrolls it up, its first line down.
  const std::string edge = expanded(cup_, count > 0 ? bottom : top, 0);
  // Everything is expanded before the first byte is appended, so a false return leaves out
  // unchanged.
  if (region.empty() || whole.empty() || edge.empty()) return false;
  out += region + edge + by + whole;
  // Setting the region moves the cursor home on some terminals and not on others.
  place_known_ = false;
  return true;
}

// Without colours, two styles that differ in colour alone are the same, and no bytes are spent on
// the difference.
bool TerminalPen::Same(const CellStyle& a, const CellStyle& b) const {
  if (a.bold != b.bold || a.blink != b.blink || a.reverse != b.reverse) return false;
  return colours_ == 0 || (a.foreground == b.foreground && a.background == b.background);
}

// PC colour 12 becomes kAnsiOfPc[4] + 8 = 9. The setf and setb strings get the PC number as it is.
int TerminalPen::ColourNumber(int pc_colour) const {
  if (!ansi_colours_) return pc_colour;
  return kAnsiOfPc[pc_colour & 7] + (pc_colour >= 8 ? 8 : 0);
}

void TerminalPen::SetStyle(std::string& out, const CellStyle& style) {
  // In the terminal's own attributes the colours are not known to be any PC colour, so a match
  // with current_ does not count while normal_ is set.
  if (style_known_ && !normal_ && Same(current_, style)) return;
  if (style_known_ && normal_ && colours_ == 0 && !style.bold && !style.blink && !style.reverse)
    return;
  std::string sequence;
  CellStyle from = current_;
  bool colours_set = style_known_ && !normal_;
  const bool switch_off = (from.bold && !style.bold) || (from.blink && !style.blink) ||
                          (from.reverse && !style.reverse);
  // sgr0 takes the colours away together with bold, blink and reverse. Both colours and whatever
  // attributes remain wanted are therefore sent again: from bold white on blue to plain white on
  // blue, "\e[m", "\e[37m" and "\e[44m" leave as "\e[0;37;44m".
  if (!style_known_ || switch_off) {
    sequence += sgr0_;
    from = CellStyle{};
    colours_set = false;
  }
  if (style.bold && !from.bold) sequence += bold_;
  if (style.blink && !from.blink) sequence += blink_;
  if (style.reverse && !from.reverse) sequence += rev_;
  if (colours_ > 0) {
    const std::string& foreground = ansi_colours_ ? setaf_ : setf_;
    const std::string& background = ansi_colours_ ? setab_ : setb_;
    if (!colours_set || from.foreground != style.foreground)
      sequence += WithNumber(foreground, ColourNumber(style.foreground));
    if (!colours_set || from.background != style.background)
      sequence += WithNumber(background, ColourNumber(style.background));
  }
  out += JoinSgr(sequence);
  current_ = style;
  style_known_ = true;
  // Once colours have been sent the attributes are not the terminal's own, so this can be true on
  // a monochrome terminal alone.
  normal_ = colours_ == 0 && !style.bold && !style.blink && !style.reverse;
}

// The glyph is counted as one cell wide.
void TerminalPen::Put(std::string& out, char32_t glyph) {
  AppendUtf8(out, glyph);
  // Past the last column the terminal waits to wrap: where it stands is its own affair.
  if (++column_ >= columns_) place_known_ = false;
}

void TerminalPen::Normal(std::string& out) {
  if (style_known_ && normal_) return;
  out += sgr0_;
  style_known_ = true;
  normal_ = true;
  current_ = CellStyle{};
}

bool TerminalPen::EraseToEnd(std::string& out) {
  // The erased cells take the background now set, so the style has to be set before; ErasesIn
  // tells whether this works for it.
  if (el_.empty()) return false;
  out += el_;
  return true;
}

bool TerminalPen::Erase(std::string& out, int count) {
  const std::string erased = WithNumber(ech_, count);
  if (erased.empty()) return false;
  out += erased;
  return true;
}

bool TerminalPen::PutRepeated(std::string& out, char32_t glyph, int count) {
  // Codes from 0x20 to 0x7F are one byte in UTF-8, which is what the terminal can be asked to
  // repeat. Below two there is nothing to gain.
  if (rep_.empty() || glyph >= 0x80 || glyph < 0x20 || count < 2) return false;
  const char* repeated = tiparm(rep_.c_str(), static_cast<int>(glyph), count);
  if (repeated == nullptr) return false;
  out += repeated;
  column_ += count;
  if (column_ >= columns_) place_known_ = false;
  return true;
}

// Walks the bytes and gathers the parameters of neighbouring SGR sequences until something else
// comes, when close writes them as one. An empty parameter list means 0 and must be spelled out,
// since "\e[m\e[37m" becomes "\e[0;37m".
std::string TerminalPen::JoinSgr(const std::string& bytes) {
  std::string out;
  std::string parameters;
  int joined = 0;
  size_t first_at = 0;
  auto close = [&](size_t end) {
    if (joined == 1) {
      out.append(bytes, first_at, end - first_at);  // one alone stays as it was written
    } else if (joined > 1) {
      out += "\x1b[" + parameters + "m";
    }
    joined = 0;
    parameters.clear();
  };
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t j = i + 2;
      while (j < bytes.size() &&
             (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';'))
        ++j;
      // Any other final byte, or a character such as a colon among the parameters, makes this no
      // SGR to join; it is copied byte by byte.
      if (j < bytes.size() && bytes[j] == 'm') {
        const std::string_view given(bytes.data() + i + 2, j - i - 2);
        if (joined == 0) first_at = i;
        if (joined > 0) parameters += ';';
        parameters += given.empty() ? std::string_view("0") : given;
        ++joined;
        i = j + 1;
        continue;
      }
    }
    // The gathered run goes out before this byte, which keeps the order of the input.
    close(i);
    out += bytes[i++];
  }
  // A run that reaches the end of the input has not been written yet.
  close(bytes.size());
  return out;
}

}  // namespace sheetrun::host
