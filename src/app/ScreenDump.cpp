/*
 * Copies a text screen cell by cell into strings, which Text() joins with the character rows
 * first.
 */
#include "app/ScreenDump.h"

#include "host/Cp437.h"

namespace sheetrun::app {

ScreenDump ScreenDump::Of(const host::TextScreen& screen) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  ScreenDump dump;
  for (int row = 0; row < screen.Rows(); ++row) {
    std::string text;
    std::string attributes;
    for (int column = 0; column < screen.Columns(); ++column) {
      const host::ScreenCell& cell = screen.At(row, column);
      host::AppendUtf8(text, host::Cp437ToUnicode(cell.character));
      // High half first: attribute 0x1F becomes "1F".
      attributes += kHex[cell.attribute >> 4];
      attributes += kHex[cell.attribute & 0x0F];
    }
    // For an all-blank row the search gives npos, and adding 1 wraps to 0, so the whole row is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    dump.text_rows.push_back(std::move(text));
    dump.attribute_rows.push_back(std::move(attributes));
  }
  return dump;
}

std::string ScreenDump::Text() const {
  std::string out;
  for (const std::string& row : text_rows) out += row + "\n";
  for (const std::string& row : attribute_rows) out += row + "\n";
  return out;
}

}  // namespace sheetrun::app
