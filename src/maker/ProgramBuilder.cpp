/*
 * Turns a parsed application source into a program section, its formulas in calculation order, and
 * its menus. Build runs as one sequence whose order matters: settings come first because the
 * reading of cells depends on them, then cells are read and sorted by place, range commands and
 * exact forms change them, and records are laid out by column and row. Cells refer to label text
 * and formula code by offset into two shared blocks, which keeps them small and lets the source be
 * released early. The first refusal ends the build with a line and a message; the raw bytes are
 * laid over the result last.
 */
#include "maker/ProgramBuilder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <optional>

#include "cells/LabelPrefix.h"
#include "data/DataState.h"
#include "formula/CalculationOrder.h"
#include "formula/Compiler.h"
#include "formula/LinkEntry.h"
#include "formula/MapCells.h"
#include "formula/TextEvaluator.h"
#include "graph/NamedGraphs.h"
#include "maker/DataStatements.h"
#include "maker/DefaultMenus.h"
#include "program/ByteIo.h"
#include "program/ProgramCells.h"

namespace sheetrun::maker {

namespace so = program::settings_offset;
namespace st = program::state_offset;

namespace {

// "B7" or "B7..C9", as a source writes it.
std::string RangeText(const SourceRange& r) {
  std::string text = ColumnLetters(r.first_column) + std::to_string(r.first_row);
  if (r.last_column != r.first_column || r.last_row != r.first_row) {
    text += ".." + ColumnLetters(r.last_column) + std::to_string(r.last_row);
  }
  return text;
}

using Key = std::pair<int, int>;  // key column, row
using cells::PrefixCode;

// A cell of the program as the source and its range commands make it: a label's text lies in
// the builder's block of labels, a formula's code in its block of code.
struct Cell {
  // A label holds text, a value holds a formula or file link, and an input cell is one made by the
  // input range command.
  enum Kind : uint8_t { kLabel, kValue, kInput };

  int16_t column = 0, row = 0;
  uint16_t flags = 0;
  uint16_t record_flags = kFormulaRecordFlags;  // of its formula record
  // The second word starts with the global-format bit, so a cell without a format command follows
  // the global format.
  std::array<uint16_t, 3> words{0, kUseGlobalFormat, 0};
  Kind kind = kInput;
  bool has_code = false;
  int line = 0;
  uint32_t text_at = 0, text_size = 0;  // the label's text or the formula's code
  // Both bits of 0x0600 are needed; one of them alone does not make a label.
  bool Label() const { return (flags & 0x0600) == 0x0600; }
  Key At() const { return {column, row}; }
};

// Equal places are ordered by source line, so that a cell given twice lies next to its first entry
// and after it. The search for duplicates relies on this.
bool CellBefore(const Cell& a, const Cell& b) {
  if (a.column != b.column) return a.column < b.column;
  if (a.row != b.row) return a.row < b.row;
  return a.line < b.line;
}

// The cell at a place of cells sorted by place, or null.
template <typename Cells>
auto FindCell(Cells& cells, int column, int row) -> decltype(&cells[0]) {
  // A binary search, so the cells must be in CellBefore order. The pointer it gives holds until
  // cells are inserted.
  auto it = std::lower_bound(cells.begin(), cells.end(), Key{column, row},
                             [](const Cell& c, const Key& k) { return c.At() < k; });
  if (it == cells.end() || it->column != column || it->row != row) return nullptr;
  return &*it;
}

// Decides by the first character alone whether an entry without a label prefix is a value: "+B2"
// and "15" are values, "Total" is a label.
bool IsValueStart(char c, char currency) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == currency ||
         std::string_view(".+-$(,#@").find(c) != std::string_view::npos;
}

// Reads a decimal number, or a hexadecimal one after 0x: "0x1F" gives 31 and "-5" gives -5. The
// whole text must be used up; "12x" returns false with 12 already in v, so v means nothing after a
// failure.
bool ParseNumber(std::string_view s, int& v) {
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2), base = 16;
  bool neg = !s.empty() && s[0] == '-';
  if (neg) s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (neg) v = -v;
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Writes one named setting into the settings, the state or the string slots, as its table entry
// says. On a value that does not fit the entry's form it returns false with the expected form in
// problem; the caller puts the setting's name before it.
bool ApplySetting(const SourceSetting& s, program::ProgramSection& p, std::string& problem) {
  const SettingName& n = *s.name;
  auto put_word = [&](int16_t v) {
    if (n.place == SettingPlace::kSettings)
      p.settings.SetWord(n.offset, v);
    else
      p.state.SetWord(n.offset, v);
  };
  int v = 0;
  switch (n.form) {
    case SettingForm::kWord:
      // A lowest of -32768 stands for no particular range, so the message then names no limits.
      if (!ParseNumber(s.value, v) || v < n.lowest || v > n.highest)
        return problem = n.lowest == -32768 ? std::string("a number expected")
                                            : "a number from " + std::to_string(n.lowest) + " to " +
                                                  std::to_string(n.highest) + " expected",
               false;
      put_word(static_cast<int16_t>(v));
      return true;
    case SettingForm::kFlag:
      // Yes is stored as -1, a word with all bits set. A number is taken as well, so that a flag
      // word holding something else can still be written in a source.
      if (s.value == "yes")
        put_word(-1);
      else if (s.value == "no")
        put_word(0);
      else if (ParseNumber(s.value, v))
        put_word(static_cast<int16_t>(v));
      else
        return problem = "yes or no expected", false;
      return true;
    case SettingForm::kChar: {
      std::string t;
      // The cast through uint8_t keeps a character above 127 positive: byte 0x9C is stored as 156
      // and not as -100.
      if (UnquoteText(s.value, t) && t.size() == 1)
        put_word(static_cast<uint8_t>(t[0]));
      else if (ParseNumber(s.value, v))
        put_word(static_cast<int16_t>(v));
      else
        return problem = "one character in double quotes expected", false;
      return true;
    }
    case SettingForm::kText:
      p.settings.SetText(n.offset, n.length, s.value, n.fill);
      return true;
    case SettingForm::kColours: {
      std::vector<uint8_t> bytes;
      std::string_view rest = s.value;
      while (!rest.empty()) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (rest.empty()) break;
        int b;
        // At most two digits are read at a time and both must be used, so "1F 07" and "1F07" give
        // the same two bytes and a single digit at the end is refused.
        auto r =
            std::from_chars(rest.data(), rest.data() + std::min<size_t>(2, rest.size()), b, 16);
        if (r.ptr != rest.data() + 2)
          return problem = "24 attribute bytes in hexadecimal expected", false;
        bytes.push_back(static_cast<uint8_t>(b));
        rest.remove_prefix(2);
      }
      if (bytes.size() != 24) return problem = "24 attribute bytes in hexadecimal expected", false;
      p.settings.SetColourTableBytes(n.offset, bytes);
      return true;
    }
    case SettingForm::kChoice:
      for (const SettingChoice& c : n.choices)
        if (c.name == s.value) return put_word(c.value), true;
      // The names are tried first; a plain number also stands for a value that has no name.
      if (ParseNumber(s.value, v)) return put_word(static_cast<int16_t>(v)), true;
      problem = "one of";
      for (const SettingChoice& c : n.choices) problem += " " + std::string(c.name);
      problem += " expected";
      return false;
    case SettingForm::kString:
      p.strings.SetSlot(n.offset, s.value);
      return true;
    case SettingForm::kRange: {
      SourceRange r;
      // For "none" r keeps the values it was constructed with, and these are written below.
      if (s.value == "none") {
      } else if (!ParseRange(s.value, r) || r.first_column < 1 || r.first_row < 1) {
        return problem = "a range (A1..F20) or none expected", false;
      }
      // Four words in a row: A1..F20 is stored as 1, 1, 6, 20.
      p.state.SetWord(n.offset, r.first_column);
      p.state.SetWord(n.offset + 2, r.first_row);
      p.state.SetWord(n.offset + 4, r.last_column);
      p.state.SetWord(n.offset + 6, r.last_row);
      return true;
    }
  }
  return false;
}

