/*
 * Cuts a text line into typed fields under a format line and converts each field for storing. The
 * caller starts NextParseField at position 1 and repeats it with the same position variable until
 * it returns nothing; each field then goes through ConvertField. FormatLineFor works the other
 * way, deriving a pattern from the words of a sample line.
 */
#include "data/ParseFields.h"

namespace sheetrun::data {

namespace {

bool IsFieldLetter(char c) {
  return c == 'L' || c == 'V' || c == 'D' || c == 'T' || c == 'S';
}

}  // namespace

// Lower-case letters fail, so the pattern must be in upper case beforehand. A ">" at the start or
// after "*" fails too, as it has no field to continue; an empty pattern passes.
bool ValidFormatLine(std::string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '>') {
      if (i == 0 || (pattern[i - 1] != '>' && !IsFieldLetter(pattern[i - 1]))) return false;
    } else if (c != '*' && !IsFieldLetter(c)) {
      return false;
    }
  }
  return true;
}

std::optional<ParseField> NextParseField(std::string_view line, std::string_view pattern,
                                         int& position) {
  const int n = static_cast<int>(line.size());
  const int width = static_cast<int>(pattern.size());
  // 1-based views of both.
  auto data = [&](int p) { return p >= 1 && p <= n ? line[static_cast<size_t>(p - 1)] : ' '; };
  // Columns outside the text read as blanks, so the scans below stop at either end without bounds
  // checks of their own.
  auto format = [&](int p) {
    return p >= 1 && p <= width ? pattern[static_cast<size_t>(p - 1)] : ' ';
  };
  // Gives what is left as one label and puts the position past the line, so the next call returns
  // nothing.
  auto rest_of_line = [&](int from) {
    ParseField f;
    f.text = std::string(line.substr(static_cast<size_t>(from - 1)));
    while (!f.text.empty() && f.text.back() == ' ') f.text.pop_back();
    position = n + 1;
    return f;
  };
  if (position > n) return std::nullopt;
  int j = 0, e = 0, limit = 0;
  char letter = 0, next_letter = 0;
  // Each turn finds the next field letter. An S field only moves the position past its own
  // columns, and the search goes on from there.
  for (int from = position;;) {
    j = 0;
    for (int p = from; p <= width; ++p)
      if (IsFieldLetter(format(p))) {
        j = p;
        break;
      }
    if (j == 0) {
      if (position <= n) return rest_of_line(position);
      return std::nullopt;
    }
    letter = format(j);
    e = j;
    while (format(e + 1) == '>') ++e;
    // The field may grow to the column before the next field letter, or to the end of the line if
    // none follows.
    limit = n;
    next_letter = 0;
    for (int p = e + 1; p <= width; ++p)
      if (IsFieldLetter(format(p))) {
        limit = p - 1;
        next_letter = format(p);
        break;
      }
    if (letter != 'S') break;
    position = e + 1;
    from = e + 1;
    if (position > n) return std::nullopt;
  }
  // The field starts beyond the end of the line, so the text still unread becomes a label.
  if (j > n) return rest_of_line(position);
  if (e > n) e = n;
  if (limit > n) limit = n;
  // A word that begins left of the field is taken whole.
  if (data(j) != ' ')
    while (j > position && data(j - 1) != ' ') --j;
  // A field that ends inside a word grows: a label up to the limit, blanks included, the others to
  // the end of the word. With "Rent due 1200" under "L>>>******V>>", the label's limit is 10;
  // column 9 is the last blank, so it ends at 8 as "Rent due". The value then starts at 10 rather
  // than 11, because its word does.
  if (data(e) != ' ') {
    if (letter == 'L') {
      const int word_end = e;
      e = limit;
      // A label ends before the word of a value, date or time field that follows it.
      if (next_letter == 'V' || next_letter == 'D' || next_letter == 'T')
        for (int p = limit; p > word_end; --p)
          if (data(p) == ' ') {
            e = p - 1;
            break;
          }
    } else {
      while (e < limit && data(e + 1) != ' ') ++e;
    }
  }
  // Text left of the first field means the line does not suit the format, so the whole line
  // becomes one label.
  if (position == 1)
    for (int p = 1; p < j; ++p)
      if (data(p) != ' ') return rest_of_line(1);
  ParseField f;
  f.kind = letter == 'V'   ? ParseField::Kind::kValue
           : letter == 'D' ? ParseField::Kind::kDate
           : letter == 'T' ? ParseField::Kind::kTime
                           : ParseField::Kind::kText;
  if (e >= j)
    f.text = std::string(line.substr(static_cast<size_t>(j - 1), static_cast<size_t>(e - j + 1)));
  while (!f.text.empty() && f.text.back() == ' ') f.text.pop_back();
  position = e + 1;
  return f;
}

ParsedValue ConvertField(const ParseField& field, const formula::ReaderSettings& settings) {
  ParsedValue v;
  v.text = field.text;
  formula::Number n;
  switch (field.kind) {
    case ParseField::Kind::kText:
      return v;
    case ParseField::Kind::kValue:
      n = formula::ReadValue(field.text, settings);
      break;
    case ParseField::Kind::kDate:
      n = formula::ReadDate(field.text, settings);
      break;
    case ParseField::Kind::kTime:
      n = formula::ReadTime(field.text, settings);
      break;
  }
  // An empty field, or one its reader cannot make out, stays text.
  if (field.text.empty() || n.IsErr()) return v;
  v.is_text = false;
  v.number = n;
  return v;
}

std::string FormatLineFor(std::string_view line, const formula::ReaderSettings& settings) {
  std::string pattern;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      pattern += '*';
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && line[end] != ' ') ++end;
    const std::string_view word = line.substr(i, end - i);
    // The order decides for a word that more than one reader accepts: date, then time, then value.
    const char letter = !formula::ReadDate(word, settings).IsErr()    ? 'D'
                        : !formula::ReadTime(word, settings).IsErr()  ? 'T'
                        : !formula::ReadValue(word, settings).IsErr() ? 'V'
                                                                      : 'L';
    pattern += letter;
    // The pattern keeps the line's columns: a word of four characters gives its letter and three
    // ">".
    pattern.append(word.size() - 1, '>');
    i = end;
  }
  return pattern;
}

}  // namespace sheetrun::data
