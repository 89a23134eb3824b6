#pragma once
// Pictures of the graphics adapter's framebuffer as PNG files (libpng): the palette indexes of a
// mode with the colours that mode's adapter shows them in.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/Graphics.h"

namespace sheetrun::host {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colours of palette indexes 0..15 in a mode: the sixteen EGA colours on EGA and VGA, black,
// cyan, magenta and white on the four-colour CGA screen, black and white on the two-colour ones.
std::array<Rgb, 16> ModeColours(GraphMode mode);

// The PNG bytes of an image of palette indexes (width x height, row by row); empty when libpng
// fails.
std::vector<uint8_t> EncodePalettePng(int width, int height, std::span<const uint8_t> pixels,
                                      std::span<const Rgb> colours);

// A PNG's size and colours, for reading a written picture back; false for bytes that are no PNG.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};
bool DecodePng(std::span<const uint8_t> bytes, RgbImage& image);

}  // namespace sheetrun::host