// Formulas are read with the program's own decimal point, separators, currency and date order, so
// the source's settings must be applied before this is called.
formula::ReaderSettings ReaderSettingsOf(const program::SettingsBlock& s) {
  formula::ReaderSettings r;
  r.decimal_point = static_cast<char>(s.Word(so::kDecimalPointChar));
  r.thousands = static_cast<char>(s.Word(so::kThousandsChar));
  r.currency = std::string(1, static_cast<char>(s.Word(so::kCurrencySymbol)));
  r.date_order = s.Word(so::kDateOrder);
  r.time_style = s.Word(so::kTimeStyle);
  return r;
}

}  // namespace

// Changes the three attribute words by one format word; upper and lower case are the same. Words
// build on each other, so their order counts: "f2 parentheses" ends with w2 = 0x8022, while
// "parentheses f2" ends with 0x0022. An unknown word returns false after the global-format bit of
// w1 is already cleared, which is why Build tries the words on a probe first.
bool ApplyFormatWord(std::string_view word, uint16_t& w0, uint16_t& w1, uint16_t& w2) {
  // Clears the format that was there before a new one is set. Bit 0x0800 of w1, set by "plus", is
  // not in the mask and stays, whereas sign bits in w2 are lost with the rest of that word.
  auto base = [&] {
    w0 &= static_cast<uint16_t>(~0x0080);
    w1 &= static_cast<uint16_t>(~(0x0080 | 0x0100 | 0x0400 | 0x1000 | 0x2000 | kUseGlobalFormat));
    w2 = 0;
  };
  // No digits mean two decimals, so "f" is the same as "f2"; "f16" is refused.
  auto decimals = [&](std::string_view digits, int& d) {
    if (digits.empty()) return d = 2, true;
    return ParseNumber(digits, d) && d >= 0 && d <= 15;
  };
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // As Range Format does for a cell, every format word first takes the cell off the global
  // format, so that an addition given alone (blank, plus) shows on the cell's own format.
  w1 &= static_cast<uint16_t>(~kUseGlobalFormat);
  int d = 0;
  char kind = lower.empty() ? 0 : lower[0];
  std::string_view digits = std::string_view(lower).substr(lower.empty() ? 0 : 1);
  // With no decimals bit 0x0080 is set in place of 0x0020: "f0" gives 0x0080 and "f2" gives
  // 0x0022.
  auto point = [&](int n) { return n == 0 ? 0x0080 : 0x0020; };
  if (lower == "g" || lower == "general") {
    base(), w1 |= 0x0100, w2 = 0x0100;
  } else if (lower == "+/-" || lower == "bar") {
    base(), w1 |= 0x1000;
  } else if (lower == "logical") {
    base(), w1 |= 0x2000;
  } else if (lower == "hidden" || lower == "h") {
    base(), w0 |= 0x0080;
  } else if (lower == "global" || lower == "reset") {
    // Assigning w1 as a whole also takes away "plus". In w0 only the hidden bit goes, so an input
    // fill or a tab stop stays.
    w2 = 0, w1 = kUseGlobalFormat, w0 &= static_cast<uint16_t>(~0x0080);
  } else if (lower == "plus") {
    // The four sign words exclude each other: plus lives in w1 as 0x0800, parentheses and
    // accounting in w2 as 0x8000 and 0x1000, and "sign" clears all three.
    w1 |= 0x0800, w2 &= static_cast<uint16_t>(~0x9000);
  } else if (lower == "sign") {
    w1 &= static_cast<uint16_t>(~0x0800), w2 &= static_cast<uint16_t>(~0x9000);
  } else if (lower == "parentheses") {
    w1 &= static_cast<uint16_t>(~0x0800), w2 = static_cast<uint16_t>((w2 & ~0x1000) | 0x8000);
  } else if (lower == "accounting") {
    w1 &= static_cast<uint16_t>(~0x0800), w2 = static_cast<uint16_t>((w2 & ~0x8000) | 0x1000);
  } else if (lower == "point") {
    w2 |= 0x0020;
  } else if (lower == "zero-suppress") {
    w2 |= 0x0100;
  } else if (lower == "blank") {
    w2 |= 0x4000;
  } else if ((kind == 'f' || kind == 's' || kind == 'c' || kind == ',' || kind == 'p') &&
             decimals(digits, d)) {
    base();
    switch (kind) {
      case 'f':
        w2 = static_cast<uint16_t>(d | point(d));
        break;
      case 's':
        // This form gets no point bit: "s2" is 0x0042.
        w2 = static_cast<uint16_t>(d | 0x0040);
        break;
      case 'c':
        // "c2" gives 0x8232; the comma form below differs by the missing 0x0200, so ",2" gives
        // 0x8032.
        w2 = static_cast<uint16_t>(d | 0x8000 | 0x0200 | 0x0010 | point(d));
        break;
      case ',':
        w2 = static_cast<uint16_t>(d | 0x8000 | 0x0010 | point(d));
        break;
      case 'p':
        w2 = static_cast<uint16_t>(d | 0x0400 | point(d));
        break;
    }
  } else if (kind == 'd' && ParseNumber(digits, d) && d >= 1 && d <= 9) {
    // "d4" gives 0x0804: the number of the date form in the low bits beside the 0x0800 mark.
    base(), w2 = static_cast<uint16_t>(d | 0x0800);
  } else {
    return false;
  }
  return true;
}

