#include "maker/ProgramBuilder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "cells/LabelPrefix.h"
#include "formula/CalculationOrder.h"
#include "formula/Compiler.h"
#include "formula/LinkEntry.h"
#include "formula/MapCells.h"
#include "formula/TextEvaluator.h"
#include "graph/NamedGraphs.h"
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

struct Cell {
  uint16_t flags = 0;
  std::string text;  // a label's text
  std::array<uint16_t, 3> words{0, kUseGlobalFormat, 0};
  std::string formula;  // the entry of a value cell
  std::vector<uint8_t> code;
  bool has_code = false;
  bool link = false;  // +<<FILE>>reference: a link entry gives the value
  int line = 0;
  bool Label() const { return (flags & 0x0600) == 0x0600; }
};

bool IsValueStart(char c, char currency) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == currency ||
         std::string_view(".+-$(,#@").find(c) != std::string_view::npos;
}

bool ParseNumber(std::string_view s, int& v) {
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2), base = 16;
  bool neg = !s.empty() && s[0] == '-';
  if (neg) s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (neg) v = -v;
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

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
      if (!ParseNumber(s.value, v) || v < n.lowest || v > n.highest)
        return problem = n.lowest == -32768 ? std::string("a number expected")
                                            : "a number from " + std::to_string(n.lowest) + " to " +
                                                  std::to_string(n.highest) + " expected",
               false;
      put_word(static_cast<int16_t>(v));
      return true;
    case SettingForm::kFlag:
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
      if (s.value == "none") {
      } else if (!ParseRange(s.value, r) || r.first_column < 1 || r.first_row < 1) {
        return problem = "a range (A1..F20) or none expected", false;
      }
      p.state.SetWord(n.offset, r.first_column);
      p.state.SetWord(n.offset + 2, r.first_row);
      p.state.SetWord(n.offset + 4, r.last_column);
      p.state.SetWord(n.offset + 6, r.last_row);
      return true;
    }
  }
  return false;
}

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

bool ApplyFormatWord(std::string_view word, uint16_t& w0, uint16_t& w1, uint16_t& w2) {
  auto base = [&] {
    w0 &= static_cast<uint16_t>(~0x0080);
    w1 &= static_cast<uint16_t>(~(0x0080 | 0x0100 | 0x0400 | 0x1000 | 0x2000 | kUseGlobalFormat));
    w2 = 0;
  };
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
    w2 = 0, w1 = kUseGlobalFormat, w0 &= static_cast<uint16_t>(~0x0080);
  } else if (lower == "plus") {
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
        w2 = static_cast<uint16_t>(d | 0x0040);
        break;
      case 'c':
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
    base(), w2 = static_cast<uint16_t>(d | 0x0800);
  } else {
    return false;
  }
  return true;
}

std::string LinkProblem(std::string_view file, std::string_view reference) {
  if (file.size() > formula::kMaxLinkFileName) return "names a file of more than 127 characters";
  for (char ch : file)
    if (static_cast<unsigned char>(ch) < ' ' || ch == '*' || ch == '?' || ch == '"' || ch == '<' ||
        ch == '>' || ch == '|')
      return "names a file with a character a file name cannot hold";
  if (reference.size() > formula::kMaxLinkReference)
    return "has a reference of more than 40 characters";
  for (char ch : reference)
    if (std::string_view(" +-*/^&=<>#,;()\"@").find(ch) != std::string_view::npos ||
        static_cast<unsigned char>(ch) < ' ')
      return "is not a formula of its own: +<<FILE>>address or +<<FILE>>range name";
  return {};
}

