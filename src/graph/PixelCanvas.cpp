/*
 * Draws lines, bars, pie slices and texts into a caller's buffer of palette indexes, one byte a
 * pixel, row after row from the top. Device narrows a graph colour to the screen's depth, and the
 * shapes then set their pixels through Plot, directly or by way of DeviceLine. Plot drops whatever
 * lies outside the picture, so shapes may hang over its edges. Later drawing overwrites earlier,
 * which is why outlines follow their fillings.
 */
#include "graph/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "graph/Font8x8.h"

namespace sheetrun::graph {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kArcStep = 0.01;  // radians between the corners of an arc
}  // namespace

uint8_t PixelCanvas::Device(int colour) const {
  // Only the low four bits count, so 16 is drawn as 0.
  colour &= 15;
  switch (depth_) {
    case ColourDepth::kTwo:
      return colour == 0 ? 0 : 1;
    case ColourDepth::kFour:
      return static_cast<uint8_t>(colour > 3 ? 3 : colour);
    case ColourDepth::kSixteen:
      break;
  }
  return static_cast<uint8_t>(colour);
}

uint8_t PixelCanvas::At(int x, int y) const {
  // A point outside reads as 0, the same as a pixel of colour 0.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void PixelCanvas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
}

void PixelCanvas::DeviceLine(int x1, int y1, int x2, int y2, uint8_t device) {
  // Bresenham: every pixel of the line once, ends included.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  // dy is kept negative, so one error term serves both axes and a step may move along x, y or
  // both. From (0, 0) to (3, 1) the error starts at 2 and the pixels are (0, 0), (1, 0), (2, 1)
  // and (3, 1).
  int error = dx + dy;
  for (;;) {
    Plot(x1, y1, device);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void PixelCanvas::Line(int x1, int y1, int x2, int y2, int colour) {
  // Far outside points (a huge value the clipping let through) would cost a long walk.
  auto sane = [](int v) { return v > -100000 && v < 100000; };
  // One wild coordinate drops the whole line; it is not shortened to the limit.
  if (!sane(x1) || !sane(y1) || !sane(x2) || !sane(y2)) return;
  DeviceLine(x1, y1, x2, y2, Device(colour));
}

void PixelCanvas::Bar(const BarShape& bar) {
  // The corners may come in either order, so a bar can grow up or down from its base.
  const int left = std::min(bar.left, bar.right), right = std::max(bar.left, bar.right);
  const int top = std::min(bar.top, bar.bottom), bottom = std::max(bar.top, bar.bottom);
  // Without an outline the bar is a single upright line at its left edge, whatever its width.
  if (!bar.outline || right == left) {
    DeviceLine(left, top, left, bottom, Device(bar.colour));
    return;
  }
  const uint8_t inside = Device(bar.colour);
  // The loops leave out the four sides, which are drawn below in their own colours.
  for (int y = top + 1; y < bottom; ++y) {
    for (int x = left + 1; x < right; ++x) {
      bool set = bar.solid;
      if (!set) {
        // A spacing below 1 would divide by zero.
        const int s = std::max(1, bar.hatch.spacing);
        // Pixels with equal x - y lie on a falling line, those with equal x + y on a rising one.
        // With spacing 4, (5, 1) and (6, 2) both give 4 and are set as falling hatching.
        set = (bar.hatch.falling && ((x - y) % s + s) % s == 0) ||
              (bar.hatch.rising && (x + y) % s == 0);
      }
      if (set) Plot(x, y, inside);
    }
  }
  const uint8_t edge = Device(bar.edge_colour);
  const uint8_t zero = Device(15);
  // The side marked by zero_side, -1 for the top and 1 for the bottom, takes colour 15. The
  // upright sides come last, so the corners keep the edge colour.
  DeviceLine(left, top, right, top, bar.zero_side == -1 ? zero : edge);
  DeviceLine(left, bottom, right, bottom, bar.zero_side == 1 ? zero : edge);
  DeviceLine(left, top, left, bottom, edge);
  DeviceLine(right, top, right, bottom, edge);
}

// Patterns are tied to picture coordinates, not to the slice, so equal patterns line up across
// neighbouring slices.
bool PixelCanvas::PatternSets(int pattern, int x, int y) {
  switch (pattern) {
    case 1:
      return true;
    case 2:
      return y % 3 == 0;
    case 3:
      return x % 3 == 0;
    case 4:
      return ((x - y) % 4 + 4) % 4 == 0;
    case 5:
      return (x + y) % 4 == 0;
    case 6:
      return x % 4 == 0 || y % 4 == 0;
    case 7:
      return x % 3 == 0 && y % 3 == 0;
    default:
      return false;
  }
}

void PixelCanvas::Slice(const SliceShape& s) {
  // The negated tests also refuse NaN. The radii are divisors below, so they must be above zero.
  if (!(s.radius_x > 0) || !(s.radius_y > 0) || !(s.end_angle > s.start_angle)) return;
  const double span = s.end_angle - s.start_angle;
  // Pattern 8 leaves the inside untouched, 0 fills it with the slice's own colour, and the others
  // are drawn in colour 15.
  if (s.fill_pattern != 8) {
    const int x0 = static_cast<int>(std::floor(s.centre_x - s.radius_x));
    const int x1 = static_cast<int>(std::ceil(s.centre_x + s.radius_x));
    const int y0 = static_cast<int>(std::floor(s.centre_y - s.radius_y));
    const int y1 = static_cast<int>(std::ceil(s.centre_y + s.radius_y));
    const uint8_t solid = Device(s.fill_pattern == 0 ? s.fill_colour : 15);
    for (int y = std::max(0, y0); y <= std::min(LastY(), y1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(LastX(), x1); ++x) {
        // Dividing by the radii turns the ellipse into a unit circle, with v pointing up. The
        // angle found from u and v is thus the same one the outline feeds to cos and sin, and
        // filling and outline agree.
        const double u = (x - s.centre_x) / s.radius_x;
        const double v = (s.centre_y - y) / s.radius_y;
        if (u * u + v * v > 1) continue;
        double angle = std::atan2(v, u) - s.start_angle;
        // The angle is measured from the start and brought into one turn, so slices across angle 0
        // work: with a start of 6.0, a pixel at 0.1 gives -5.9, then about 0.38.
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0) angle += kTwoPi;
        if (angle > span) continue;
        if (s.fill_pattern == 0 || PatternSets(s.fill_pattern, x, y)) Plot(x, y, solid);
      }
    }
  }
  auto point = [&s](double angle, int& x, int& y) {
    x = static_cast<int>(std::lround(s.centre_x + s.radius_x * std::cos(angle)));
    y = static_cast<int>(std::lround(s.centre_y - s.radius_y * std::sin(angle)));
  };
  const uint8_t outline = Device(s.outline_colour);
  const int cx = static_cast<int>(std::lround(s.centre_x));
  const int cy = static_cast<int>(std::lround(s.centre_y));
  int px = 0, py = 0;
  point(s.start_angle, px, py);
  DeviceLine(cx, cy, px, py, outline);
  for (double a = s.start_angle + kArcStep; a < s.end_angle; a += kArcStep) {
    int qx = 0, qy = 0;
    point(a, qx, qy);
    // Each piece starts at the rounded end of the last, so the arc has no gaps.
    DeviceLine(px, py, qx, qy, outline);
    px = qx;
    py = qy;
  }
  int ex = 0, ey = 0;
  // The loop stops before the end angle, so the true end point is joined separately.
  point(s.end_angle, ex, ey);
  DeviceLine(px, py, ex, ey, outline);
  DeviceLine(ex, ey, cx, cy, outline);
}

void PixelCanvas::Text(const TextItem& t) {
  const Font8x8& font = Font8x8::Get();
  const uint8_t device = Device(t.colour);
  for (size_t i = 0; i < t.text.size(); ++i) {
    const auto c = static_cast<uint8_t>(t.text[i]);
    const int offset = static_cast<int>(i) * Font8x8::kSize;
    for (int gy = 0; gy < Font8x8::kSize; ++gy) {
      for (int gx = 0; gx < Font8x8::kSize; ++gx) {
        // Only set glyph pixels are drawn; what lies behind the text stays visible.
        if (!font.Pixel(c, gx, gy)) continue;
        if (t.role == TextRole::kVertical) {
          // Upwards: the character's top faces left, its first column lies at the bottom.
          Plot(t.x + gy, t.y - offset - gx, device);
        } else {
          Plot(t.x + offset + gx, t.y + gy, device);
        }
      }
    }
  }
}

}  // namespace sheetrun::graph
