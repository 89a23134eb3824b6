/*
 * Flattens one row of the cell buffer into a string of characters or hex digits; a row outside the
 * screen gives an empty string.
 */
#include "host/memory/MemoryTextScreen.h"

namespace sheetrun::host {

std::string MemoryTextScreen::RowText(int row) const {
  std::string text;
  if (row < 0 || row >= Rows()) return text;
  for (int column = 0; column < kColumns; ++column) {
    text += static_cast<char>(At(row, column).character);
  }
  return text;
}

std::string MemoryTextScreen::RowAttributes(int row) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  if (row < 0 || row >= Rows()) return text;
  for (int column = 0; column < kColumns; ++column) {
    uint8_t attribute = At(row, column).attribute;
    // High digit first: 0x1F becomes "1F", at position 2 * column.
    text += kHex[attribute >> 4];
    text += kHex[attribute & 0x0F];
  }
  return text;
}

}  // namespace sheetrun::host
