/*
 * Turns the line pairs of a DIF data part into items. Next reads a type line and a value line, and
 * the type number decides how the value line is understood. The two error flags are set while
 * lines are read and are never cleared, so they still tell why the reading stopped after Next or
 * SkipHeader has returned.
 */
#include "files/DifReader.h"

#include "formula/Readers.h"

namespace sheetrun::files {

bool DifReader::Line(std::string& line) {
  TextLines::Result r = lines_.Next(line);
  if (r == TextLines::Result::kIoError) io_error_ = true;
  if (r == TextLines::Result::kTooLong) long_line_ = true;
  return r == TextLines::Result::kLine;
}

bool DifReader::SkipHeader() {
  std::string line;
  for (int i = 0; i < 12; ++i) {
    if (!Line(line)) return false;
  }
  return true;
}

int DifReader::TypeOf(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  long value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    // Digits stop counting once the value reaches 100000, which keeps it from overflowing:
    // "1234567" gives 123456, and the last digit is passed over.
    if (value < 100000) value = value * 10 + (line[i] - '0');
  }
  return static_cast<int>(negative ? -value : value);
}

bool DifReader::NumberOf(std::string_view line, double& value) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view text = line.substr(comma + 1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // The settings are fixed here so that the number is read with a decimal point and no currency,
  // for example "0,1.5" as 1.5.
  formula::ReaderSettings settings;
  settings.decimal_point = '.';
  settings.thousands = '\0';
  settings.currency.clear();
  formula::Number n = formula::ReadNumber(text, settings);
  if (n.IsErr()) return false;
  value = n.AsDouble();
  return true;
}

DifItem DifReader::Next() {
  DifItem item;
  std::string type_line, value_line;
  if (!Line(type_line) || !Line(value_line)) {
    // A read error is reported ahead of a long line; with neither flag set the file simply ended,
    // perhaps between the two lines of an item.
    item.kind = io_error_    ? DifItem::Kind::kIoError
                : long_line_ ? DifItem::Kind::kFormatError
                             : DifItem::Kind::kEndOfFile;
    return item;
  }
  int type = TypeOf(type_line);
  if (type == -1) {
    if (value_line == "BOT") {
      item.kind = DifItem::Kind::kBot;
    } else if (value_line == "EOD") {
      item.kind = DifItem::Kind::kEod;
    } else {
      item.kind = DifItem::Kind::kFormatError;
    }
    return item;
  }
  if (type == 0) {
    if (value_line == "V") {
      item.kind =
          NumberOf(type_line, item.number) ? DifItem::Kind::kNumber : DifItem::Kind::kFormatError;
    } else if (value_line == "NA") {
      item.kind = DifItem::Kind::kNa;
    } else if (value_line == "ERROR") {
      item.kind = DifItem::Kind::kErr;
    } else {
      item.kind = DifItem::Kind::kFormatError;
    }
    return item;
  }
  item.kind = DifItem::Kind::kText;
  std::string_view text = value_line;
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  // One quote goes from each end, so "AB" in quotes gives AB and inner quotes stay. The second
  // emptiness check covers a line that is a single quote.
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  item.text = text;
  return item;
}

}  // namespace sheetrun::files
