#pragma once
// A plain worksheet file of whole numbers down column A, row n holding n: the published record
// format, written byte by byte, for runs that need many cells without typing them.
#include <string>

namespace sheetrun::e2e {

inline std::string NumbersWk1(int rows) {
  std::string bytes;
  auto word = [&](int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  };
  word(0);  // BOF
  word(2);
  word(0x0404);
  for (int row = 0; row < rows; ++row) {
    word(13);  // INTEGER: format byte, column, row, value
    word(7);
    bytes += '\x7F';
    word(0);
    word(row);
    word(row + 1);
  }
  word(1);  // EOF
  word(0);
  return bytes;
}

}  // namespace sheetrun::e2e
