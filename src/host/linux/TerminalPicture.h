#pragma once
// A graph's framebuffer as a terminal shows pictures (libchafa): kitty graphics or sixels where
// the terminal has them, Unicode block characters in colour everywhere else. The picture keeps
// the 4:3 look of the PC screen whatever the mode's pixel count.
#include <cstdint>
#include <span>
#include <string>

namespace sheetrun::host {

enum class PictureMethod { kKitty, kSixel, kBlocks };

struct PictureArea {
  int columns = 80;
  int rows = 25;
  // One character cell in pixels (0: not known; 10 x 20 is taken).
  int cell_width = 0;
  int cell_height = 0;
  // Colours of the terminal for blocks: 16, 256, or 16 million (truecolor).
  int colours = 256;
};

// From $TERM and the environment, through chafa's terminal database: kitty, then sixels, else
// blocks.
PictureMethod DetectPictureMethod();
// "kitty", "sixel", "blocks"; anything else: what the terminal has.
PictureMethod PictureMethodNamed(const std::string& name);

// The bytes that draw the picture (width x height pixels, 0xRRGGBB-less RGBA rows) from the top
// left of the terminal.
std::string EncodePicture(std::span<const uint8_t> rgba, int width, int height,
                          PictureMethod method, const PictureArea& area);
// What takes the picture off again before the text comes back (kitty keeps pictures apart from
// the characters; the others are overwritten by them).
std::string RemovePicture(PictureMethod method);

}  // namespace sheetrun::host
