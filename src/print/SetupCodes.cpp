/*
 * Expands the codes in a single pass and never scans its output again, so a backslash produced by
 * "\092" starts no new code.
 */
#include "print/SetupCodes.h"

namespace sheetrun::print {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string ExpandCodes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (text.size() - i - 1 < 3) {
      // Fewer than three characters follow: the rest goes as it is.
      out.append(text.substr(i));
      break;
    }
    if (IsDigit(text[i + 1]) && IsDigit(text[i + 2]) && IsDigit(text[i + 3])) {
      const int value = (text[i + 1] - '0') * 100 + (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
      // The remainder keeps the value within a byte: "\300" gives 44.
      out += static_cast<char>(static_cast<unsigned char>(value % 256));
      i += 3;
    } else {
      // Only the backslash is consumed, so a code right after it is still expanded.
      out += c;
    }
  }
  return out;
}

}  // namespace sheetrun::print
