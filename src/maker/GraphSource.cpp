/*
 * Reads graph lines into a set of working settings and writes settings back as such lines.
 * ReadGraphText splits a text into lines, takes off the leading "graph" and passes the rest to
 * ReadGraphLine, which chooses by the next word and leaves the axis lines to Scale. Lines add up:
 * each changes the working settings, `name` keeps them under a name as they stand, and `reset`
 * starts again. GraphLines goes the other way and leaves out most of what equals the defaults.
 */
#include "maker/GraphSource.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "maker/AppSource.h"
#include "maker/ProgramBuilder.h"

namespace sheetrun::maker {

namespace {

using graph::GraphSettings;
using graph::GraphType;
using graph::Placement;

// In these lists the position of a word is the value stored, by a cast from IndexOf, and
// GraphLines uses the value as the index to get the word back. Reordering a list changes the
// meaning of settings already stored.
constexpr const char* kTypes[] = {"none", "line", "bar", "xy", "stacked-bar", "pie"};
constexpr const char* kPlacements[] = {"centre", "right", "below", "left", "above", "none"};
constexpr const char* kFormats[] = {"neither", "lines", "symbols", "both"};
constexpr const char* kGrids[] = {"none", "horizontal", "vertical", "both"};
// The position is the index into titles and also into texts_given, where the six legends follow
// from 4.
constexpr const char* kTitles[] = {"first", "second", "x", "y"};

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Takes the next word off the front of s and lowers its case, so keywords may be typed in either
// case. It returns an empty string at the end of the line. Quoted texts must not go through it, as
// they would lose their capitals and be split at blanks.
std::string NextWord(std::string_view& s) {
  s = Trimmed(s);
  size_t end = 0;
  while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
  std::string w(s.substr(0, end));
  s.remove_prefix(end);
  s = Trimmed(s);
  for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return w;
}

template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& word) {
  for (size_t i = 0; i < N; ++i)
    if (word == names[i]) return static_cast<int>(i);
  return -1;
}

// A to F as 0..5; -1 for anything else.
int RangeLetter(const std::string& word) {
  return word.size() == 1 && word[0] >= 'a' && word[0] <= 'f' ? word[0] - 'a' : -1;
}

// On failure rest is left where it was; on success it moves past the range, ready for a following
// word such as a placement.
bool ReadRange(std::string_view& rest, cells::CellRange& out) {
  std::string_view s = Trimmed(rest);
  size_t end = 0;
  while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
  SourceRange r;
  if (!ParseRange(s.substr(0, end), r)) return false;
  out = {r.first_column, r.first_row, r.last_column, r.last_row};
  rest = Trimmed(s.substr(end));
  return true;
}

bool ReadNumber(const std::string& word, double& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  // strtod must have used the whole word, so "5a" is refused. value takes what strtod gave even
  // when the result is false.
  return end == word.c_str() + word.size();
}

// Judges the value and not the spelling: "2.0" and "1e3" are whole, 2.5 is not.
bool ReadWhole(const std::string& word, int& value) {
  double v = 0;
  if (!ReadNumber(word, v) || v != static_cast<int>(v)) return false;
  value = static_cast<int>(v);
  return true;
}

std::string RangeText(const cells::CellRange& r) {
  std::string a = ColumnLetters(r.first_column) + std::to_string(r.first_row);
  std::string b = ColumnLetters(r.last_column) + std::to_string(r.last_row);
  return a == b ? a : a + ".." + b;
}

std::string NumberText(double v) {
  char buffer[40];
  // 17 significant digits are enough for a double to read back unchanged, though 0.1 comes out as
  // 0.10000000000000001.
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

std::string Hex4(uint16_t v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%04X", v);
  return buffer;
}

// Handles the rest of a "graph scale" line. The references chosen from the axis let the code below
// serve x and y alike, writing straight into s.
bool Scale(std::string_view rest, GraphSettings& s, std::string& error) {
  const std::string axis = NextWord(rest);
  if (axis != "x" && axis != "y") return error = "graph scale x or graph scale y expected", false;
  const bool y = axis == "y";
  const int16_t manual_bit = y ? graph::scale_flags::kYManual : graph::scale_flags::kXManual;
  double& lower = y ? s.y_lower : s.x_lower;
  double& upper = y ? s.y_upper : s.x_upper;
  graph::ScaleFormat& format = y ? s.y_format : s.x_format;
  const std::string what = NextWord(rest);
  if (what == "auto" || what == "manual") {
    // Changes only this axis's bit. The limits stay, so going to auto and back to manual finds
    // them again.
    s.scale = static_cast<int16_t>(what == "auto" ? s.scale & ~manual_bit : s.scale | manual_bit);
    if (what == "manual" && !Trimmed(rest).empty()) {
      // The limits are optional after manual. The || runs from left to right, so the first word is
      // the lower limit and the second the upper.
      if (!ReadNumber(NextWord(rest), lower) || !ReadNumber(NextWord(rest), upper))
        return error = "graph scale " + axis + " manual LOWER UPPER expected", false;
    }
  } else if (what == "lower" || what == "upper") {
    if (!ReadNumber(NextWord(rest), what == "lower" ? lower : upper))
      return error = "a number expected after " + what, false;
  } else if (what == "format") {
    // The words are gathered in a copy that starts from the default, so a format line replaces the
    // old format instead of adding to it, and an unknown word leaves the old one in place.
    graph::ScaleFormat words = graph::kDefaultScaleFormat;
    bool one = false;
    for (std::string w = NextWord(rest); !w.empty(); w = NextWord(rest)) {
      one = true;
      if (!ApplyFormatWord(w, words[0], words[1], words[2]))
        return error = "unknown format \"" + w + "\"", false;
    }
    if (!one) return error = "a format (F2, C0, G...) expected", false;
    format = words;
  } else if (what == "format-words") {
    for (uint16_t& w : format) {
      int v = 0;
      std::string word = NextWord(rest);
      char* end = nullptr;
      // Base 0 accepts the 0x form that GraphLines writes as well as decimal: 0x4100 and 16640 are
      // the same.
      v = static_cast<int>(std::strtol(word.c_str(), &end, 0));
      if (word.empty() || end != word.c_str() + word.size() || v < 0 || v > 0xFFFF)
        return error = "three format words (0x0000 0x4100 0x0000) expected", false;
      w = static_cast<uint16_t>(v);
    }
  } else if (what == "indicator") {
    const std::string yes = NextWord(rest);
    if (yes != "yes" && yes != "no")
      return error = "graph scale " + axis + " indicator yes or no", false;
    (y ? s.y_indicator : s.x_indicator) = static_cast<int16_t>(yes == "yes" ? 1 : 0);
  } else {
    return error = "auto, manual, lower, upper, format or indicator expected", false;
  }
  return Trimmed(rest).empty() || (error = "too much on the line", false);
}

}  // namespace

// Applies one line, without its leading "graph", to the working settings. On false, error holds
// the message. line is only kept with a named graph.
bool ReadGraphLine(std::string_view rest, int line, SourceGraphs& graphs, std::string& error) {
  graphs.any = true;
  GraphSettings& s = graphs.working;
  const std::string what = NextWord(rest);
  // Ends the branches whose words are all read: whatever is left on the line is an error.
  auto done = [&] { return Trimmed(rest).empty() || (error = "too much on the line", false); };
  if (what == "reset") {
    // Clears the working settings and the marks for given texts; graphs already named stay.
    s = GraphSettings{};
    graphs.texts_given.fill(false);
    return done();
  }
  if (what == "name") {
    std::string name(Trimmed(rest));
    // Upper case makes the check for duplicates ignore case: "Sales" and "SALES" are the same
    // name.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.empty() || name.size() > 15 || name.find(' ') != std::string::npos)
      return error = "a graph name of 1 to 15 characters expected", false;
    for (const SourceGraphs::Named& n : graphs.named)
      if (n.name == name) return error = "the graph name " + name + " is given twice", false;
    // Keeps the settings as they are at this line; later lines go on changing the working ones.
    graphs.named.push_back({name, s, line});
    return true;
  }
  if (what == "type") {
    const int t = IndexOf(kTypes, NextWord(rest));
    if (t < 0) return error = "none, line, bar, xy, stacked-bar or pie expected", false;
    s.type = static_cast<GraphType>(t);
    return done();
  }
  if (what == "x") {
    if (!ReadRange(rest, s.x)) return error = "a cell or range expected", false;
    return done();
  }
  if (what == "range" || what == "labels" || what == "format" || what == "placement" ||
      what == "legend") {
    const std::string letter = NextWord(rest);
    const int n = RangeLetter(letter);
    // Only "format all" gets past with n at -1. The other branches use n as an index and depend on
    // this check.
    if (n < 0 && !(what == "format" && letter == "all"))
      return error = "a range letter a to f expected", false;
    if (what == "range") {
      if (!ReadRange(rest, s.data[static_cast<size_t>(n)]))
        return error = "a cell or range expected", false;
    } else if (what == "labels" || what == "placement") {
      if (what == "labels" && !ReadRange(rest, s.labels[static_cast<size_t>(n)]))
        return error = "a cell or range expected", false;
      // After labels a placement is optional, as in "labels a B2..B5 right"; after placement it is
      // required.
      if (!Trimmed(rest).empty() || what == "placement") {
        const int p = IndexOf(kPlacements, NextWord(rest));
        if (p < 0) return error = "centre, right, below, left, above or none expected", false;
        s.placements[static_cast<size_t>(n)] = static_cast<Placement>(p);
      }
    } else if (what == "format") {
      const int f = IndexOf(kFormats, NextWord(rest));
      if (f < 0) return error = "lines, symbols, both or neither expected", false;
      // With n at -1 the format goes to each data range, otherwise to range n alone.
      for (int k = 0; k < graph::kDataRanges; ++k)
        if (n < 0 || k == n) s.formats[static_cast<size_t>(k)] = static_cast<int16_t>(f);
    } else {
      std::string text;
      if (!UnquoteText(Trimmed(rest), text))
        return error = "a text in double quotes expected", false;
      if (text.size() > static_cast<size_t>(graph::kMaxLegend))
        return error = "a legend holds at most 19 characters", false;
      s.legends[static_cast<size_t>(n)] = text;
      // The four titles come first, so legend c, with n = 2, marks index 6.
      graphs.texts_given[static_cast<size_t>(4 + n)] = true;
      return true;
    }
    return done();
  }
  if (what == "title") {
    const int t = IndexOf(kTitles, NextWord(rest));
    if (t < 0) return error = "first, second, x or y expected", false;
    std::string text;
    if (!UnquoteText(Trimmed(rest), text)) return error = "a text in double quotes expected", false;
    if (text.size() > static_cast<size_t>(graph::kMaxTitle))
      return error = "a title holds at most 39 characters", false;
    s.titles[static_cast<size_t>(t)] = text;
    graphs.texts_given[static_cast<size_t>(t)] = true;
    return true;
  }
  if (what == "grid") {
    const int g = IndexOf(kGrids, NextWord(rest));
    if (g < 0) return error = "none, horizontal, vertical or both expected", false;
    // Grid and colour share one word. Only the colour bit is kept before the new grid is put in,
    // so the old grid does not mix with it.
    s.grid_colour = static_cast<uint16_t>((s.grid_colour & graph::grid_colour::kColour) | g);
    return done();
  }
  if (what == "colour" || what == "color") {
    const std::string yes = NextWord(rest);
    if (yes != "yes" && yes != "no") return error = "graph colour yes or no", false;
    s.grid_colour =
        static_cast<uint16_t>(yes == "yes" ? s.grid_colour | graph::grid_colour::kColour
                                           : s.grid_colour & ~graph::grid_colour::kColour);
    return done();
  }
  if (what == "skip") {
    int skip = 0;
    // The limits are checked while the value is still an int, before it is narrowed to int16_t.
    if (!ReadWhole(NextWord(rest), skip) || skip < graph::kMinSkip || skip > graph::kMaxSkip)
      return error = "a skip factor from 1 to 8192 expected", false;
    s.skip = static_cast<int16_t>(skip);
    return done();
  }
  if (what == "scale") return Scale(rest, s, error);
  error =
      "unknown graph line: type, x, range, labels, placement, format, title, legend, grid, "
      "colour, scale, skip, name or reset expected";
  return false;
}

// Stops at the first bad line and returns false without its message; what earlier lines set stays
// in graphs. Blank lines are skipped but counted, so the numbers match the text.
bool ReadGraphText(std::string_view text, SourceGraphs& graphs) {
  int line = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view one = text.substr(0, end);
    // The last line may lack a newline; the whole remainder is then taken.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line;
    if (Trimmed(one).empty()) continue;
    if (NextWord(one) != "graph") return false;
    std::string error;
    if (!ReadGraphLine(one, line, graphs, error)) return false;
  }
  return true;
}

