/*
 * Writes a program section as application source and then tests that text by building it again.
 * Listing produces the readable lines for settings, screen, widths, attributes, cells, graphs and
 * menus, falling back to record lines for cells it cannot express. ListProgram reads and builds
 * the result through MakeAgain, compares it with the given section, and adds exact code, words,
 * flags and raw lines for the differences. Words and flags lines each change what the text builds,
 * so the text is built again after each of these two steps before the next comparison.
 */
#include "maker/Lister.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>

#include "cells/LabelPrefix.h"
#include "formula/Decompiler.h"
#include "formula/LinkEntry.h"
#include "graph/NamedGraphs.h"
#include "maker/AppSource.h"
#include "maker/DefaultMenus.h"
#include "maker/ProgramBuilder.h"
#include "program/ByteIo.h"
#include "program/ProgramCells.h"
#include "program/ProgramSectionWriter.h"

namespace sheetrun::maker {

namespace so = program::settings_offset;
namespace st = program::state_offset;

namespace {

// Fills from the lowest digit upwards, padding with zeros and dropping digits that do not fit:
// Hex(0x1A, 4) gives "001A".
std::string Hex(unsigned v, int digits) {
  static const char* k = "0123456789ABCDEF";
  std::string s(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = k[v & 15];
  return s;
}

std::string HexBytes(std::string_view bytes) {
  std::string s;
  for (char c : bytes) {
    if (!s.empty()) s += ' ';
    s += Hex(static_cast<uint8_t>(c), 2);
  }
  return s;
}

std::string Address(int column, int row) {
  return ColumnLetters(column) + std::to_string(row);
}

// True for printable ASCII without a space at either end, and for empty text. Callers use a hex
// line or a record line for anything else.
bool Plain(std::string_view text) {
  if (!text.empty() && (text.back() == ' ' || text.front() == ' ')) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  return true;
}

// The value as a "set" line writes it. Settings compares two of these texts, so whatever a form
// leaves out of its text does not count as a difference there.
std::string SettingValue(const SettingName& n, const program::ProgramSection& p) {
  int16_t word = n.place == SettingPlace::kSettings ? p.settings.Word(n.offset)
                 : n.place == SettingPlace::kState  ? p.state.Word(n.offset)
                                                    : 0;
  switch (n.form) {
    case SettingForm::kWord:
      return std::to_string(word);
    case SettingForm::kFlag:
      // A flag word other than -1 and 0 is written as its number, so that an unusual value is not
      // lost.
      return word == -1 ? "yes" : word == 0 ? "no" : std::to_string(word);
    case SettingForm::kChar:
      // A space or a control character is written as its number; the quoted form covers 0x21 to
      // 0x7E.
      return word > 0x20 && word < 0x7F ? QuoteText(std::string(1, static_cast<char>(word)))
                                        : std::to_string(word);
    case SettingForm::kText: {
      std::string t = p.settings.Text(n.offset, n.length);
      // With a zero fill the text ends at the first zero byte and the bytes behind it are dropped;
      // with another fill just the trailing fill characters go, so "ABC   " filled with spaces
      // gives "ABC".
      if (n.fill == '\0')
        t.resize(t.find('\0') == std::string::npos ? t.size() : t.find('\0'));
      else
        while (!t.empty() && t.back() == n.fill) t.pop_back();
      return QuoteText(t);
    }
    case SettingForm::kColours: {
      std::string s;
      for (uint8_t b : p.settings.ColourTableBytes(n.offset))
        s += (s.empty() ? "" : " ") + Hex(b, 2);
      return s;
    }
    case SettingForm::kChoice:
      for (const SettingChoice& c : n.choices)
        if (c.value == word) return std::string(c.name);
      // A value without a named choice is still listed, as its number.
      return std::to_string(word);
    case SettingForm::kString:
      return QuoteText(p.strings.Slot(n.offset));
    case SettingForm::kRange: {
      // Four words in a row hold first column, first row, last column and last row: 2, 2, 4, 10
      // gives "B2..D10". A first column or row below 1 means that no range is set.
      const int16_t first_column = p.state.Word(n.offset), first_row = p.state.Word(n.offset + 2);
      if (first_column < 1 || first_row < 1) return "none";
      return Address(first_column, first_row) + ".." +
             Address(p.state.Word(n.offset + 4), p.state.Word(n.offset + 6));
    }
  }
  return {};
}

// The format words of a source that give these attribute words from the defaults, if any.
// with_hidden: the hidden bit of word A is the format's (format hidden) rather than a hide line's.
bool FormatWordsFor(const std::array<uint16_t, 3>& words, bool with_hidden,
                    std::vector<std::string>& out) {
  out.clear();
  std::array<uint16_t, 3> plain{0, kUseGlobalFormat, 0};
  // The bits taken out here have lines of their own: 0x6000 is the input fill, 0x0400 typeover,
  // 0x0100 tabstop and, unless with_hidden, 0x0080 hide. Leaving them in would keep the format
  // words from matching.
  uint16_t rest0 =
      words[0] & static_cast<uint16_t>(~(0x6000 | 0x0400 | 0x0100 | 0x0080 * !with_hidden));
  std::array<uint16_t, 3> target{rest0, words[1], words[2]};
  // Default words succeed with an empty list, so a caller has to test the list as well as the
  // result before it writes a format line.
  if (target == plain) return true;
  static const char* kCandidates[] = {"G", "+/-", "logical", "hidden"};
  // The words are found by trial: each main format, alone and with each addition, is applied to
  // the defaults and compared with the target. The first match wins, so the order of these lists
  // decides which of several equal spellings is listed.
  std::vector<std::string> mains;
  for (const char* c : kCandidates) mains.emplace_back(c);
  for (const char* k : {"F", "S", "C", ",", "P"})
    for (int d = 0; d <= 15; ++d) mains.push_back(k + std::to_string(d));
  for (int d = 1; d <= 9; ++d) mains.push_back("D" + std::to_string(d));
  mains.emplace_back("global");
  static const char* kExtras[] = {"",      "plus",          "parentheses", "accounting",
                                  "point", "zero-suppress", "blank"};
  // An addition alone, on the cell's own format.
  for (const char* e : kExtras) {
    // Each trial starts from the defaults again, so nothing of the previous word is left in it.
    std::array<uint16_t, 3> w = plain;
    if (*e && ApplyFormatWord(e, w[0], w[1], w[2]) && w == target) {
      out.emplace_back(e);
      return true;
    }
  }
  for (const std::string& m : mains)
    for (const char* e : kExtras) {
      std::array<uint16_t, 3> w = plain;
      ApplyFormatWord(m, w[0], w[1], w[2]);
      if (*e) ApplyFormatWord(e, w[0], w[1], w[2]);
      if (w == target) {
        out.push_back(m);
        if (*e) out.emplace_back(e);
        return true;
      }
    }
  return false;
}

// Builds one listing from references to the section and the menus, which must outlive it. The
// output and the link and graph findings are collected in members, so an object serves for one
// call of Text.
class Listing {
 public:
  Listing(const program::ProgramSection& p, const program::MenuSection* menus)
      : p_(p), menus_(menus) {}

  std::string Text() {
    out_ << "# Application source listed by sheetmk\n";
    Settings();
    Screen();
    Widths();
    Attributes();
    // Cells has to run before Graphs: it finds out whether the named graphs can be written as
    // graph lines, and Graphs writes the lines it prepared.
    Cells();
    Graphs();
    Menus();
    return out_.str();
  }

 private:
  void Settings() {
    // A newly constructed section holds the default values, so just the settings that differ from
    // them are listed. Differences that the text form hides are left to the raw lines of
    // ListProgram.
    program::ProgramSection delivered;
    for (const SettingName& n : AllSettingNames()) {
      std::string v = SettingValue(n, p_);
      if (v != SettingValue(n, delivered)) out_ << "set " << n.name << " = " << v << "\n";
    }
  }

  void Screen() {
    for (int i = 0; i < program::kStartScreenLines; ++i)
      if (!p_.start_screen[i].empty())
        out_ << "screen " << i + 1 << ": " << p_.start_screen[i] << "\n";
  }

  void Widths() {
    for (int c = 1; c <= 256; ++c) {
      // The low seven bits are the width and the top bit hides the column: 0x8C for column 3 gives
      // "width C 12" and "hide-column C". A width of zero gets no width line.
      uint8_t b = p_.state.Byte(st::kColumnWidths + c - 1);
      if (b & 0x7F) out_ << "width " << ColumnLetters(c) << " " << (b & 0x7F) << "\n";
      if (b & 0x80) out_ << "hide-column " << ColumnLetters(c) << "\n";
    }
  }

  void Attributes() {
    // This word is the index of the last set in use, not a count, so the loop includes it; a
    // negative value lists none.
    int last = p_.state.Word(st::kAttributeLast);
    for (int i = 0; i <= last; ++i) {
      out_ << "attribute";
      for (int w = 0; w < 3; ++w)
        out_ << " 0x"
             << Hex(static_cast<uint16_t>(p_.state.Word(st::kAttributeTable + 6 * i + 2 * w)), 4);
      out_ << "\n";
    }
  }

  std::array<uint16_t, 3> Words(uint16_t flags) const {
    // The low byte of a cell's flags is the index of its attribute set.
    int i = flags & 0xFF;
    std::array<uint16_t, 3> w;
    for (int k = 0; k < 3; ++k)
      w[k] = static_cast<uint16_t>(p_.state.Word(st::kAttributeTable + 6 * i + 2 * k));
    return w;
  }

  // The named graphs as graph lines, when those lines make exactly the records of GraphColumn.
  void FindNamedGraphs(const std::vector<program::ProgramCell>& cells) {
    // The result is all or nothing. Both members are set at the very end, so a return on the way
    // leaves every graph to be listed by Cells as a record.
    named_graph_lines_.clear();
    graphs_listed_ = false;
    const int count = p_.state.Word(st::kGraphCount);
    std::vector<const program::ProgramCell*> records;
    for (const program::ProgramCell& c : cells)
      if (c.column == cells::kGraphColumn) records.push_back(&c);
    if (count <= 0 || static_cast<int>(records.size()) != count) return;
    std::string lines;
    for (int i = 0; i < count; ++i) {
      const program::ProgramCell& c = *records[static_cast<size_t>(i)];
      std::optional<graph::GraphSettings> s = graph::NamedGraphs::Decode(c.text);
      const std::string name = graph::NamedGraphs::NameOf(c.text);
      // The records must fill rows 1 to count in order, as the row follows from the position of
      // the graph's lines in the source. A name with a blank in it cannot be written on a "graph
      // name" line.
      if (c.row != i + 1 || c.flags != kLabelFlags || c.run_count != 0 || !s || name.empty() ||
          name.size() > 15 || name.find_first_of(" \t") != std::string::npos)
        return;
      // The reset keeps settings of one graph from carrying over into the next.
      lines += "graph reset\n" + GraphLines(*s, true) + "graph name " + name + "\n";
    }
    SourceGraphs again;
    if (!ReadGraphText(lines, again) || static_cast<int>(again.named.size()) != count) return;
    for (int i = 0; i < count; ++i) {
      // Comparing the encoded records shows that the lines lose nothing, including settings that
      // GraphLines has no words for.
      const SourceGraphs::Named& n = again.named[static_cast<size_t>(i)];
      if (graph::NamedGraphs::RecordText(n.name, n.settings) !=
          records[static_cast<size_t>(i)]->text)
        return;
    }
    named_graph_lines_ = lines;
    graphs_listed_ = true;
  }

  void Graphs() {
    graph::GraphSettings current;
    std::array<uint8_t, graph::GraphSettings::kBlockSize> block{};
    std::copy_n(p_.state.Bytes().begin() + st::kGraphSettings, block.size(), block.begin());
    current.DecodeBlock(block);
    // The titles and legends are left out because the current graph's texts are listed by "set"
    // lines.
    std::string lines = GraphLines(current, false);
    // Only lines that give the block back; what they cannot say the raw state lines give.
    SourceGraphs again;
    std::array<uint8_t, graph::GraphSettings::kBlockSize> made{};
    if (!ReadGraphText(lines, again)) lines.clear();
    again.working.EncodeBlock(made);
    if (made != block) lines.clear();
    out_ << named_graph_lines_;
    // Reading the named graphs leaves the last of them as the working graph. The reset is needed
    // even when no lines follow, or that graph would become the current one.
    if (!named_graph_lines_.empty()) out_ << "graph reset\n";
    out_ << lines;
  }

  void Cells() {
    std::vector<program::ProgramCell> cells =
        program::ListProgramCells(p_.state, p_.cells, p_.texts);
    FindNamedGraphs(cells);
    std::map<std::pair<int, int>, const program::StoredFormula*> formulas;
    // A stored formula is kept 536 columns to the right of its cell, in columns 537 to 792: the
    // formula of B5 is found under column 538, row 5.
    for (const program::StoredFormula& f : p_.formulas) formulas[{f.column, f.row}] = &f;
    std::map<std::pair<int, int>, uint16_t> formula_records;
    for (const program::ProgramCell& c : cells)
      if (c.column >= 537 && c.column <= 792) formula_records[{c.column, c.row}] = c.flags;
    // The links are settled before the loop, because both the link entries and the cells they name
    // are listed differently when ReadLinks succeeds.
    const bool links = ReadLinks(cells, formula_records);
    // Counts the records of column 798, so names are listed as such while their rows run from 1
    // without a gap. With rows 1, 2 and 4, the record in row 4 meets the count 3 and is listed as
    // a plain record.
    int name_row = 0;
    for (const program::ProgramCell& c : cells) {
      if (c.column >= 1 && c.column <= 256) {
        Cell(c, formulas, formula_records);
      } else if (c.column >= 537 && c.column <= 792 && formulas.count({c.column, c.row})) {
        // Listed with its cell.
      } else if (links && c.column == formula::kLinkEntryColumn &&
                 c.row >= formula::kFirstLinkRow &&
                 c.row < formula::kFirstLinkRow + static_cast<int>(links_.size())) {
        // Listed as its linked cell's formula.
      } else if (c.column == 798 && c.row == ++name_row && Name(c)) {
      } else if (c.column == cells::kGraphColumn && graphs_listed_) {
        // Listed as graph lines.
      } else {
        // The exact fallback for records without a readable line: position, flags, run count and
        // the bytes of the text.
        out_ << "record " << c.column << ":" << c.row << " 0x" << Hex(c.flags, 4) << " "
             << c.run_count;
        if (!c.text.empty()) out_ << " " << HexBytes(c.text);
        out_ << "\n";
      }
    }
  }

  // The link entries, when they are as the maker makes them from the linked cells' formulas:
  // every row of the count an entry, in the maker's order, each naming its own calculated cell
  // without code. Otherwise they are listed as the records they are.
  bool ReadLinks(const std::vector<program::ProgramCell>& cells,
                 const std::map<std::pair<int, int>, uint16_t>& formula_records) {
    // The map is filled after all entries have passed, so when one fails it stays empty and Cell
    // does not write any linked cell as a formula.
    links_.clear();
    const int count = p_.state.Word(st::kFileLinkCount);
    if (count <= 0) return false;
    std::map<std::pair<int, int>, const program::ProgramCell*> at;
    for (const program::ProgramCell& c : cells) at[{c.column, c.row}] = &c;
    std::vector<formula::LinkEntryText> entries;
    for (int i = 0; i < count; ++i) {
      auto e = at.find({formula::kLinkEntryColumn, formula::kFirstLinkRow + i});
      formula::LinkEntryText entry;
      if (e == at.end() || e->second->flags != kLabelFlags || e->second->run_count != 0 ||
          !formula::DecodeLinkEntry(e->second->text, entry) || !Plain(entry.file) ||
          !Plain(entry.reference) || !LinkProblem(entry.file, entry.reference).empty())
        return false;
      auto target = at.find({entry.column, entry.row});
      if (target == at.end() || !(target->second->flags & kFormulaFlag) ||
          (target->second->flags & 0x0600) == 0x0600 || !target->second->text.empty() ||
          formula_records.count({entry.column + 536, entry.row}))
        return false;
      if (!entries.empty() && !formula::LinkEntryBefore(entries.back(), entry)) return false;
      entries.push_back(entry);
    }
    for (const formula::LinkEntryText& e : entries) links_[{e.column, e.row}] = e;
    return true;
  }

  bool Name(const program::ProgramCell& c) {
    // Six bytes follow the name, so seven is the shortest record with a name in it. Returning
    // false makes Cells write a record line, which is why nothing is written before all checks are
    // done.
    if (c.flags != kLabelFlags || c.text.size() < 7) return false;
    std::string name = c.text.substr(0, c.text.size() - 6);
    const auto* tail = reinterpret_cast<const uint8_t*>(c.text.data() + name.size());
    // Columns are stored from 0 in one byte each, rows as they are in two bytes, low byte first.
    // "TAX" followed by 01 03 05 00 09 00 gives "name TAX B5..D9".
    int c1 = tail[0] + 1, c2 = tail[1] + 1, r1 = program::LoadU16Le(tail + 2),
        r2 = program::LoadU16Le(tail + 4);
    if (name.empty() || name.size() > 15 || name.find(' ') != std::string::npos || !Plain(name) ||
        c1 > 256 || c2 > 256 || r1 < 1 || r1 > 32000 || r2 < 1 || r2 > 32000 || c1 > c2 || r1 > r2)
      return false;
    for (char ch : name)
      if (std::islower(static_cast<unsigned char>(ch))) return false;
    out_ << "name " << name << " " << Address(c1, r1);
    if (c1 != c2 || r1 != r2) out_ << ".." << Address(c2, r2);
    out_ << "\n";
    return true;
  }

  // Writes the readable lines of one cell and keeps in derived the flags those lines are expected
  // to give. What still differs at the end is settled by an unprotect or flags line.
  void Cell(const program::ProgramCell& c,
            const std::map<std::pair<int, int>, const program::StoredFormula*>& formulas,
            const std::map<std::pair<int, int>, uint16_t>& formula_records) {
    std::string at = Address(c.column, c.row);
    uint16_t derived = 0;
    bool label = (c.flags & 0x0600) == 0x0600 && !(c.flags & kFormulaFlag);
    auto formula = formulas.find({c.column + 536, c.row});
    if (label && (c.flags & 0x0002) == 0 && formula == formulas.end()) {
      // Bits 4 to 6 hold the label's prefix code, so flags with 0x0020 set and the other two bits
      // clear have code 2.
      int code = (c.flags >> 4) & 7;
      std::string entry = cells::PrefixChar(code) + c.text;
      if (Plain(entry))
        out_ << at << ": " << entry << "\n";
      else
        out_ << at << " hex: " << HexBytes(entry) << "\n";
      // Codes from 5 up count as 0 here, so such a label differs from derived and gets a flags
      // line that restores its code.
      derived = static_cast<uint16_t>(kLabelFlags | (code < 5 ? code : 0) << 4 | kProtectedFlag);
      if (c.flags & 0x0004) out_ << "tabstop " << at << "\n", derived |= 0x0004;
    } else if (formula != formulas.end()) {
      // A cell with a stored formula is made from its formula whatever its flags say; the flags
      // line below gives back the flags.
      std::string text;
      formula::Decompiler d;
      bool ok = d.DecompileFormula(formula->second->bytes, text);
      // An entry that does not start like a value would read as a label.
      if (ok && !text.empty() &&
          std::string_view("0123456789.+-$(,#@").find(text[0]) == std::string_view::npos)
        text = "+" + text;
      out_ << at << ": " << (ok && !text.empty() ? text : "0") << "\n";
      // A formula that cannot be shown as text is entered as 0, which gives the cell a formula,
      // and the code line then supplies the actual bytes.
      if (!ok || text.empty())
        out_ << "code " << at << " "
             << HexBytes(std::string(formula->second->bytes.begin(), formula->second->bytes.end()))
             << "\n";
      // The set index is copied from the cell, so a different index in the rebuilt program goes
      // unnoticed here; FlagsLines finds it after the rebuild.
      derived = kProtectedFlag | kFormulaFlag | (c.flags & 0xFF);
      Attributes(at, c.flags, false, derived);
      auto fr = formula_records.find({c.column + 536, c.row});
      if (fr != formula_records.end() && fr->second != kFormulaRecordFlags)
        out_ << "flags " << c.column + 536 << ":" << c.row << " 0x" << Hex(fr->second, 4) << "\n";
    } else if (auto link = links_.find({c.column, c.row}); link != links_.end()) {
      out_ << at << ": +<<" << link->second.file << ">>" << link->second.reference << "\n";
      derived = kProtectedFlag | kFormulaFlag | kErrState | (c.flags & 0xFF);
      Attributes(at, c.flags, false, derived);
    } else if ((c.flags & 0x0600) != 0x0600 && c.text.empty()) {
      // A value cell of the skeleton: its value comes from the data file; listed as an input.
      std::array<uint16_t, 3> w = Words(c.flags);
      // These two bits choose how the empty input is filled: 0x4000 underline, 0x6000 periods,
      // anything else no word.
      uint16_t fill = w[0] & 0x6000;
      out_ << "input " << at
           << (fill == 0x4000   ? " underline"
               : fill == 0x6000 ? " periods"
                                : "")
           << "\n";
      derived = kBlankState | (c.flags & 0xFF);
      Attributes(at, c.flags, true, derived);
    } else {
      out_ << "record " << c.column << ":" << c.row << " 0x" << Hex(c.flags, 4) << " "
           << c.run_count;
      if (!c.text.empty()) out_ << " " << HexBytes(c.text);
      out_ << "\n";
      return;
    }
    if (!(c.flags & kProtectedFlag) && (derived & kProtectedFlag)) {
      out_ << "unprotect " << at << "\n";
      // The unprotect line has accounted for this bit; leaving it in derived would add a needless
      // flags line.
      derived &= static_cast<uint16_t>(~kProtectedFlag);
    }
    if (derived != c.flags) out_ << "flags " << at << " 0x" << Hex(c.flags, 4) << "\n";
  }

  // Format lines for the cell's attribute set where a readable form gives it; the exact flags
  // line after them keeps the index in any case.
  void Attributes(const std::string& at, uint16_t flags, bool input, uint16_t& derived) {
    std::array<uint16_t, 3> w = Words(flags);
    std::vector<std::string> words;
    // A hide line after the format keeps the hidden bit when no format word gives it, as hide
    // leaves the number format alone.
    bool format_hides = (w[0] & 0x0080) && FormatWordsFor(w, true, words);
    // When no words match at all, no format line is written, and WordsLines later gives the exact
    // attribute words.
    if ((format_hides || FormatWordsFor(w, false, words)) && !words.empty()) {
      out_ << "format " << at;
      for (const std::string& s : words) out_ << " " << s;
      out_ << "\n";
    }
    if ((w[0] & 0x0080) && !format_hides) out_ << "hide " << at << "\n";
    if ((w[0] & 0x0400) && !input) out_ << "typeover " << at << "\n";
    if (w[0] & 0x0100) out_ << "tabstop " << at << "\n";
    if (input) derived &= static_cast<uint16_t>(~kProtectedFlag);
  }

  void Menus() {
    program::MenuSection delivered = DefaultMenus();
    // Without a menu section the delivered menus are compared with themselves, so removals, which
    // are kept in the state, are the one thing that can be listed.
    const program::MenuSection& table = menus_ ? *menus_ : delivered;
    for (int m = 1; m <= table.MenuCount(); ++m)
      for (int i = table.FirstItem(m); i < table.EndItem(m); ++i) {
        const program::MenuItem& item = table.Item(i);
        bool removed = p_.state.Availability(i) >= 2;
        std::string id = std::to_string(m) + "." + std::to_string(item.item_code);
        // The same index is used in both tables, so it is checked against the delivered count
        // before the delivered item is looked up.
        if (i > delivered.ItemCount() ||
            delivered.Item(i).submenu == program::MenuItem::kUnavailable)
          continue;
        const program::MenuItem& original = delivered.Item(i);
        // A removed item is listed by its removal alone; a changed name or description of it is
        // not written.
        if (removed) {
          out_ << "menu remove " << id << "\n";
          continue;
        }
        if (item.Name() != original.Name())
          out_ << "menu rename " << id << " " << QuoteText(item.Name()) << "\n";
        if (item.Description() != original.Description())
          out_ << "menu describe " << id << " " << QuoteText(item.Description()) << "\n";
      }
  }

  const program::ProgramSection& p_;
  const program::MenuSection* menus_;
  std::map<std::pair<int, int>, formula::LinkEntryText> links_;
  std::string named_graph_lines_;
  bool graphs_listed_ = false;
  std::ostringstream out_;
};

// Byte runs of `want` that `have` lacks, as raw lines, leaving out the given ranges.
void RawDifferences(std::ostream& out, const char* where, std::span<const uint8_t> want,
                    std::span<const uint8_t> have,
                    std::initializer_list<std::pair<int, int>> skip) {
  // Ranges include their start and exclude their end, so {104, 132} leaves out bytes 104 to 131.
  auto skipped = [&](size_t i) {
    for (auto [a, b] : skip)
      if (static_cast<int>(i) >= a && static_cast<int>(i) < b) return true;
    return false;
  };
  // Both spans are read at the same index, so have must be at least as long as want.
  for (size_t i = 0; i < want.size();) {
    if (want[i] == have[i] || skipped(i)) {
      ++i;
      continue;
    }
    size_t j = i;
    std::string bytes;
    // A run stops at an equal byte, at a skipped one or after 32 bytes. Forty differing bytes from
    // 100 on give one line at 100 with 32 bytes and one at 132 with 8.
    while (j < want.size() && j < i + 32 && (want[j] != have[j]) && !skipped(j))
      bytes += static_cast<char>(want[j++]);
    out << "raw " << where << " " << i << " " << HexBytes(bytes) << "\n";
    i = j;
  }
}

}  // namespace

namespace {

// Reads the text and, if that succeeds, builds it; error comes from whichever step failed.
bool MakeAgain(const std::string& text, bool standalone, BuiltProgram& again, SourceError& error) {
  AppSource source;
  return ReadSource(text, source, error) && BuildProgram(source, standalone, again, error);
}

// Columns beyond 256 have no letters here and are written as numbers, such as "538:5".
std::string RecordAddress(int column, int row) {
  return column >= 1 && column <= 256 ? Address(column, row)
                                      : std::to_string(column) + ":" + std::to_string(row);
}

// Exact words lines for the value and input cells whose readable lines give other attribute
// words than the program's cell has: the words of the set its flags point to. A cell whose flags
// point past the sets in use (its flags line gives them back) takes words of a set in use, so
// that the table does not grow.
std::string WordsLines(const program::ProgramSection& p, const BuiltProgram& again) {
  int last = p.state.Word(st::kAttributeLast);
  std::vector<std::array<uint16_t, 3>> table;
  for (int i = 0; i <= last && i < program::state_offset::kAttributeEntries; ++i) {
    std::array<uint16_t, 3> w;
    for (int k = 0; k < 3; ++k)
      w[k] = static_cast<uint16_t>(p.state.Word(st::kAttributeTable + 6 * i + 2 * k));
    table.push_back(w);
  }
  std::ostringstream out;
  for (const program::ProgramCell& c : program::ListProgramCells(p.state, p.cells, p.texts)) {
    // Cells for which the build noted no attribute words are passed over.
    auto it = again.words.find({c.column, c.row});
    if (it == again.words.end()) continue;
    size_t index = c.flags & 0xFF;
    std::array<uint16_t, 3> want;
    if (index < table.size())
      want = table[index];
    else if (table.empty() || std::find(table.begin(), table.end(), it->second) != table.end())
      continue;
    else
      want = table[0];
    if (want == it->second) continue;
    out << "words " << Address(c.column, c.row);
    for (uint16_t w : want) out << " 0x" << Hex(w, 4);
    out << "\n";
  }
  return out.str();
}

// Exact flags lines for the records that the listing makes with other flags.
std::string FlagsLines(const program::ProgramSection& p, const BuiltProgram& again) {
  // Flags are compared by position, so a record that the rebuilt program does not have gets no
  // line here.
  std::map<std::pair<int, int>, uint16_t> made;
  for (const program::ProgramCell& c :
       program::ListProgramCells(again.section.state, again.section.cells, again.section.texts))
    made[{c.column, c.row}] = c.flags;
  std::ostringstream out;
  for (const program::ProgramCell& c : program::ListProgramCells(p.state, p.cells, p.texts)) {
    auto it = made.find({c.column, c.row});
    if (it != made.end() && it->second != c.flags)
      out << "flags " << RecordAddress(c.column, c.row) << " 0x" << Hex(c.flags, 4) << "\n";
  }
  return out.str();
}

}  // namespace

// Passing menus also makes the rebuild a standalone one, so that the comparison is made with a
// program of the same kind.
std::string ListProgram(const program::ProgramSection& section, const program::MenuSection* menus) {
  std::string text = Listing(section, menus).Text();
  // Whatever the readable lines do not give back exactly is added in its exact form: a cell's
  // attribute words first (they decide which set its flags point to), then its flags, then the
  // bytes of the settings and the state.
  SourceError error;
  BuiltProgram again;
  // The caller still gets the text listed so far, with the error added as a comment line. Text is
  // captured by reference, so words and flags lines already added are included.
  auto fails = [&] {
    return text + "# the listing does not read back: line " + std::to_string(error.line) + ": " +
           error.message + "\n";
  };
  if (!MakeAgain(text, menus != nullptr, again, error)) return fails();
  std::ostringstream raw;
  // Formulas whose text compiles to other code keep their code as it is.
  std::map<std::pair<int, int>, const std::vector<uint8_t>*> rebuilt;
  for (const program::StoredFormula& f : again.section.formulas)
    rebuilt[{f.column, f.row}] = &f.bytes;
  // These lines are collected from the first rebuild but appended last, together with the raw
  // lines; the later rebuilds do not see them.
  for (const program::StoredFormula& f : section.formulas) {
    auto it = rebuilt.find({f.column, f.row});
    if (it != rebuilt.end() && *it->second != f.bytes)
      raw << "code " << Address(f.column - 536, f.row) << " "
          << HexBytes(std::string(f.bytes.begin(), f.bytes.end())) << "\n";
  }
  std::string words = WordsLines(section, again);
  if (!words.empty()) {
    text += words;
    // The added words can change which set a cell points to, so the flags have to be compared with
    // a new build.
    if (!MakeAgain(text, menus != nullptr, again, error)) return fails();
  }
  std::string flags = FlagsLines(section, again);
  if (!flags.empty()) {
    text += flags;
    // Flags lines change the built state too, and the raw comparison below must not repeat what
    // they already give.
    if (!MakeAgain(text, menus != nullptr, again, error)) return fails();
  }
  RawDifferences(raw, "settings", section.settings.Bytes(), again.section.settings.Bytes(),
                 {{104, 132}});
  // The state bytes from kColumnPages up to, but not including, kRecalcMode are left out of the
  // comparison, so differences there are not listed.
  RawDifferences(raw, "state", section.state.Bytes(), again.section.state.Bytes(),
                 {{st::kColumnPages, st::kRecalcMode}});
  return text + raw.str();
}

}  // namespace sheetrun::maker
