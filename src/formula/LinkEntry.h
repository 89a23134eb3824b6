#pragma once
// A formula that takes its value from another worksheet file (+<<FILE>>reference) is kept as a
// link entry: one inline-text record per link in key column 536, rows 100 onward, and the
// worksheet's link count says how many rows are in use. The linked cell itself is a calculated
// cell without code: recalculation never computes it, so the value that Link-Refresh stores
// there stays until the next refresh, and an override typed or loaded over it wins, as over any
// formula.
//
// The entry's text: the linked cell's column - 1 (one byte), its row (16-bit little-endian), the
// file name as the application names it, one zero byte, and the reference (an address or a range
// name of the linked file).
#include <cstdint>
#include <string>
#include <string_view>

namespace sheetrun::formula {

inline constexpr int kLinkEntryColumn = 536;
inline constexpr int kFirstLinkRow = 100;
inline constexpr int kMaxLinks = 32000 - kFirstLinkRow + 1;
inline constexpr size_t kMaxLinkFileName = 127;
inline constexpr size_t kMaxLinkReference = 40;

struct LinkEntryText {
  int column = 0;  // worksheet key column of the linked cell, 1..256
  int row = 0;     // 1..32000
  std::string file;
  std::string reference;
  friend bool operator==(const LinkEntryText&, const LinkEntryText&) = default;
};

std::string EncodeLinkEntry(const LinkEntryText& entry);
// The order the maker gives the entries: the entries naming one file together, so that
// Link-Refresh reads each file once, and in cell order (column, then row) within a file.
bool LinkEntryBefore(const LinkEntryText& a, const LinkEntryText& b);

// False when the text is not an entry: too short, no separator, an empty or over-long part, a
// zero byte in the reference, or a linked cell outside the worksheet.
bool DecodeLinkEntry(std::string_view text, LinkEntryText& entry);

}  // namespace sheetrun::formula
