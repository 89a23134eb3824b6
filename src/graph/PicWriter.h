#pragma once
// The records of a PIC file: a vector description of a graph (moves, lines, filled areas, texts and
// colours) in a space of 0..3200 across and 0..2311 upwards, every word high byte first. The
// records are collected in memory and written to the file in one go, so a failing disk is met once
// and not at every byte.
#include <cstdint>
#include <string_view>
#include <vector>

namespace sheetrun::graph {

struct PicPoint {
  uint16_t x = 0;
  uint16_t y = 0;
  friend bool operator==(const PicPoint&, const PicPoint&) = default;
};

class PicWriter {
 public:
  static constexpr int kLastX = 639;
  static constexpr int kLastY = 349;
  static constexpr uint16_t kMaxX = 3200;
  static constexpr uint16_t kMaxY = 2311;

  // A canvas point in the PIC space: X = 5x, Y = 2311 - trunc(y x 2311 / 350); a point outside
  // the space on any side becomes (0, 0).
  static PicPoint Convert(double x, double y);
  // The PIC colour code of a graph colour.
  static uint8_t ColourCode(int colour);

  void BeginPic();
  // Writes the colour record only when the colour differs from the last one written.
  void Colour(int colour);
  void Move(double x, double y) { Point(0xA0, x, y); }
  void LineTo(double x, double y) { Point(0xA2, x, y); }
  void Line(int x1, int y1, int x2, int y2, int colour);
  void Box(int x1, int y1, int x2, int y2, int colour);
  // An outline from the centre to the start point, along the ellipse in steps of 0.01 radian while
  // the angle does not pass the end angle, to the end point and back to the centre.
  void Slice(int colour, double centre_x, double centre_y, double start_x, double start_y,
             double start_angle, double end_angle, double radius_x, double radius_y, double end_x,
             double end_y);
  void Font(int number);
  void CharSize(int width, int height);
  // direction 0 across, 1 upwards; alignment as the PIC reader takes it.
  void Text(double x, double y, int colour, int direction, int alignment, std::string_view text);
  void EndPic();

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void Byte(uint8_t b) { bytes_.push_back(b); }
  void Word(uint16_t w) {
    Byte(static_cast<uint8_t>(w >> 8));
    Byte(static_cast<uint8_t>(w));
  }
  void Point(uint8_t op, double x, double y);

  std::vector<uint8_t> bytes_;
  int last_colour_ = 0;
};

}  // namespace sheetrun::graph
