#pragma once
// The fields of a text line under a format line (a label with the "|" prefix that stands above
// the lines it describes): L label, V value, D date, T time, S skip, each letter starting a
// field that ">" continues, "*" where no field is. Also the format line that Create makes for a
// line from its words.
#include <optional>
#include <string>
#include <string_view>

#include "formula/Number.h"
#include "formula/Readers.h"

namespace sheetrun::data {

// Every character one of L V D T S > *, and every ">" after a letter or another ">".
bool ValidFormatLine(std::string_view pattern);

struct ParseField {
  enum class Kind { kText, kValue, kDate, kTime };
  Kind kind = Kind::kText;
  std::string text;  // trailing blanks removed
};

// The next field of `line` under the (upper-case) `pattern` from the 1-based `position`, which
// moves past the field; nothing when the line has no more fields.
std::optional<ParseField> NextParseField(std::string_view line, std::string_view pattern,
                                         int& position);

// A field's value as it is stored: a number for a value, date or time field whose text reads as
// one, the text otherwise.
struct ParsedValue {
  bool is_text = true;
  formula::Number number;
  std::string text;
};
ParsedValue ConvertField(const ParseField& field, const formula::ReaderSettings& settings);

// The pattern Create writes for a line: each word (a run of non-blank characters) a D, T, V or
// L field by what it reads as, blanks "*".
std::string FormatLineFor(std::string_view line, const formula::ReaderSettings& settings);

}  // namespace sheetrun::data
