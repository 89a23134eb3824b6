/*
 * Encodes a graph as PIC records in a byte vector that Bytes hands out at the end. BeginPic has to
 * come first, since it replaces the whole vector with the header, and EndPic last. The shapes in
 * between set their colour through Colour, then write their points through Convert, which maps
 * canvas pixels to the PIC space and turns the y axis upwards.
 */
#include "graph/PicWriter.h"

#include <cmath>

namespace sheetrun::graph {

namespace {
constexpr uint8_t kHeader[17] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44,
                                 0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06};
constexpr double kArcStep = 0.01;
}  // namespace

// Both coordinates are cut to whole pixels before scaling. For (639, 349), x gives 3195, and y
// gives 2311 - trunc(2304.4) = 7.
PicPoint PicWriter::Convert(double x, double y) {
  const double px = std::trunc(x) * 5;
  const double py = kMaxY - std::trunc(std::trunc(y) * kMaxY / 350.0);
  // Written as a negated range test so that a NaN, which fails every comparison, also becomes (0,
  // 0) and never reaches the casts.
  if (!(px >= 0 && px <= kMaxX && py >= 0 && py <= kMaxY)) return {0, 0};
  return {static_cast<uint16_t>(px), static_cast<uint16_t>(py)};
}

uint8_t PicWriter::ColourCode(int colour) {
  switch (colour) {
    case 0:
      return 15;
    case 9:
      return 3;
    case 10:
      return 6;
    case 11:
      return 5;
    case 12:
      return 4;
    case 13:
      return 2;
    case 14:
      return 1;
    default:
      return 0;  // 1 to 8 and 15
  }
}

void PicWriter::BeginPic() {
  bytes_.assign(std::begin(kHeader), std::end(kHeader));
  last_colour_ = 0;
}

// Graph colours are compared, not PIC codes: going from 1 to 2 writes a second B0h although both
// have code 0.
void PicWriter::Colour(int colour) {
  if (colour == last_colour_) return;
  Byte(static_cast<uint8_t>(0xB0 + ColourCode(colour)));
  last_colour_ = colour;
}

void PicWriter::Point(uint8_t op, double x, double y) {
  const PicPoint p = Convert(x, y);
  Byte(op);
  Word(p.x);
  Word(p.y);
}

void PicWriter::Line(int x1, int y1, int x2, int y2, int colour) {
  Colour(colour);
  Move(x1, y1);
  LineTo(x2, y2);
}

void PicWriter::Box(int x1, int y1, int x2, int y2, int colour) {
  Colour(colour);
  Byte(0x30);
  Byte(0x03);
  // The corners go round the rectangle, not across it. They follow one opcode as bare words, so
  // Point, which puts an opcode before each point, can't be used.
  const double corners[4][2] = {{double(x1), double(y1)},
                                {double(x2), double(y1)},
                                {double(x2), double(y2)},
                                {double(x1), double(y2)}};
  for (const auto& c : corners) {
    const PicPoint p = Convert(c[0], c[1]);
    Word(p.x);
    Word(p.y);
  }
}

void PicWriter::Slice(int colour, double centre_x, double centre_y, double start_x, double start_y,
                      double start_angle, double end_angle, double radius_x, double radius_y,
                      double end_x, double end_y) {
  Colour(colour);
  Move(centre_x, centre_y);
  LineTo(start_x, start_y);
  // The angle is counted in steps from the start rather than summed, so it ends where it should.
  for (int k = 0;; ++k) {
    const double angle = start_angle + k * kArcStep;
    // The step limit ends the loop even for a NaN or infinite angle, where the first test might
    // never hold.
    if (angle > end_angle || k > 10000) break;
    LineTo(centre_x + radius_x * std::cos(angle), centre_y - radius_y * std::sin(angle));
  }
  // The last step usually falls short of the end angle: from 0 to 0.025 the steps stop at 0.02,
  // and this line closes the gap.
  LineTo(end_x, end_y);
  LineTo(centre_x, centre_y);
}

void PicWriter::Font(int number) {
  Byte(0xA7);
  Byte(static_cast<uint8_t>(number));
}

void PicWriter::CharSize(int width, int height) {
  Byte(0xAC);
  Word(static_cast<uint16_t>(width));
  Word(static_cast<uint16_t>(height));
}

void PicWriter::Text(double x, double y, int colour, int direction, int alignment,
                     std::string_view text) {
  Colour(colour);
  Move(x, y);
  Byte(0xA8);
  // Direction fills the high four bits, alignment the low four: direction 1 with alignment 0 gives
  // 10h.
  Byte(static_cast<uint8_t>(((direction & 15) << 4) | (alignment & 15)));
  // A zero byte ends the text in the file: none may stand inside it.
  for (char c : text) {
    if (c != '\0') Byte(static_cast<uint8_t>(c));
  }
  Byte(0x00);
}

void PicWriter::EndPic() {
  Byte(0x60);
}

}  // namespace sheetrun::graph