bool BuildProgram(const AppSource& source, bool standalone, BuiltProgram& out, SourceError& error) {
  out = {};
  program::ProgramSection& p = out.section;
  auto fail = [&](int line, std::string message) {
    error = {line, std::move(message)};
    return false;
  };

  for (const SourceSetting& s : source.settings) {
    std::string problem;
    if (!ApplySetting(s, p, problem))
      return fail(s.line, std::string(s.name->name) + ": " + problem);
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
      if (!source.graphs.texts_given[static_cast<size_t>(t)]) continue;
      p.strings.SetSlot(
          program::StringSlots::kFirstTitle + t,
          t < 4 ? g.titles[static_cast<size_t>(t)] : g.legends[static_cast<size_t>(t - 4)]);
    }
  }

  // The cells as typed.
  std::map<Key, Cell> cells;
  char currency = static_cast<char>(p.settings.Word(so::kCurrencySymbol));
  int default_prefix = PrefixCode(static_cast<char>(p.state.Word(st::kDefaultLabelPrefix)));
  if (default_prefix < 0) default_prefix = 0;
  for (const SourceCell& sc : source.cells) {
    Cell c;
    c.line = sc.line;
    int prefix = PrefixCode(sc.entry[0]);
    if (prefix >= 0) {
      c.flags = static_cast<uint16_t>(kLabelFlags | prefix << 4 | kProtectedFlag);
      c.text = sc.entry.substr(1);
    } else if (IsValueStart(sc.entry[0], currency)) {
      c.flags = kProtectedFlag | kFormulaFlag;
      c.formula = sc.entry;
    } else {
      c.flags = static_cast<uint16_t>(kLabelFlags | default_prefix << 4 | kProtectedFlag);
      c.text = sc.entry;
    }
    if (c.text.size() > 240) return fail(sc.line, "a label holds at most 240 characters");
    if (!cells.emplace(Key{sc.column, sc.row}, c).second)
      return fail(sc.line, "the cell " + ColumnLetters(sc.column) + std::to_string(sc.row) +
                               " is given twice");
  }

  // The range commands, in the order written.
  for (const SourceRangeCommand& r : source.ranges) {
    auto each = [&](auto&& f) {
      for (int col = r.range.first_column; col <= r.range.last_column; ++col)
        for (auto it = cells.lower_bound({col, r.range.first_row});
             it != cells.end() && it->first.first == col && it->first.second <= r.range.last_row;
             ++it)
          f(it->second);
    };
    switch (r.command) {
      case RangeCommand::kFormat:
        for (const std::string& w : r.words) {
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
        for (int col = r.range.first_column; col <= r.range.last_column; ++col)
          for (int row = r.range.first_row; row <= r.range.last_row; ++row) {
            auto [it, added] = cells.try_emplace({col, row});
            Cell& c = it->second;
            if (added) {
              c.flags = kBlankState;
              c.line = r.line;
            } else if (c.Label() || !c.formula.empty()) {
              return fail(r.line, "the input cell " + ColumnLetters(col) + std::to_string(row) +
                                      " already holds an entry (input cells start empty)");
            }
            c.flags &= static_cast<uint16_t>(~kProtectedFlag);
            c.words[0] = static_cast<uint16_t>((c.words[0] & ~0x6000) | fill);
          }
        break;
      }
      case RangeCommand::kTypeOver:
        each([](Cell& c) {
          if (!c.formula.empty()) c.words[0] |= 0x0400;
        });
        break;
      case RangeCommand::kHide:
        each([](Cell& c) {
          if (!c.Label()) c.words[0] |= 0x0080;
        });
        break;
      case RangeCommand::kTabStop:
        each([](Cell& c) {
          if (c.Label())
            c.flags |= 0x0004;
          else
            c.words[0] |= 0x0100;
        });
        break;
    }
  }

  // Formulas: compiled with the names known.
  formula::MapCells map;
  for (const SourceName& n : source.names)
    map.SetName(n.name, n.range.first_column, n.range.first_row, n.range.last_column,
                n.range.last_row);
  formula::ReaderSettings reader = ReaderSettingsOf(p.settings);
  std::vector<formula::LinkEntryText> links;
  for (auto& [k, c] : cells) {
    if (c.formula.empty()) continue;
    std::string_view file, reference;
    if (formula::TextEvaluator::IsLinkForm(c.formula, file, reference)) {
      std::string problem = LinkProblem(file, reference);
      if (!problem.empty())
        return fail(c.line, "the file link of " + ColumnLetters(k.first) +
                                std::to_string(k.second) + " " + problem);
      c.link = true;
      // Its value is ERR until the linked file is read.
      c.flags |= kErrState;
      links.push_back({k.first, k.second, std::string(file), std::string(reference)});
      continue;
    }
    formula::Compiler compiler(map, reader);
    int at = compiler.CompileFormula(c.formula, k.first, k.second, false, c.code);
    if (at != 0)
      return fail(c.line, "the formula of " + ColumnLetters(k.first) + std::to_string(k.second) +
                              " is not understood at position " + std::to_string(at) + ": " +
                              c.formula);
    c.has_code = true;
  }
  for (const SourceExact& e : source.exacts) {
    if (!e.code) continue;
    auto it = cells.find({e.column, e.row});
    if (it == cells.end() || !it->second.has_code)
      return fail(e.line, "\"code\" needs a formula cell");
    it->second.code = *e.code;
  }

  // Attribute words given as they are replace what the range commands gave.
  for (const SourceExact& e : source.exacts) {
    if (!e.words) continue;
    auto it = cells.find({e.column, e.row});
    if (it == cells.end() || it->second.Label())
      return fail(e.line, "\"words\" needs a value or input cell");
    it->second.words = *e.words;
  }

  // Attribute sets: those given first, in their order, then each new one as cells use it.
  program::StateImage& state = p.state;
  std::vector<std::array<uint16_t, 3>> table = source.attributes;
  for (auto& [k, c] : cells) {
    if (c.Label()) continue;
    auto it = std::find(table.begin(), table.end(), c.words);
    if (it == table.end()) {
      if (table.size() == 256)
        return fail(c.line, "more than 256 different sets of formats and attributes");
      table.push_back(c.words);
      it = table.end() - 1;
    }
    c.flags = static_cast<uint16_t>((c.flags & ~0x00FF) | (it - table.begin()));
    out.words[k] = c.words;
  }
  for (size_t i = 0; i < table.size(); ++i)
    for (int w = 0; w < 3; ++w)
      state.SetWord(st::kAttributeTable + 6 * static_cast<int>(i) + 2 * w,
                    static_cast<int16_t>(table[i][w]));
  state.SetWord(st::kAttributeLast, static_cast<int16_t>(static_cast<int>(table.size()) - 1));

  // Column widths, the same in both windows.
  for (const SourceWidth& w : source.widths) {
    for (int window = 0; window < 2; ++window) {
      int at = st::kColumnWidths + window * st::kColumnWidthsSize + w.column - 1;
      uint8_t b = state.Byte(at);
      if (w.hidden) b |= 0x80;
      if (w.width >= 0) b = static_cast<uint8_t>((b & 0x80) | w.width);
      state.SetByte(at, b);
    }
  }

  // The records: worksheet cells, formula records, range names.
  std::map<Key, program::ProgramCell> records;
  for (auto& [k, c] : cells) {
    records[k] = {static_cast<int16_t>(k.first), static_cast<int16_t>(k.second), c.flags, 0,
                  c.text};
    if (c.has_code)
      records[{k.first + 536, k.second}] = {static_cast<int16_t>(k.first + 536),
                                            static_cast<int16_t>(k.second),
                                            kFormulaRecordFlags,
                                            0,
                                            {}};
  }
  std::vector<SourceName> names = source.names;
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  for (size_t i = 0; i + 1 < names.size(); ++i)
    if (names[i].name == names[i + 1].name)
      return fail(names[i + 1].line, "the name " + names[i].name + " is given twice");
  for (size_t i = 0; i < names.size(); ++i) {
    std::string text = names[i].name;
    const SourceRange& r = names[i].range;
    text += static_cast<char>(r.first_column - 1);
    text += static_cast<char>(r.last_column - 1);
    uint8_t rows[4];
    program::StoreU16Le(rows, static_cast<uint16_t>(r.first_row));
    program::StoreU16Le(rows + 2, static_cast<uint16_t>(r.last_row));
    text.append(reinterpret_cast<const char*>(rows), 4);
    int row = static_cast<int>(i) + 1;
    records[{798, row}] = {798, static_cast<int16_t>(row), kLabelFlags, 0, text};
  }
  state.SetWord(st::kNameCount, static_cast<int16_t>(names.size()));
  std::vector<SourceGraphs::Named> graphs = source.graphs.named;
  std::sort(graphs.begin(), graphs.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  for (size_t i = 0; i < graphs.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    records[{cells::kGraphColumn, row}] = {
        cells::kGraphColumn, static_cast<int16_t>(row), kLabelFlags, 0,
        graph::NamedGraphs::RecordText(graphs[i].name, graphs[i].settings)};
  }
  state.SetWord(st::kGraphCount, static_cast<int16_t>(graphs.size()));
  std::stable_sort(links.begin(), links.end(), formula::LinkEntryBefore);
  for (size_t i = 0; i < links.size(); ++i) {
    int row = formula::kFirstLinkRow + static_cast<int>(i);
    records[{formula::kLinkEntryColumn, row}] = {formula::kLinkEntryColumn,
                                                 static_cast<int16_t>(row), kLabelFlags, 0,
                                                 formula::EncodeLinkEntry(links[i])};
  }
  state.SetWord(st::kFileLinkCount, static_cast<int16_t>(links.size()));
  for (const SourceRecord& r : source.records) {
    if (!records
             .emplace(Key{r.column, r.row},
                      program::ProgramCell{r.column, r.row, r.flags, r.run_count, r.text})
             .second)
      return fail(r.line, "that record is given twice");
  }
  for (const SourceExact& e : source.exacts) {
    if (!e.flags) continue;
    auto it = records.find({e.column, e.row});
    if (it == records.end()) return fail(e.line, "\"flags\" needs a cell that exists");
    it->second.flags = *e.flags;
  }
  std::vector<program::ProgramCell> list;
  list.reserve(records.size());
  for (auto& [k, r] : records) list.push_back(std::move(r));
  program::BuildProgramCells(list, state, p.cells, p.texts);
  // The run time keeps the sequence in at most kMaxCellPages pages: a program with more records
  // would be made here and refused at every start.
  constexpr size_t kMostRecords =
      static_cast<size_t>(program::kMaxCellPages) * program::kRecordsPerPage;
  if (p.cells.size() > kMostRecords) {
    const int last_line = source.cells.empty() ? 0 : source.cells.back().line;
    return fail(last_line, "the program would hold " + std::to_string(p.cells.size()) +
                               " cell and formula records, and the run time holds at most " +
                               std::to_string(kMostRecords) + " (" +
                               std::to_string(program::kMaxCellPages) + " pages of " +
                               std::to_string(program::kRecordsPerPage) + ")");
  }

  // The calculation order, with a cycle's part at the end named for the run time to iterate.
  std::vector<formula::OrderedFormula> formulas;
  for (const auto& [k, c] : cells)
    if (c.has_code) formulas.push_back({k.first, k.second, c.code});
  const formula::CalculationOrder order = formula::OrderFormulas(formulas);
  for (size_t i : order.order) {
    const formula::OrderedFormula& f = formulas[i];
    if (f.code.size() > program::kMaxFormulaBytes) {
      return fail(cells.at({f.column, f.row}).line,
                  "the formula's code takes " + std::to_string(f.code.size()) +
                      " bytes, more than the " + std::to_string(program::kMaxFormulaBytes) +
                      " the run time loads");
    }
    p.formulas.push_back({static_cast<int16_t>(f.column + 536), static_cast<int16_t>(f.row),
                          std::vector<uint8_t>(f.code.begin(), f.code.end())});
  }
  state.SetWord(st::kCircularFlag, static_cast<int16_t>(order.circular ? -1 : 0));
  state.SetWord(st::kAlwaysComputeColumn, static_cast<int16_t>(order.always_column));
  state.SetWord(st::kAlwaysComputeRow, static_cast<int16_t>(order.always_row));

  // Menus.
  out.menus = DefaultMenus();
  for (const SourceMenuChange& m : source.menus) {
    int found = 0;
    for (int item = out.menus.FirstItem(m.menu > 0 && m.menu <= out.menus.MenuCount() ? m.menu : 0);
         m.menu > 0 && m.menu <= out.menus.MenuCount() && item < out.menus.EndItem(m.menu); ++item)
      if (out.menus.Item(item).item_code == m.code) found = item;
    if (!found)
      return fail(m.line, "menu " + std::to_string(m.menu) + " has no item with code " +
                              std::to_string(m.code));
    program::MenuItem& item = out.menus.items[found - 1];
    if (item.submenu == program::MenuItem::kUnavailable)
      return fail(m.line, "that item is not available");
    if (m.change == MenuChange::kRemove) {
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
    std::string name(item.Name()), description(item.Description());
    (m.change == MenuChange::kRename ? name : description) = m.text;
    if (name.empty()) return fail(m.line, "an item's name cannot be empty (use \"menu remove\")");
    item.text = program::MenuItem::MakeText(name, description);
  }

  for (const SourceRaw& r : source.raws) {
    auto bytes = r.state ? state.MutableBytes().subspan(static_cast<size_t>(r.offset))
                         : p.settings.MutableBytes().subspan(static_cast<size_t>(r.offset));
    std::copy(r.bytes.begin(), r.bytes.end(), bytes.begin());
  }
  return true;
}

}  // namespace sheetrun::maker
