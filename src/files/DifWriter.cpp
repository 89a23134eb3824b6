/*
 * Writes each DIF element as one or more whole lines through Line, in a form DifReader can take
 * back. The caller keeps the order: Header once, then BeginTuple before the items of each tuple,
 * and End last.
 */
#include "files/DifWriter.h"

#include <cmath>
#include <string>

#include "screen/FormatWords.h"

namespace sheetrun::files {

namespace {
constexpr int kNumberField = 25;
constexpr int kDecimals = 15;
}  // namespace

// Members are initialised in declaration order, so settings_ must stay declared ahead of
// formatter_, which is built from it.
DifWriter::DifWriter(program::CodecFile& file) : file_(file), formatter_(settings_) {
  settings_.decimal_point_char = '.';
  settings_.thousands_char = ',';
}

void DifWriter::Line(std::string_view text) {
  file_.Write(text.data(), text.size());
  file_.Write("\r\n", 2);
}

// These are exactly the twelve lines that DifReader::SkipHeader passes over.
void DifWriter::Header(int vectors, int tuples) {
  Line("TABLE");
  Line("0,1");
  Line("\"\"");
  Line("VECTORS");
  Line("0," + std::to_string(vectors));
  Line("\"\"");
  Line("TUPLES");
  Line("0," + std::to_string(tuples));
  Line("\"\"");
  Line("DATA");
  Line("0,0");
  Line("\"\"");
}

void DifWriter::BeginTuple() {
  Line("-1,0");
  Line("BOT");
}

void DifWriter::Text(std::string_view text) {
  Line("1,0");
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  Line(quoted);
}

std::string DifWriter::NumberText(double value) const {
  char field[kNumberField];
  formatter_.FormatNumber(value, 0, screen::format_b::kScientific | kDecimals, kNumberField, field);
  std::string_view text(field, kNumberField);
  size_t first = text.find_first_not_of(' ');
  // A field left entirely blank is written as zero, so the item still has a number after its
  // comma.
  if (first == std::string_view::npos) return "0";
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

void DifWriter::Number(double value) {
  // Infinities and NaN have no DIF number and go out as ERR.
  if (!std::isfinite(value)) {
    Err();
    return;
  }
  Line("0," + NumberText(value));
  Line("V");
}

void DifWriter::Special(std::string_view indicator) {
  // The zero is only a filler: DifReader looks at the number only when the indicator is "V".
  Line("0,0");
  Line(indicator);
}

void DifWriter::End() {
  Line("-1,0");
  Line("EOD");
}

}  // namespace sheetrun::files