// Gives the reason a file link cannot be stored, worded to follow "the file link of B7", or an
// empty string when there is none.
std::string LinkProblem(std::string_view file, std::string_view reference) {
  if (file.size() > formula::kMaxLinkFileName) return "names a file of more than 127 characters";
  for (char ch : file)
    if (static_cast<unsigned char>(ch) < ' ' || ch == '*' || ch == '?' || ch == '"' || ch == '<' ||
        ch == '>' || ch == '|')
      return "names a file with a character a file name cannot hold";
  if (reference.size() > formula::kMaxLinkReference)
    return "has a reference of more than 40 characters";
  // An operator or bracket in the reference means that the link is part of a larger formula, as in
  // +<<FILE>>B2*2, and this is refused. Bytes above 127 pass, since the comparison is made
  // unsigned.
  for (char ch : reference)
    if (std::string_view(" +-*/^&=<>#,;()\"@").find(ch) != std::string_view::npos ||
        static_cast<unsigned char>(ch) < ' ')
      return "is not a formula of its own: +<<FILE>>address or +<<FILE>>range name";
  return {};
}

namespace {

// owned: the same source when it may be used up.
bool Build(const AppSource& source, AppSource* owned, bool standalone, BuiltProgram& out,
           SourceError& error) {
  // out starts empty whatever it held; after a failure it is left partly filled.
  out = {};
  program::ProgramSection& p = out.section;
  auto fail = [&](int line, std::string message) {
    error = {line, std::move(message)};
    return false;
  };

  // The settings come first because the currency sign, the default label prefix and the reader's
  // characters are read back from p further down.
  for (const SourceSetting& s : source.settings) {
    std::string problem;
    if (!ApplySetting(s, p, problem))
      return fail(s.line, std::string(s.name->name) + ": " + problem);
  }
  if (!source.data_settings.empty()) {
    // The data settings are decoded from the state, changed and encoded again as a whole, so that
    // those the source does not name keep their values.
    data::DataSettings d = data::ReadDataSettings(p.state);
    for (const SourceDataSetting& s : source.data_settings) {
      std::string problem;
      if (!ApplyDataStatement(s.name, s.value, d, problem))
        return fail(s.line, "data " + s.name + ": " + problem);
    }
    data::WriteDataSettings(d, p.state);
  }
  for (size_t i = 0; i < source.screen.size(); ++i)
    if (source.screen[i]) p.start_screen[i] = *source.screen[i];
  // The current graph: its block in the state, and the texts its own lines gave in the slots of
  // the titles and legends.
  {
    const graph::GraphSettings& g = source.graphs.working;
    std::array<uint8_t, graph::GraphSettings::kBlockSize> block{};
    g.EncodeBlock(block);
    std::copy(block.begin(), block.end(), p.state.MutableBytes().begin() + st::kGraphSettings);
    for (int t = 0; t < 10; ++t) {
      // A title or legend without a line of its own leaves its string slot as it is. The numbers 0
      // to 3 are titles and 4 to 9 legends, so t = 5 is legends[1].
      if (!source.graphs.texts_given[static_cast<size_t>(t)]) continue;
      p.strings.SetSlot(
          program::StringSlots::kFirstTitle + t,
          t < 4 ? g.titles[static_cast<size_t>(t)] : g.legends[static_cast<size_t>(t - 4)]);
    }
  }

  // The cells in the order of the source. Each label's text goes to the builder's own block and
  // each formula is compiled into the block of code, so that the source's text (of a source
  // that is used up) can go before the cells are put in the order of their places.
  formula::MapCells map;
  // The names must be known to the compiler before the first formula, wherever in the source they
  // stand.
  for (const SourceName& n : source.names)
    map.SetName(n.name, n.range.first_column, n.range.first_row, n.range.last_column,
                n.range.last_row);
  const formula::ReaderSettings reader = ReaderSettingsOf(p.settings);
  std::vector<formula::LinkEntryText> links;
  std::vector<uint8_t> code;
  std::string labels;
  std::vector<SourceCell> copied;
  // The loop below points the entries of these cells into new blocks. A source that may be used up
  // is changed directly; one that must stay whole is copied first.
  std::vector<SourceCell>& typed = owned != nullptr ? owned->cells : (copied = source.cells);
  // Taken now because the typed cells are released before the record limit, which reports this
  // line, is checked.
  const int last_line = typed.empty() ? 0 : typed.back().line;
  int too_long_line = 0;  // the first label that is too long
  // The first formula, in the order of the places, that cannot be made: named after the cells
  // are placed, as when the formulas are compiled in that order.
  struct Problem {
    Key at;
    int line = 0;
    std::string message;
  };
  std::optional<Problem> problem;
  enum Made : uint8_t { kNotMade, kCompiled, kLinked };
  std::vector<uint16_t> typed_flags(typed.size());
  std::vector<Made> made(typed.size(), kNotMade);
  {
    const char currency = static_cast<char>(p.settings.Word(so::kCurrencySymbol));
    int default_prefix = PrefixCode(static_cast<char>(p.state.Word(st::kDefaultLabelPrefix)));
    if (default_prefix < 0) default_prefix = 0;
    // Keeps the problem with the lowest place, column before row, and not the first one met: with
    // faults in C1 and A9, A9 is named.
    auto note = [&](const SourceCell& sc, std::string message) {
      const Key at{sc.column, sc.row};
      if (!problem || at < problem->at) problem = Problem{at, sc.line, std::move(message)};
    };
    // Room for the code of every formula, about as much as their texts take: never more than a
    // formula needs, and what is not used is never touched.
    size_t room = 0;
    for (const SourceCell& sc : typed) room += sc.entry_size + 16;
    code.reserve(room);
    std::vector<uint8_t> compiled;
    for (size_t i = 0; i < typed.size(); ++i) {
      SourceCell& sc = typed[i];
      // A view of the source's text. It has to be taken before entry_at and entry_size are
      // overwritten below, and an entry must have at least one character.
      const std::string_view entry = source.Entry(sc);
      const int prefix = PrefixCode(entry[0]);
      // A label prefix makes a label of anything after it and is itself not stored in the text.
      // Without one, an entry that does not start like a value is a label with the default prefix.
      if (prefix >= 0 || !IsValueStart(entry[0], currency)) {
        const std::string_view text = prefix >= 0 ? entry.substr(1) : entry;
        // The prefix code goes into the flags from bit 4 upwards: code 2 adds 0x0020.
        typed_flags[i] = static_cast<uint16_t>(
            kLabelFlags | (prefix >= 0 ? prefix : default_prefix) << 4 | kProtectedFlag);
        // Noted and not refused at once, so that the error on the earliest line can be chosen
        // after the sort.
        if (text.size() > 240 && too_long_line == 0) too_long_line = sc.line;
        sc.entry_at = static_cast<uint32_t>(labels.size());
        sc.entry_size = static_cast<uint32_t>(text.size());
        labels.append(text);
        continue;
      }
      typed_flags[i] = kProtectedFlag | kFormulaFlag;
      std::string_view file, reference;
      if (formula::TextEvaluator::IsLinkForm(entry, file, reference)) {
        const std::string why = LinkProblem(file, reference);
        if (!why.empty()) {
          note(sc,
               "the file link of " + ColumnLetters(sc.column) + std::to_string(sc.row) + " " + why);
          continue;
        }
        // Its value is ERR until the linked file is read.
        typed_flags[i] |= kErrState;
        // A linked cell gets no code and so no formula record; its file and reference go into a
        // link entry instead.
        made[i] = kLinked;
        links.push_back({sc.column, sc.row, std::string(file), std::string(reference)});
        continue;
      }
      compiled.clear();
      formula::Compiler compiler(map, reader);
      // The result is 0 for a formula that was understood, otherwise the position at which the
      // compiler gave up.
      const int at = compiler.CompileFormula(entry, sc.column, sc.row, false, compiled);
      if (at != 0) {
        note(sc, "the formula of " + ColumnLetters(sc.column) + std::to_string(sc.row) +
                     " is not understood at position " + std::to_string(at) + ": " +
                     std::string(entry));
        continue;
      }
      made[i] = kCompiled;
      // From here on the cell's entry fields mean a piece of the code block and no longer of the
      // source's text.
      sc.entry_at = static_cast<uint32_t>(code.size());
      sc.entry_size = static_cast<uint32_t>(compiled.size());
      code.insert(code.end(), compiled.begin(), compiled.end());
    }
  }
  // source is the same object as *owned, so source.Entry must not be called after this point.
  if (owned != nullptr) {
    std::string().swap(owned->text);
    std::string().swap(owned->decoded);
  }
  // The links in the order of their cells, as they are stored.
  std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) {
    return Key{a.column, a.row} < Key{b.column, b.row};
  });

  // The cells in the order of their places: a label's text_at in the labels, a formula's in the
  // code.
  std::vector<Cell> cells;
  cells.reserve(typed.size());
  for (size_t i = 0; i < typed.size(); ++i) {
    const SourceCell& sc = typed[i];
    Cell c;
    c.column = sc.column;
    c.row = sc.row;
    c.line = sc.line;
    c.text_at = sc.entry_at;
    c.text_size = sc.entry_size;
    c.flags = typed_flags[i];
    c.kind = (c.flags & kFormulaFlag) != 0 ? Cell::kValue : Cell::kLabel;
    c.has_code = made[i] == kCompiled;
    cells.push_back(c);
  }
  std::vector<uint16_t>().swap(typed_flags);
  std::vector<Made>().swap(made);
  // typed refers to the cells of a used-up source or to the copy; in the first case source.cells
  // is empty from here on.
  std::vector<SourceCell>().swap(typed);
  std::sort(cells.begin(), cells.end(), CellBefore);
  {
    // The first cell in the source's order that is too long or given a second time.
    const Cell* twice = nullptr;
    for (size_t i = 1; i < cells.size(); ++i)
      if (cells[i].At() == cells[i - 1].At() && (i < 2 || cells[i - 2].At() != cells[i].At()) &&
          (twice == nullptr || cells[i].line < twice->line))
        twice = &cells[i];
    if (too_long_line != 0 && (twice == nullptr || too_long_line < twice->line))
      return fail(too_long_line, "a label holds at most 240 characters");
    if (twice != nullptr)
      return fail(twice->line, "the cell " + ColumnLetters(twice->column) +
                                   std::to_string(twice->row) + " is given twice");
  }
  auto text_of = [&](const Cell& c) {
    return std::string_view(labels).substr(c.text_at, c.text_size);
  };

  // The range commands, in the order written.
  for (const SourceRangeCommand& r : source.ranges) {
    // Calls f for the cells that exist in the range, column by column. A binary search finds the
    // first one of a column, so a wide range over few cells costs little. f must not insert cells.
    auto each = [&](auto&& f) {
      for (int col = r.range.first_column; col <= r.range.last_column; ++col)
        for (auto it = std::lower_bound(cells.begin(), cells.end(), Key{col, r.range.first_row},
                                        [](const Cell&c, const Key&k) { return c.At() < k; });
             it != cells.end() && it->column == col && it->row <= r.range.last_row; ++it)
          f(*it);
    };
    switch (r.command) {
      case RangeCommand::kFormat:
        for (const std::string& w : r.words) {
          // All the words are tried before a cell is touched, and a wrong word is therefore
          // refused even where the range holds nothing but labels.
          uint16_t probe[3] = {0, 0, 0};
          if (!ApplyFormatWord(w, probe[0], probe[1], probe[2]))
            return fail(r.line, "unknown format \"" + w +
                                    "\" (F2, S2, C2, ,2, P2, G, D1 to D9, +/-, logical, hidden, "
                                    "global, plus, parentheses, point, zero-suppress, blank)");
        }
        {
          // A format is kept by the cells it formats: one over no cell at all would be lost.
          bool any = false;
          each([&](Cell&) { any = true; });
          if (!any) {
            return fail(r.line, "format over " + RangeText(r.range) +
                                    ", where no cell is: write the cells before their format");
          }
        }
        each([&](Cell& c) {
          // Labels have no attribute words. They still count as cells in the test above, so a
          // format over labels alone is accepted and changes nothing.
          if (c.Label()) return;
          for (const std::string& w : r.words)
            ApplyFormatWord(w, c.words[0], c.words[1], c.words[2]);
        });
        break;
      case RangeCommand::kUnprotect:
        each([](Cell& c) { c.flags &= static_cast<uint16_t>(~kProtectedFlag); });
        break;
      case RangeCommand::kProtect:
        each([](Cell& c) { c.flags |= kProtectedFlag; });
        break;
      case RangeCommand::kInput: {
        // The fill lies in the bits 0x6000 of the first word. It is blank when no word is given,
        // and the last of several words counts.
        uint16_t fill = 0x2000;
        for (const std::string& w : r.words) {
          if (w == "blank")
            fill = 0x2000;
          else if (w == "underline")
            fill = 0x4000;
          else if (w == "periods" || w == "dots")
            fill = 0x6000;
          else
            return fail(r.line, "an input fill is blank, underline or periods");
        }
        // The new input cells join the others after the range, in the order of their places.
        std::vector<Cell> added;
        for (int col = r.range.first_column; col <= r.range.last_column; ++col)
          for (int row = r.range.first_row; row <= r.range.last_row; ++row) {
            Cell* c = FindCell(cells, col, row);
            // The lookup does not see the cells just added, which does no harm because a command
            // visits each place once. An input cell from an earlier command is found here and
            // takes the new fill, for example 0x2000 becoming 0x6000, while its other attributes
            // stay.
            if (c == nullptr) {
              added.emplace_back();
              c = &added.back();
              c->column = static_cast<int16_t>(col);
              c->row = static_cast<int16_t>(row);
              c->flags = kBlankState;
              c->line = r.line;
            } else if (c->Label() || c->kind == Cell::kValue) {
              return fail(r.line, "the input cell " + ColumnLetters(col) + std::to_string(row) +
                                      " already holds an entry (input cells start empty)");
            }
            c->flags &= static_cast<uint16_t>(~kProtectedFlag);
            c->words[0] = static_cast<uint16_t>((c->words[0] & ~0x6000) | fill);
          }
        const auto middle = static_cast<std::ptrdiff_t>(cells.size());
        cells.insert(cells.end(), added.begin(), added.end());
        // Both halves are in order already: added was filled by column and then row. A merge is
        // therefore enough, and FindCell works again for the next command.
        std::inplace_merge(cells.begin(), cells.begin() + middle, cells.end(), CellBefore);
        break;
      }
      case RangeCommand::kTypeOver:
        each([](Cell& c) {
          if (c.kind == Cell::kValue) c.words[0] |= 0x0400;
        });
        break;
      case RangeCommand::kHide:
        each([](Cell& c) {
          // The same bit as the format word "hidden", so a later format such as f2 over the cell
          // shows it again.
          if (!c.Label()) c.words[0] |= 0x0080;
        });
        break;
      case RangeCommand::kTabStop:
        each([](Cell& c) {
          // A label has no attribute words and carries the tab stop in its flags. For other cells
          // the low byte of the flags is taken by the attribute set's number later, so theirs goes
          // into the first word.
          if (c.Label())
            c.flags |= 0x0004;
          else
            c.words[0] |= 0x0100;
        });
        break;
    }
  }

  // Reported after the range commands, so an error in one of those is named before a formula that
  // was not understood.
  if (problem) return fail(problem->line, problem->message);
  for (const SourceExact& e : source.exacts) {
    if (!e.code) continue;
    Cell* c = FindCell(cells, e.column, e.row);
    // Exact code replaces compiled code. Labels, input cells and file links have none and are
    // refused; the bytes compiled earlier stay in the block but no cell points to them.
    if (c == nullptr || !c->has_code) return fail(e.line, "\"code\" needs a formula cell");
    c->text_at = static_cast<uint32_t>(code.size());
    c->text_size = static_cast<uint32_t>(e.code->size());
    code.insert(code.end(), e.code->begin(), e.code->end());
  }

  // Attribute words given as they are replace what the range commands gave.
  for (const SourceExact& e : source.exacts) {
    if (!e.words) continue;
    Cell* c = FindCell(cells, e.column, e.row);
    if (c == nullptr || c->Label()) return fail(e.line, "\"words\" needs a value or input cell");
    c->words = *e.words;
  }

  // Attribute sets: those given first, in their order, then each new one as cells use it.
  program::StateImage& state = p.state;
  std::vector<std::array<uint16_t, 3>> table = source.attributes;
  for (Cell& c : cells) {
    if (c.Label()) continue;
    auto it = std::find(table.begin(), table.end(), c.words);
    if (it == table.end()) {
      // The number of a set has to fit in one byte of the cell's flags, so the numbers run from 0
      // to 255.
      if (table.size() == 256)
        return fail(c.line, "more than 256 different sets of formats and attributes");
      table.push_back(c.words);
      it = table.end() - 1;
    }
    // The low byte is replaced as a whole by the number of the set. This comes before the exact
    // flags are applied, which may then overwrite it.
    c.flags = static_cast<uint16_t>((c.flags & ~0x00FF) | (it - table.begin()));
    // The attribute words by cell are handed out only when the source is kept.
    if (owned == nullptr) out.words[c.At()] = c.words;
  }
  // A set takes six bytes: the second word of set 2 lies 6 * 2 + 2 = 14 bytes into the table.
  for (size_t i = 0; i < table.size(); ++i)
    for (int w = 0; w < 3; ++w)
      state.SetWord(st::kAttributeTable + 6 * static_cast<int>(i) + 2 * w,
                    static_cast<int16_t>(table[i][w]));
  // Holds the number of the last set and not the count, so an empty table gives -1.
  state.SetWord(st::kAttributeLast, static_cast<int16_t>(static_cast<int>(table.size()) - 1));

  // Column widths, the same in both windows.
  for (const SourceWidth& w : source.widths) {
    for (int window = 0; window < 2; ++window) {
      int at = st::kColumnWidths + window * st::kColumnWidthsSize + w.column - 1;
      uint8_t b = state.Byte(at);
      // The top bit of the byte hides the column and the other seven hold its width. A negative
      // width means that none was given and keeps the old one; hidden with width 12 gives 0x8C.
      if (w.hidden) b |= 0x80;
      if (w.width >= 0) b = static_cast<uint8_t>((b & 0x80) | w.width);
      state.SetByte(at, b);
    }
  }

  // The records: worksheet cells and formula records from the cells; range names, named graphs,
  // file links and the records given as they are in the other columns.
  std::map<Key, program::ProgramCell> others;
  std::vector<SourceName> names = source.names;
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  // After the sort equal names are neighbours, so comparing each with the next one finds any
  // repetition.
  for (size_t i = 0; i + 1 < names.size(); ++i)
    if (names[i].name == names[i + 1].name)
      return fail(names[i + 1].line, "the name " + names[i].name + " is given twice");
  for (size_t i = 0; i < names.size(); ++i) {
    std::string text = names[i].name;
    const SourceRange& r = names[i].range;
    // The range follows the name as six bytes, columns counted from 0 in one byte each and rows in
    // two bytes, low byte first. TAX for B7..C9 becomes TAX followed by 1, 2, 7, 0, 9, 0.
    text += static_cast<char>(r.first_column - 1);
    text += static_cast<char>(r.last_column - 1);
    uint8_t rows[4];
    program::StoreU16Le(rows, static_cast<uint16_t>(r.first_row));
    program::StoreU16Le(rows + 2, static_cast<uint16_t>(r.last_row));
    text.append(reinterpret_cast<const char*>(rows), 4);
    int row = static_cast<int>(i) + 1;
    // Range names are label records of column 798, in rows from 1 in the order of the names.
    others[{798, row}] = {798, static_cast<int16_t>(row), kLabelFlags, 0, text};
  }
  state.SetWord(st::kNameCount, static_cast<int16_t>(names.size()));
  std::vector<SourceGraphs::Named> graphs = source.graphs.named;
  std::sort(graphs.begin(), graphs.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  for (size_t i = 0; i < graphs.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    others[{cells::kGraphColumn, row}] = {
        cells::kGraphColumn, static_cast<int16_t>(row), kLabelFlags, 0,
        graph::NamedGraphs::RecordText(graphs[i].name, graphs[i].settings)};
  }
  state.SetWord(st::kGraphCount, static_cast<int16_t>(graphs.size()));
  // Stable, so that links the comparison treats as equal stay in the order of their cells.
  std::stable_sort(links.begin(), links.end(), formula::LinkEntryBefore);
  for (size_t i = 0; i < links.size(); ++i) {
    int row = formula::kFirstLinkRow + static_cast<int>(i);
    others[{formula::kLinkEntryColumn, row}] = {formula::kLinkEntryColumn,
                                                static_cast<int16_t>(row), kLabelFlags, 0,
                                                formula::EncodeLinkEntry(links[i])};
  }
  state.SetWord(st::kFileLinkCount, static_cast<int16_t>(links.size()));
  // The cell whose record (or formula record) is at a key, or null.
  auto cell_of_record = [&](int column, int row) -> Cell* {
    if (column >= 1 && column <= 256) return FindCell(cells, column, row);
    if (column >= 537 && column <= 792) {
      Cell* c = FindCell(cells, column - 536, row);
      if (c != nullptr && c->has_code) return c;
    }
    return nullptr;
  };
  for (const SourceRecord& r : source.records) {
    // A record given as it is may not take the place of a cell, a formula record, or a name, graph
    // or link record made above.
    if (cell_of_record(r.column, r.row) != nullptr ||
        !others
             .emplace(Key{r.column, r.row},
                      program::ProgramCell{r.column, r.row, r.flags, r.run_count, r.text})
             .second)
      return fail(r.line, "that record is given twice");
  }
  for (const SourceExact& e : source.exacts) {
    if (!e.flags) continue;
    // The flags are replaced whole, with the attribute set's number in them, either on the cell or
    // on its formula record according to the column asked for.
    if (Cell* c = cell_of_record(e.column, e.row)) {
      (e.column <= 256 ? c->flags : c->record_flags) = *e.flags;
      continue;
    }
    auto it = others.find({e.column, e.row});
    if (it == others.end()) return fail(e.line, "\"flags\" needs a cell that exists");
    it->second.flags = *e.flags;
  }
  {
    program::ProgramCellSequence sequence(state, p.cells, p.texts);
    size_t records = cells.size() + others.size();
    for (const Cell& c : cells) records += c.has_code ? 1 : 0;
    p.cells.reserve(records);
    auto other = others.begin();
    // Adds the other records whose place comes before k. Called ahead of each cell and each
    // formula record, it merges the map into them, so that the sequence receives its records by
    // column and row.
    auto others_before = [&](Key k) {
      for (; other != others.end() && other->first < k; ++other) {
        const program::ProgramCell& r = other->second;
        sequence.Add(r.column, r.row, r.flags, r.run_count, r.text);
      }
    };
    for (const Cell& c : cells) {
      others_before(c.At());
      sequence.Add(c.column, c.row, c.flags, 0,
                   c.kind == Cell::kLabel ? text_of(c) : std::string_view());
    }
    // A second walk over the same cells: adding 536 to every column keeps their order, and all
    // formula records come after the last worksheet column.
    for (const Cell& c : cells) {
      if (!c.has_code) continue;
      others_before({c.column + 536, c.row});
      sequence.Add(c.column + 536, c.row, c.record_flags, 0, {});
    }
    // No record reaches this column, so the rest of the map is added here, such as names and links
    // behind the last formula record.
    others_before({std::numeric_limits<int>::max(), 0});
    sequence.Finish();
  }
  // The run time keeps the sequence in at most kMaxCellPages pages: a program with more records
  // would be made here and refused at every start.
  constexpr size_t kMostRecords =
      static_cast<size_t>(program::kMaxCellPages) * program::kRecordsPerPage;
  if (p.cells.size() > kMostRecords) {
    // No single line is at fault here, so the line of the last cell in the source is named.
    return fail(last_line, "the program would hold " + std::to_string(p.cells.size()) +
                               " cell and formula records, and the run time holds at most " +
                               std::to_string(kMostRecords) + " (" +
                               std::to_string(program::kMaxCellPages) + " pages of " +
                               std::to_string(program::kRecordsPerPage) + ")");
  }
  // The formulas in the order of their cells, for the calculation order; the lines only of
  // those too large to load, which the order names.
  std::vector<formula::PlacedFormula> placed;
  std::map<uint32_t, int> too_large;
  {
    size_t count = 0;
    for (const Cell& c : cells) count += c.has_code ? 1 : 0;
    placed.reserve(count);
    for (const Cell& c : cells) {
      if (!c.has_code) continue;
      // The key is the index in placed, by which the calculation order refers to its formulas.
      if (c.text_size > program::kMaxFormulaBytes)
        too_large[static_cast<uint32_t>(placed.size())] = c.line;
      placed.push_back({c.column, c.row, c.text_at, c.text_size});
    }
  }
  // No pointer to a cell and no text_of view may be used from here on.
  std::vector<Cell>().swap(cells);
  std::string().swap(labels);

  // The calculation order, with a cycle's part at the end named for the run time to iterate.
  {
    const formula::CalculationOrder order = formula::OrderFormulas(placed, code);
    MadeFormulas& made = out.formulas;
    made.records.reserve(order.order.size());
    // The entries are indexes into placed. Sizes are tested on this walk, so the too large formula
    // that is calculated first is the one reported.
    for (uint32_t i : order.order) {
      const formula::PlacedFormula& f = placed[i];
      if (f.code_size > program::kMaxFormulaBytes) {
        return fail(too_large.at(i), "the formula's code takes " + std::to_string(f.code_size) +
                                         " bytes, more than the " +
                                         std::to_string(program::kMaxFormulaBytes) +
                                         " the run time loads");
      }
      // A formula is named by the place of its formula record, hence the 536, and its bytes by
      // their offset in the code block, which is handed over whole below.
      made.records.push_back({static_cast<int16_t>(f.column + 536), f.row, f.code_at, f.code_size});
    }
    made.code = std::move(code);
    state.SetWord(st::kCircularFlag, static_cast<int16_t>(order.circular ? -1 : 0));
    state.SetWord(st::kAlwaysComputeColumn, static_cast<int16_t>(order.always_column));
    state.SetWord(st::kAlwaysComputeRow, static_cast<int16_t>(order.always_row));
  }
  std::vector<formula::PlacedFormula>().swap(placed);
  // When the source is kept, the section also gets its formulas one by one, each with its own
  // bytes. A used-up source leaves them in out.formulas alone, which saves holding the code twice.
  if (owned == nullptr) {
    const MadeFormulas& made = out.formulas;
    p.formulas.reserve(made.Count());
    for (size_t i = 0; i < made.Count(); ++i) {
      const std::span<const uint8_t> bytes = made.Bytes(i);
      p.formulas.push_back(
          {made.Column(i), made.Row(i), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
  }

  // Menus.
  out.menus = DefaultMenus();
  for (const SourceMenuChange& m : source.menus) {
    int found = 0;
    // found is the item's number counted from 1, with 0 for none, and items is indexed from 0. The
    // menu's number is tested twice because FirstItem is called before the loop's condition. If a
    // code occurs more than once in a menu, the last item is taken.
    for (int item = out.menus.FirstItem(m.menu > 0 && m.menu <= out.menus.MenuCount() ? m.menu : 0);
         m.menu > 0 && m.menu <= out.menus.MenuCount() && item < out.menus.EndItem(m.menu); ++item)
      if (out.menus.Item(item).item_code == m.code) found = item;
    if (!found)
      return fail(m.line, "menu " + std::to_string(m.menu) + " has no item with code " +
                              std::to_string(m.code));
    program::MenuItem& item = out.menus.items[found - 1];
    // In a stand-alone build a removed item becomes unavailable, so a later change to the same
    // item is refused here.
    if (item.submenu == program::MenuItem::kUnavailable)
      return fail(m.line, "that item is not available");
    if (m.change == MenuChange::kRemove) {
      // The removal goes into the program's state in both kinds of build. The menus are changed
      // only for a stand-alone one, the kind Make writes them for.
      state.SetAvailability(found, 2);
      if (standalone) {
        item.submenu = program::MenuItem::kUnavailable;
        item.text.clear();
      }
      continue;
    }
    if (!standalone)
      return fail(
          m.line,
          "menu texts travel with the run time: renaming or describing items needs --standalone");
    // Both parts are taken from the item and one is replaced, so that renaming keeps the
    // description and describing keeps the name.
    std::string name(item.Name()), description(item.Description());
    (m.change == MenuChange::kRename ? name : description) = m.text;
    if (name.empty()) return fail(m.line, "an item's name cannot be empty (use \"menu remove\")");
    item.text = program::MenuItem::MakeText(name, description);
  }

  // Raw bytes are laid over everything written before, counts and flags included. They come too
  // late to affect how the cells were read: a decimal point given this way did not apply to the
  // formulas above.
  for (const SourceRaw& r : source.raws) {
    auto bytes = r.state ? state.MutableBytes().subspan(static_cast<size_t>(r.offset))
                         : p.settings.MutableBytes().subspan(static_cast<size_t>(r.offset));
    std::copy(r.bytes.begin(), r.bytes.end(), bytes.begin());
  }
  return true;
}

}  // namespace

// Leaves the source whole, at the cost of a copy of its cells, and fills in the words by cell and
// the section's own list of formulas as well.
bool BuildProgram(const AppSource& source, bool standalone, BuiltProgram& out, SourceError& error) {
  return Build(source, nullptr, standalone, out, error);
}

// Passes the same object as source and as owned, so that Build can release its text and cells on
// the way. The caller must not count on its contents afterwards, even when the build fails.
bool BuildProgram(AppSource&& source, bool standalone, BuiltProgram& out, SourceError& error) {
  return Build(source, &source, standalone, out, error);
}

// The formulas come from built.formulas, which both ways of building fill, and not from the
// section's own list.
void WriteBuiltProgram(program::CodecFile& file, BuiltProgram& built) {
  program::WriteProgramSection(file, built.section, built.formulas);
}

}  // namespace sheetrun::maker
