#pragma once
// The program's own 8 x 8 character bitmaps, in which every text of a graph is drawn: the
// printable ASCII characters as 5 x 7 figures (with descenders in the eighth row) one pixel in
// from the left of their cell, so that neighbours keep two columns apart. A character without a
// figure of its own is drawn as a small empty box, never as nothing.
#include <array>
#include <cstdint>

namespace sheetrun::graph {

class Font8x8 {
 public:
  static constexpr int kSize = 8;

  // The one font, built once.
  static const Font8x8& Get();

  // Row 0..7 of a character: bit 7 is the leftmost pixel.
  uint8_t Row(uint8_t character, int row) const { return rows_[character][row & 7]; }
  bool Pixel(uint8_t character, int x, int y) const {
    return (Row(character, y) & (0x80 >> (x & 7))) != 0;
  }

 private:
  Font8x8();
  std::array<std::array<uint8_t, kSize>, 256> rows_{};
};

}  // namespace sheetrun::graph
