/*
 * Splits one line of an import file into numbers and quoted labels, left to right.
 * ParseNumbersLine asks NumberScan how long the number at the front is, hands just those
 * characters to the number reader and cuts them off; a front that is no number is a label or a
 * single dropped character. Each round shortens the text, so the loop ends.
 */
#include "files/ImportScan.h"

namespace sheetrun::files {

namespace {
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

size_t NumberScan(std::string_view text) {
  bool point = false;
  bool exponent = false;
  int exponent_digits = 0;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const bool last = i + 1 == text.size();
    const char next = last ? '\0' : text[i + 1];
    if (IsDigit(c)) {
      if (exponent && ++exponent_digits > 3) return 0;
      continue;
    }
    if (c == '+' || c == '-') {
      const bool placed = i == 0 || (exponent && exponent_digits == 0 &&
                                     (text[i - 1] == 'e' || text[i - 1] == 'E'));
      // A sign counts only at the front or straight after the exponent letter, and needs a digit
      // or point behind it. Elsewhere it ends the number, so 12-5 gives 12 and then -5.
      if (placed && !last && (next == '.' || IsDigit(next))) continue;
      break;
    }
    if (c == '.') {
      if (point || exponent) break;
      if (i == 0 && (last || !IsDigit(next))) break;
      point = true;
      continue;
    }
    if (c == 'e' || c == 'E') {
      if (exponent || i == 0 || last) break;
      if (next != '+' && next != '-' && !IsDigit(next)) break;
      exponent = true;
      continue;
    }
    if (c == '%') return i + 1;
    break;
  }
  return i;
}

std::vector<ImportItem> ParseNumbersLine(std::string_view line,
                                         const formula::ReaderSettings& settings) {
  std::vector<ImportItem> items;
  std::string_view text = line;
  while (!text.empty()) {
    while (size_t n = NumberScan(text)) {
      ImportItem item;
      item.number = formula::ReadNumber(text.substr(0, n), settings);
      if (item.number.IsErr()) {
        item.kind = ImportItem::Kind::kUnreadable;
        item.text = text.substr(0, n);
        items.push_back(std::move(item));
        return items;
      }
      items.push_back(std::move(item));
      text.remove_prefix(n);
    }
    if (text.empty()) break;
    if (text.front() == '"') {
      text.remove_prefix(1);
      size_t close = text.find('"');
      // A label whose closing quote is missing ends the line; the items before it are kept.
      if (close == std::string_view::npos) break;
      ImportItem item;
      item.kind = ImportItem::Kind::kLabel;
      item.text = text.substr(0, close);
      items.push_back(std::move(item));
      text.remove_prefix(close + 1);
    } else {
      text.remove_prefix(1);
    }
  }
  return items;
}

}  // namespace sheetrun::files