// Writes lines that ReadGraphLine understands once "graph" is taken off. with_texts false leaves
// out the titles and legends.
std::string GraphLines(const GraphSettings& s, bool with_texts) {
  const GraphSettings d;
  std::ostringstream out;
  const int type = static_cast<int>(s.type);
  // The bounds keep a type without a word from indexing past kTypes; it gets no line.
  if (s.type != d.type && type >= 0 && type <= 5) out << "graph type " << kTypes[type] << "\n";
  if (GraphSettings::IsSet(s.x)) out << "graph x " << RangeText(s.x) << "\n";
  const char letters[] = "abcdef";
  for (size_t n = 0; n < 6; ++n) {
    if (GraphSettings::IsSet(s.data[n]))
      out << "graph range " << letters[n] << " " << RangeText(s.data[n]) << "\n";
  }
  for (size_t n = 0; n < 6; ++n) {
    const int p = static_cast<int>(s.placements[n]);
    const char* placement = p >= 0 && p <= 5 ? kPlacements[p] : "centre";
    // A labels line carries its placement, so a separate placement line is written only for a
    // range without labels.
    if (GraphSettings::IsSet(s.labels[n])) {
      out << "graph labels " << letters[n] << " " << RangeText(s.labels[n]) << " " << placement
          << "\n";
    } else if (s.placements[n] != d.placements[n]) {
      out << "graph placement " << letters[n] << " " << placement << "\n";
    }
  }
  for (size_t n = 0; n < 6; ++n) {
    const int f = s.formats[n];
    if (f != d.formats[n] && f >= 0 && f <= 3)
      out << "graph format " << letters[n] << " " << kFormats[f] << "\n";
  }
  if (with_texts) {
    for (size_t t = 0; t < 4; ++t)
      if (!s.titles[t].empty())
        out << "graph title " << kTitles[t] << " " << QuoteText(s.titles[t]) << "\n";
    for (size_t n = 0; n < 6; ++n)
      if (!s.legends[n].empty())
        out << "graph legend " << letters[n] << " " << QuoteText(s.legends[n]) << "\n";
  }
  if (s.Grid() != d.Grid()) out << "graph grid " << kGrids[s.Grid()] << "\n";
  if (s.Colour()) out << "graph colour yes\n";
  for (const bool y : {true, false}) {
    const char* axis = y ? "y" : "x";
    const bool manual = y ? s.YManual() : s.XManual();
    const double lower = y ? s.y_lower : s.x_lower, upper = y ? s.y_upper : s.x_upper;
    const graph::ScaleFormat& format = y ? s.y_format : s.x_format;
    const int16_t indicator = y ? s.y_indicator : s.x_indicator;
    // Written without limits, which follow on lines of their own. Limits are thus kept for an
    // automatic axis too.
    if (manual) out << "graph scale " << axis << " manual\n";
    // Minus zero equals 0 but has its sign bit set. This test gives it a line, "-0", so that the
    // sign is kept.
    if (lower != 0 || std::signbit(lower))
      out << "graph scale " << axis << " lower " << NumberText(lower) << "\n";
    if (upper != 0 || std::signbit(upper))
      out << "graph scale " << axis << " upper " << NumberText(upper) << "\n";
    // The raw words are written, not format names, so each of the three values comes back exactly.
    if (format != graph::kDefaultScaleFormat) {
      out << "graph scale " << axis << " format-words " << Hex4(format[0]) << " " << Hex4(format[1])
          << " " << Hex4(format[2]) << "\n";
    }
    if (indicator == 0) out << "graph scale " << axis << " indicator no\n";
  }
  if (s.skip != d.skip) out << "graph skip " << s.skip << "\n";
  return out.str();
}

}  // namespace sheetrun::maker
