/*
 * Turns the text of an application source into the lists of an AppSource, line by line, with the
 * address, range and quoted-text conversions this needs. ReadSourceText moves the text into
 * source.text, then passes views of its lines in order to LineReader::Line, which tries a line as
 * a cell before it looks at the keyword. A keyword's handler cuts words off the front, checks them
 * and stores the result. Plain cell entries are kept as offsets into source.text, so that text
 * must not change while they are in use. The first bad line ends the reading, and what earlier
 * lines added stays.
 */
#include <algorithm>
#include <cctype>
#include <charconv>

#include "maker/AppSource.h"

namespace sheetrun::maker {

namespace {

// A carriage return is dropped only at the end, so lines ending in \r\n read the same as lines
// ending in \n.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The next blank-separated word.
std::string_view Word(std::string_view& s) {
  // The rest is trimmed as well as the word, so callers can test rest.empty() to see whether
  // anything follows. At the end of the line the word comes back empty, which ends the loops over
  // words.
  s = Trim(s);
  size_t end = 0;
  while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
  std::string_view w = s.substr(0, end);
  s.remove_prefix(end);
  s = Trim(s);
  return w;
}

// Reads decimal, or hexadecimal after 0x, and needs the whole text to be the number: "0x1F" gives
// 31, while "12a" and an empty text fail. A number too large for an int fails too, because
// from_chars reports it in ec.
bool ParseInt(std::string_view s, int& v) {
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (negative) v = -v;
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Bytes are words of exactly two characters: "0A 1F" gives two bytes, "0A1F" is refused. A blank
// text succeeds with no bytes, so callers that need at least one test for that themselves.
bool ParseHexBytes(std::string_view s, std::vector<uint8_t>& out) {
  out.clear();
  for (std::string_view w = Word(s); !w.empty(); w = Word(s)) {
    int v = 0;
    if (w.size() != 2 || std::from_chars(w.data(), w.data() + 2, v, 16).ptr != w.data() + 2)
      return false;
    out.push_back(static_cast<uint8_t>(v));
  }
  return true;
}

bool ParseColumn(std::string_view s, int16_t& column) {
  int c = 0;
  if (s.empty() || s.size() > 2) return false;
  for (char ch : s) {
    if (!std::isalpha(static_cast<unsigned char>(ch))) return false;
    // Letters count from A = 1, not 0, so IV is 9 * 26 + 22 = 256, the last column, and IW is 257
    // and refused below.
    c = c * 26 + (std::toupper(static_cast<unsigned char>(ch)) - 'A' + 1);
  }
  if (c < 1 || c > 256) return false;
  column = static_cast<int16_t>(c);
  return true;
}

}  // namespace

// The reverse of ParseColumn for columns 1 to 256. Column 27 gives c = 26, so the first letter is
// 'A' + 1 - 1 and the second 'A' + 0: "AA".
std::string ColumnLetters(int key_column) {
  int c = key_column - 1;
  std::string s;
  if (c >= 26) s += static_cast<char>('A' + c / 26 - 1);
  s += static_cast<char>('A' + c % 26);
  return s;
}

// Splits at the first character that is not a letter: "B12" gives column 2 and row 12. On failure
// the column may already have been written, so the outputs count only when this returns true.
bool ParseAddress(std::string_view text, int16_t& column, int16_t& row) {
  size_t i = 0;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
  if (!ParseColumn(text.substr(0, i), column)) return false;
  int r;
  // The digit test keeps out a sign that ParseInt would take. It stands last because ParseInt has
  // by then refused an empty rest, so text[i] exists.
  if (!ParseInt(text.substr(i), r) || r < 1 || r > 32000 ||
      !std::isdigit(static_cast<unsigned char>(text[i])))
    return false;
  row = static_cast<int16_t>(r);
  return true;
}

bool ParseRange(std::string_view text, SourceRange& range) {
  size_t dot = text.find('.');
  // Without a dot, substr takes the whole text and b stays equal to a, so a single cell becomes a
  // range of one cell. With dots, "A1..B5" and "A1.B5" read alike, and "A1.." fails on its empty
  // second address.
  std::string_view a = text.substr(0, dot), b = a;
  if (dot != std::string_view::npos) {
    b = text.substr(dot);
    while (!b.empty() && b.front() == '.') b.remove_prefix(1);
  }
  if (!ParseAddress(a, range.first_column, range.first_row) ||
      !ParseAddress(b, range.last_column, range.last_row))
    return false;
  // Columns and rows are put in order separately, so any two opposite corners will do: "B1..A5"
  // becomes A1..B5. Readers of the range can rely on first <= last.
  if (range.first_column > range.last_column) std::swap(range.first_column, range.last_column);
  if (range.first_row > range.last_row) std::swap(range.first_row, range.last_row);
  return true;
}

// Writes a text so that UnquoteText gives back the same bytes. Bytes outside printable ASCII
// become \x and two digits, a line feed for instance \x0A, so the result stays on one line.
std::string QuoteText(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "\"";
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Needs the quotes at both ends and refuses a bare quote between them. The output is cleared first
// and may hold part of the text after a failure.
bool UnquoteText(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
  text = text.substr(1, text.size() - 2);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') return false;
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash as the last character has nothing to escape. This is also how "abc\" is refused:
    // its closing quote was taken off as the end, which leaves the backslash alone.
    if (++i >= text.size()) return false;
    if (text[i] == '\\' || text[i] == '"') {
      out += text[i];
    } else if (text[i] == 'x') {
      int v = 0;
      // Both digits must lie inside the text, or from_chars would read past its end. The loop's
      // own ++i steps over the second digit after i += 2 has reached it.
      if (i + 2 >= text.size() ||
          std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16).ptr !=
              text.data() + i + 3)
        return false;
      out += static_cast<char>(v);
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

namespace {

class LineReader {
 public:
  LineReader(AppSource& source, SourceError& error)
      : source_(source), error_(error), text_(source.text) {}

  // The raw line must be a view into source.text, because a cell's place is worked out from its
  // pointer. Blank lines and lines starting with # succeed without adding anything.
  bool Line(std::string_view raw, int number) {
    line_ = number;
    std::string_view s = Trim(raw);
    if (s.empty() || s.front() == '#') return true;
    std::string_view rest = s;
    std::string_view key = Word(rest);
    // A cell: ADDRESS: entry, or ADDRESS hex: bytes.
    size_t colon = s.find(':');
    // Statements with a colon, such as "screen 3: text" or "flags 300:5 0x10", also come through
    // here. They fall through to the keywords because ParseAddress wants one or two letters
    // followed by a number as the first word.
    if (colon != std::string_view::npos) {
      std::string_view head = Trim(s.substr(0, colon));
      std::string_view head_rest = head;
      std::string_view address = Word(head_rest);
      int16_t column, row;
      if (ParseAddress(address, column, row) && (head_rest.empty() || head_rest == "hex")) {
        // The entry is everything after ": " as written.
        std::string_view after = raw.substr(raw.find(':') + 1);
        // Just one blank belongs to the separator. Further blanks, and those at the end of the
        // line, are part of the entry.
        if (!after.empty() && after.front() == ' ') after.remove_prefix(1);
        while (!after.empty() && after.back() == '\r') after.remove_suffix(1);
        // The casts lose nothing, as ReadSourceText refuses texts that reach the kDecoded bit.
        SourceCell cell{column, row, line_, static_cast<uint32_t>(after.data() - text_.data()),
                        static_cast<uint32_t>(after.size())};
        if (head_rest == "hex") {
          std::vector<uint8_t> bytes;
          if (!ParseHexBytes(after, bytes))
            return Fail("hexadecimal bytes expected after \"hex:\"");
          // The bytes of a hex cell lie in source_.decoded, and the kDecoded bit tells the two
          // kinds of offset apart. The offset is the size before the append, so it has to be taken
          // first.
          cell.entry_at = static_cast<uint32_t>(source_.decoded.size()) | SourceCell::kDecoded;
          cell.entry_size = static_cast<uint32_t>(bytes.size());
          source_.decoded.append(bytes.begin(), bytes.end());
        }
        if (cell.entry_size == 0) return Fail("the cell " + std::string(address) + " has no entry");
        source_.cells.push_back(cell);
        return true;
      }
    }
    if (key == "set") return Set(rest);
    if (key == "data") return Data(rest);
    // Screen gets the untrimmed line, since blanks within and after the text belong to what is
    // shown.
    if (key == "screen") return Screen(raw);
    // The last argument says whether words may follow the range. A format must have some; for
    // input they are optional.
    if (key == "format") return Range(RangeCommand::kFormat, rest, true);
    if (key == "unprotect") return Range(RangeCommand::kUnprotect, rest, false);
    if (key == "protect") return Range(RangeCommand::kProtect, rest, false);
    if (key == "input") return Range(RangeCommand::kInput, rest, true);
    if (key == "typeover") return Range(RangeCommand::kTypeOver, rest, false);
    if (key == "hide") return Range(RangeCommand::kHide, rest, false);
    if (key == "tabstop") return Range(RangeCommand::kTabStop, rest, false);
    if (key == "width" || key == "hide-column") return Width(key == "hide-column", rest);
    if (key == "name") return Name(rest);
    if (key == "menu") return Menu(rest);
    if (key == "raw") return Raw(rest);
    if (key == "flags" || key == "code" || key == "words") return Exact(key, rest);
    if (key == "attribute") return Attribute(rest);
    if (key == "record") return Record(rest);
    if (key == "graph") {
      std::string message;
      return ReadGraphLine(rest, line_, source_.graphs, message) || Fail(message);
    }
    return Fail(UnknownLine(s));
  }

 private:
  // Why a line is neither a cell nor a statement, as near as its shape tells.
  static std::string UnknownLine(std::string_view s) {
    // Only chooses the message; the line has already been refused.
    std::string_view rest = s;
    const std::string_view head = Word(rest);
    const size_t colon = head.find(':');
    const std::string_view address = head.substr(0, colon);
    size_t letters = 0;
    while (letters < address.size() && std::isalpha(static_cast<unsigned char>(address[letters])))
      ++letters;
    // Up to three letters count as an address here, one more than ParseColumn takes, so that
    // "AAA5" is reported as outside the worksheet and not as an unknown word. "A40000" gets the
    // same message for its row.
    const bool address_shape =
        letters >= 1 && letters <= 3 && letters < address.size() &&
        std::all_of(address.begin() + static_cast<std::ptrdiff_t>(letters), address.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    if (address_shape) {
      int16_t column = 0, row = 0;
      if (!ParseAddress(address, column, row)) {
        return "the address " + std::string(address) +
               " is outside the worksheet (columns A to IV, rows 1 to 32000)";
      }
      if (colon == std::string_view::npos && s.find(':') == std::string_view::npos) {
        return "the cell " + std::string(address) + " has no \": \" before its entry";
      }
    }
    return "unknown line: it is no cell (\"A1: entry\") and starts with no known word";
  }

  // Returns false so that a handler can report and leave in one statement. The line number is the
  // one Line stored before calling the handler.
  bool Fail(std::string message) {
    error_ = {line_, std::move(message)};
    return false;
  }

  bool Set(std::string_view rest) {
    // The first = divides the line, so the value may contain more of them.
    size_t eq = rest.find('=');
    if (eq == std::string_view::npos) return Fail("\"set NAME = VALUE\" expected");
    std::string_view name = Trim(rest.substr(0, eq)), value = Trim(rest.substr(eq + 1));
    const SettingName* n = FindSettingName(name);
    if (!n) return Fail("unknown setting \"" + std::string(name) + "\"");
    std::string v(value);
    // Quoted forms are decoded before their length is checked, so \x41 counts as one character.
    // The other forms are stored as trimmed text without a look at their value here.
    if (n->form == SettingForm::kText || n->form == SettingForm::kString) {
      if (!UnquoteText(value, v))
        return Fail("a text in double quotes expected for " + std::string(name));
      if (n->form == SettingForm::kText && static_cast<int>(v.size()) > n->length)
        return Fail(std::string(name) + " holds at most " + std::to_string(n->length) +
                    " characters");
      if (n->form == SettingForm::kString && v.size() > 512)
        return Fail(std::string(name) + " is too long");
    }
    source_.settings.push_back({n, v, line_});
    return true;
  }

  // data NAME VALUE: the value is read when the program is built, which names its problems.
  bool Data(std::string_view rest) {
    std::string_view name = Word(rest);
    if (name.empty() || rest.empty()) return Fail("\"data NAME VALUE\" expected");
    source_.data_settings.push_back({std::string(name), std::string(rest), line_});
    return true;
  }

  bool Screen(std::string_view s) {
    // screen N: text, the text as written
    while (!s.empty() && (s.back() == '\r')) s.remove_suffix(1);
    // Cuts off the keyword with any blanks before it: "screen 3: Hello" leaves " 3: Hello", from
    // which come the number 3 and the text "Hello". The keyword has already matched, so find
    // succeeds.
    s.remove_prefix(s.find("screen") + 6);
    size_t colon = s.find(':');
    std::string_view number = Trim(s.substr(0, colon == std::string_view::npos ? 0 : colon));
    int n;
    if (colon == std::string_view::npos || !ParseInt(number, n) || n < 1 || n > 25)
      return Fail("\"screen N: text\" expected, N from 1 to 25");
    std::string_view text = s.substr(colon + 1);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.size() > 512) return Fail("a start-screen line is too long");
    // Lines count from 1 and the array from 0. A later line with the same number replaces the
    // earlier one.
    source_.screen[n - 1] = std::string(text);
    return true;
  }

  bool Range(RangeCommand c, std::string_view rest, bool words_allowed) {
    SourceRangeCommand r{c, {}, {}, line_};
    std::string_view range = Word(rest);
    if (!ParseRange(range, r.range)) return Fail("a cell or range (A1 or A1..B5) expected");
    // The range has to be a single word. "A1 .. B5" would give the range A1 and two extra words,
    // which the statements without words refuse.
    for (std::string_view w = Word(rest); !w.empty(); w = Word(rest)) r.words.emplace_back(w);
    if (!words_allowed && !r.words.empty()) return Fail("nothing may follow the range here");
    if (c == RangeCommand::kFormat && r.words.empty())
      return Fail("a format (F2, C0, G, D1...) expected");
    source_.ranges.push_back(std::move(r));
    return true;
  }

  bool Width(bool hide, std::string_view rest) {
    SourceWidth w;
    w.line = line_;
    if (!ParseColumn(Word(rest), w.column)) return Fail("a column (A to IV) expected");
    // hide-column takes the column alone; the width is read only for "width", and a number after
    // hide-column is refused as text that may not follow.
    if (hide) {
      w.hidden = true;
    } else if (!ParseInt(Word(rest), w.width) || w.width < 1 || w.width > 127) {
      return Fail("a width from 1 to 127 expected");
    }
    if (!rest.empty()) return Fail("nothing may follow here");
    source_.widths.push_back(w);
    return true;
  }

  bool Name(std::string_view rest) {
    SourceName n;
    n.line = line_;
    n.name = std::string(Word(rest));
    if (n.name.empty() || n.name.size() > 15) return Fail("a name of 1 to 15 characters expected");
    // Names are stored in capitals, so "total" and "Total" become the same name. Duplicates are
    // not looked for here.
    for (char& ch : n.name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (!ParseRange(Word(rest), n.range)) return Fail("a cell or range expected after the name");
    if (!rest.empty()) return Fail("nothing may follow the range");
    source_.names.push_back(std::move(n));
    return true;
  }

  bool Menu(std::string_view rest) {
    std::string_view what = Word(rest), item = Word(rest);
    SourceMenuChange m;
    m.line = line_;
    size_t dot = item.find('.');
    // "1.6" gives menu 1 and code 6. Whether that menu has such an item is not checked here.
    if (dot == std::string_view::npos || !ParseInt(item.substr(0, dot), m.menu) ||
        !ParseInt(item.substr(dot + 1), m.code))
      return Fail("a menu item as MENU.CODE expected (1.6 is Quit of the main menu)");
    if (what == "remove") {
      m.change = MenuChange::kRemove;
      if (!rest.empty()) return Fail("nothing may follow the item");
    } else if (what == "rename" || what == "describe") {
      m.change = what == "rename" ? MenuChange::kRename : MenuChange::kDescribe;
      // The whole remainder is the text, so anything after the closing quote makes it fail.
      if (!UnquoteText(rest, m.text)) return Fail("a text in double quotes expected");
    } else {
      return Fail("\"menu remove\", \"menu rename\" or \"menu describe\" expected");
    }
    source_.menus.push_back(std::move(m));
    return true;
  }

  bool Raw(std::string_view rest) {
    SourceRaw r;
    r.line = line_;
    std::string_view where = Word(rest);
    if (where != "settings" && where != "state")
      return Fail("\"raw settings\" or \"raw state\" expected");
    r.state = where == "state";
    if (!ParseInt(Word(rest), r.offset) || r.offset < 0) return Fail("an offset expected");
    if (!ParseHexBytes(rest, r.bytes) || r.bytes.empty()) return Fail("hexadecimal bytes expected");
    // The offset is known to be non-negative by now; a negative one would turn into a huge
    // unsigned number in this sum. At offset 510 of the settings, two bytes still fit and three do
    // not.
    if (r.offset + r.bytes.size() > (r.state ? 6854u : 512u))
      return Fail("the bytes reach past the block");
    source_.raws.push_back(std::move(r));
    return true;
  }

  bool Exact(std::string_view kind, std::string_view rest) {
    SourceExact e;
    e.line = line_;
    std::string_view address = Word(rest);
    // Key columns beyond the worksheet are written as numbers: "flags K:ROW".
    size_t colon = address.find(':');
    int k, r;
    // "300:5" gives column 300 and row 5, beyond what letters can name. A pair out of bounds goes
    // on to ParseAddress, which refuses it because it starts with no letter.
    if (colon != std::string_view::npos && ParseInt(address.substr(0, colon), k) &&
        ParseInt(address.substr(colon + 1), r) && k >= 0 && k <= 798 && r >= 1 && r <= 32767) {
      e.column = static_cast<int16_t>(k);
      e.row = static_cast<int16_t>(r);
    } else if (!ParseAddress(address, e.column, e.row)) {
      return Fail("a cell expected");
    }
    // Each line fills just the one field its keyword names and leaves the others as SourceExact
    // starts them.
    if (kind == "words") {
      std::array<uint16_t, 3> words{};
      for (uint16_t& w : words) {
        int v;
        if (!ParseInt(Word(rest), v) || v < 0 || v > 0xFFFF)
          return Fail("three attribute words expected");
        w = static_cast<uint16_t>(v);
      }
      if (!rest.empty()) return Fail("nothing may follow the three words");
      e.words = words;
    } else if (kind == "flags") {
      int v;
      if (!ParseInt(Word(rest), v) || v < 0 || v > 0xFFFF)
        return Fail("a flags word (0x0000 to 0xFFFF) expected");
      e.flags = static_cast<uint16_t>(v);
    } else {
      std::vector<uint8_t> bytes;
      if (!ParseHexBytes(rest, bytes) || bytes.empty()) return Fail("hexadecimal bytes expected");
      e.code = std::move(bytes);
    }
    source_.exacts.push_back(std::move(e));
    return true;
  }

  // record K:ROW FLAGS RUNCOUNT [hex bytes of the text]
  bool Record(std::string_view rest) {
    SourceRecord r;
    r.line = line_;
    std::string_view address = Word(rest);
    size_t colon = address.find(':');
    int k, row, flags, count;
    if (colon == std::string_view::npos || !ParseInt(address.substr(0, colon), k) ||
        !ParseInt(address.substr(colon + 1), row) || k < 0 || k > 798 || row < 1 || row > 32767)
      return Fail("a record as KEY:ROW expected");
    if (!ParseInt(Word(rest), flags) || flags < 0 || flags > 0xFFFF ||
        !ParseInt(Word(rest), count) || count < 0 || count > 32767)
      return Fail("a flags word and a run count expected");
    std::vector<uint8_t> bytes;
    // The text may be missing, as no bytes is a valid result here, unlike in a code or raw line.
    if (!ParseHexBytes(rest, bytes)) return Fail("hexadecimal bytes expected for the text");
    r.column = static_cast<int16_t>(k);
    r.row = static_cast<int16_t>(row);
    r.flags = static_cast<uint16_t>(flags);
    r.run_count = static_cast<uint16_t>(count);
    r.text.assign(bytes.begin(), bytes.end());
    source_.records.push_back(std::move(r));
    return true;
  }

  bool Attribute(std::string_view rest) {
    std::array<uint16_t, 3> words{};
    for (uint16_t& w : words) {
      int v;
      if (!ParseInt(Word(rest), v) || v < 0 || v > 0xFFFF)
        return Fail("three attribute words expected");
      w = static_cast<uint16_t>(v);
    }
    if (source_.attributes.size() >= 256) return Fail("at most 256 attribute sets");
    // Keeps the line of the first set only; the sets themselves are stored in the order of their
    // lines.
    if (source_.attributes.empty()) source_.attributes_line = line_;
    source_.attributes.push_back(words);
    return true;
  }

  AppSource& source_;
  SourceError& error_;
  // Taken when the reader is constructed, so source.text must be filled before that and not
  // reassigned while lines are read.
  std::string_view text_;  // the whole source, where the cells' entries lie
  int line_ = 0;
};

}  // namespace

bool ReadSource(std::string_view text, AppSource& source, SourceError& error) {
  // Copies the text, because the source has to own what its cells point into. A caller that can
  // give up its string avoids the copy with ReadSourceText.
  return ReadSourceText(std::string(text), source, error);
}

bool ReadSourceText(std::string&& text, AppSource& source, SourceError& error) {
  // Entries are found by their offset in the text, which leaves the top bit for the decoded ones.
  if (text.size() >= SourceCell::kDecoded) {
    error = {0, "the source is larger than 2 GB"};
    return false;
  }
  source.text = std::move(text);
  // One cell a line, give or take a few: the cells are not moved as they grow.
  source.cells.reserve(
      static_cast<size_t>(std::count(source.text.begin(), source.text.end(), '\n')) + 1);
  LineReader reader(source, error);
  std::string_view rest = source.text;
  int number = 0;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    // The last line may lack its newline, and then everything left is removed. A newline at the
    // very end adds no further empty line.
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    if (!reader.Line(line, ++number)) return false;
  }
  return true;
}

}  // namespace sheetrun::maker
