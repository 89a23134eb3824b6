/*
 * Converts link entries to and from their packed text and orders them for storage. Encoding checks
 * nothing, so values must already be within the limits that decoding enforces.
 */
#include "formula/LinkEntry.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace sheetrun::formula {

std::string EncodeLinkEntry(const LinkEntryText& entry) {
  std::string text;
  // Storing column - 1 lets 1..256 fit one byte: 256 becomes 255. Row 300 becomes the bytes 44, 1.
  text += static_cast<char>(entry.column - 1);
  text += static_cast<char>(entry.row & 0xFF);
  text += static_cast<char>((entry.row >> 8) & 0xFF);
  text += entry.file;
  text += '\0';
  text += entry.reference;
  return text;
}

// Folding case keeps entries together when their file names differ only in case.
bool LinkEntryBefore(const LinkEntryText& a, const LinkEntryText& b) {
  const auto upper = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
  };
  return std::make_tuple(upper(a.file), a.column, a.row) <
         std::make_tuple(upper(b.file), b.column, b.row);
}

bool DecodeLinkEntry(std::string_view text, LinkEntryText& entry) {
  // Three header bytes, one file character, the separator and one reference character make 6.
  if (text.size() < 6) return false;
  const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(text[i])); };
  const int column = static_cast<int>(byte(0)) + 1;
  const int row = static_cast<int>(byte(1) | (byte(2) << 8));
  if (row < 1 || row > 32000) return false;
  // The separator search skips the header, where zero bytes are legitimate: column 1 is stored as
  // 0.
  const std::string_view rest = text.substr(3);
  const size_t zero = rest.find('\0');
  if (zero == std::string_view::npos || zero == 0 || zero > kMaxLinkFileName) return false;
  const std::string_view reference = rest.substr(zero + 1);
  if (reference.empty() || reference.size() > kMaxLinkReference ||
      reference.find('\0') != std::string_view::npos)
    return false;
  // Written only after every check, so a rejected text leaves entry untouched.
  entry.column = column;
  entry.row = row;
  entry.file = rest.substr(0, zero);
  entry.reference = reference;
  return true;
}

}  // namespace sheetrun::formula
