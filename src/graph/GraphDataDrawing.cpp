// The data of each graph type: lines and symbols (Line, XY), bars (Bar, Stacked-Bar), slices (Pie)
// and the data labels beside them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graph/GraphDrawer.h"

namespace sheetrun::graph {

namespace {

constexpr int kChar = 8;
constexpr double kPi = std::numbers::pi;

int TextWidth(const std::string& text) {
  return static_cast<int>(text.size()) * kChar;
}

// The hatching of the bars of A to F in black and white.
Hatch HatchOf(int range) {
  // The braces fill falling, rising and spacing. The last three ranges repeat the patterns of the
  // first three at double spacing, so the six stay distinct.
  switch (range) {
    case 0:
      return {true, true, 5};
    case 1:
      return {true, false, 5};
    case 2:
      return {false, true, 5};
    case 3:
      return {true, true, 10};
    case 4:
      return {true, false, 10};
    default:
      return {false, true, 10};
  }
}

}  // namespace

// The clip runs on the doubles and rounding comes last, so rounding an end far outside the plot
// cannot tilt the visible part.
void GraphDrawer::ClippedLine(GraphCanvas& canvas, double x1, double y1, double x2, double y2,
                              int colour) {
  if (!ClipLine(Plot(), x1, y1, x2, y2)) return;
  canvas.Line(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
              static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)), colour);
}

// Draws the range's symbol in a box of 7 by 7 pixels centred on x, y. Unclipped coordinates are
// truncated, which leaves whole-number positions unchanged.
void GraphDrawer::DrawSymbol(GraphCanvas& canvas, int range, double x, double y, bool clip) {
  const int colour = palette_->RangeColour(range);
  const double l = x - 3, r = x + 3, t = y - 3, b = y + 3;
  auto line = [&](double x1, double y1, double x2, double y2) {
    if (clip) {
      ClippedLine(canvas, x1, y1, x2, y2, colour);
    } else {
      canvas.Line(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                  static_cast<int>(y2), colour);
    }
  };
  switch (range) {
    case 0:  // a square
      line(l, t, r, t);
      line(r, t, r, b);
      line(r, b, l, b);
      line(l, b, l, t);
      break;
    case 1:  // a plus sign
      line(l, y, r, y);
      line(x, t, x, b);
      break;
    case 2:  // a diamond
      line(x, t, l, y);
      line(l, y, x, b);
      line(x, b, r, y);
      line(r, y, x, t);
      break;
    case 3:  // a triangle pointing up
      line(l, b, r, b);
      line(x, t, l, b);
      line(x, t, r, b);
      break;
    case 4:  // an X
      line(l, t, r, b);
      line(l, b, r, t);
      break;
    default:  // a triangle pointing down
      line(l, t, r, t);
      line(x, b, l, t);
      line(x, b, r, t);
      break;
  }
}

// Places the text around or on the point and drops it whole when its box would leave the plot.
// Side labels clear the symbol: 3 characters (w = 24) to the left of x = 100 cover 70 to 93, while
// the symbol begins at 97.
void GraphDrawer::DrawDataLabel(GraphCanvas& canvas, const std::string& text, Placement placement,
                                double x, double y) {
  if (text.empty() || placement == Placement::kNone) return;
  const int w = TextWidth(text);
  const int shift = last_y_ + 1 <= 200 ? 12 : 16;  // a line and a half
  double x0 = x - w / 2.0;
  double y0 = y - 4;
  switch (placement) {
    case Placement::kRight:
      x0 = x + 6;
      break;
    case Placement::kLeft:
      x0 = x - 6 - w;
      break;
    case Placement::kAbove:
      y0 -= shift;
      break;
    case Placement::kBelow:
      y0 += shift;
      break;
    default:
      break;
  }
  const int ix = static_cast<int>(std::lround(x0));
  const int iy = static_cast<int>(std::lround(y0));
  if (ix < left_ || ix + w - 1 > right_ || iy < top_ || iy + kChar - 1 > bottom_) return;
  PlacedText(canvas, text, ix, iy);
}

// Joins each point to the one before it, kept in px and py. A missing or ERR cell is plotted as 0
// through Value, so the line runs to 0 there, but HasValue denies it a label.
void GraphDrawer::DrawLines(GraphCanvas& canvas) {
  const bool xy = Type() == GraphType::kXY;
  for (int n = 0; n < kDataRanges; ++n) {
    if (!taking_part_[static_cast<size_t>(n)]) continue;
    const DataSeries& series = series_[static_cast<size_t>(n)];
    const DataSeries& labels = label_series_[static_cast<size_t>(n)];
    const int16_t format = settings_.formats[static_cast<size_t>(n)];
    const Placement placement = settings_.placements[static_cast<size_t>(n)];
    const bool with_labels = labels.Set() && placement != Placement::kNone;
    const int colour = palette_->RangeColour(n);
    double px = 0, py = 0;
    for (int64_t k = 0; k < points_; ++k) {
      const GraphCell cell = series.Point(cells_, k);
      const double x = xy ? XOf(x_series_.Point(cells_, k).Value()) : PointX(k);
      const double y = YOf(cell.Value());
      if ((format & range_format::kLines) && k > 0) ClippedLine(canvas, px, py, x, y, colour);
      if (format & range_format::kSymbols) DrawSymbol(canvas, n, x, y, true);
      if (with_labels && cell.HasValue()) {
        DrawDataLabel(canvas, labels.ShownText(cells_, k), placement, x, y);
      }
      px = x;
      py = y;
    }
  }
}

BarShape GraphDrawer::BarOf(int range, int left, int right, int base, int end, bool on_zero) const {
  BarShape bar;
  bar.left = std::min(left, right);
  bar.right = std::max(left, right);
  bar.top = std::min(base, end);
  bar.bottom = std::max(base, end);
  bar.colour = palette_->RangeColour(range);
  bar.solid = Colour();
  bar.hatch = HatchOf(range);
  bar.outline = bar.right > bar.left;
  const int64_t p = bars_ ? bars_->precision : 1;
  const int64_t b = bars_ ? bars_->bar : 4 * p;
  // Sides in colour 15 need a bar at least 4 pixels wide and 3 rows tall; a smaller one would be
  // mostly edge and hide its range's colour.
  bar.edge_colour = 4 * p <= b && bar.bottom - bar.top >= 2 ? 15 : bar.colour;
  // Rows grow downwards, so end <= base means that the bar rises and its bottom side is the one on
  // the 0 line.
  if (on_zero) bar.zero_side = end <= base ? 1 : -1;
  return bar;
}

// Needs bars_ filled, as it is dereferenced, and a scale with upper above lower, as span is a
// divisor. x advances in sub-pixel units and becomes pixels only per bar, so rounding does not add
// up across the graph.
void GraphDrawer::DrawBars(GraphCanvas& canvas) {
  const BarGeometry& g = *bars_;
  const bool stacked = Type() == GraphType::kStackedBar;
  const double span = y_scale_.upper - y_scale_.lower;
  const double height = bottom_ - top_;
  // The 0 line, where the bars stand; it may lie outside the plot (a stack whose sums are all
  // far from 0): the bars are then cut at the plot's edge, never moved onto it.
  const double zero = YOf(0);
  const int lowest = Colour() ? bottom_ - 1 : bottom_;
  auto inside = [&](double y) {
    return static_cast<int>(std::clamp(y, double(top_), double(lowest)));
  };
  int64_t x = g.start;
  for (int64_t k = 0; k < points_; ++k) {
    double base = zero;
    bool on_zero = zero >= top_ && zero <= lowest;
    for (int n = 0; n < kDataRanges; ++n) {
      if (!taking_part_[static_cast<size_t>(n)]) continue;
      const GraphCell cell = series_[static_cast<size_t>(n)].Point(cells_, k);
      const double value = cell.Value();
      // With height 150, span 100 and base 170, a value of 40 is 60 rows high and ends at 110.
      const double exact_end = std::trunc(base - value * height / span);
      const int end = inside(exact_end);
      const int left = static_cast<int>(g.Pixel(x));
      // The bar stops one pixel before the next one starts: with precision 2, x = 41 and bar 7 it
      // covers 20 to 23 and the next begins at 24. The max keeps it at least one pixel wide.
      const int right = std::max(left, static_cast<int>(g.Pixel(x + g.bar)) - 1);
      canvas.Bar(BarOf(n, left, right, inside(base), end, on_zero));
      const DataSeries& labels = label_series_[static_cast<size_t>(n)];
      const Placement placement = settings_.placements[static_cast<size_t>(n)];
      if (labels.Set() && placement != Placement::kNone && cell.HasValue()) {
        const std::string text = labels.ShownText(cells_, k);
        const int w = TextWidth(text);
        const int centre = (left + right + 1) / 2;
        // The label's 8 rows keep a small space from the bar's end: for end 110 they cover 98 to
        // 105 or, for a negative value, 114 to 121.
        const int y0 = value >= 0 ? end - kChar - 4 : end + kChar - 4;
        const int x0 = centre - w / 2;
        if (!text.empty() && x0 >= left_ && x0 + w - 1 <= right_ && y0 >= top_ &&
            y0 + kChar - 1 <= bottom_) {
          PlacedText(canvas, text, x0, y0);
        }
      }
      if (stacked) {
        // The next bar stands on the unclamped end, so a stack that leaves the plot keeps its true
        // height if a later value brings it back. Only the first bar can lie on the 0 line.
        base = exact_end;
        on_zero = false;
      } else {
        x += g.bar;
      }
    }
    x += stacked ? g.bar + g.gap : g.gap;
  }
}

// Sums the values first, then draws the slices starting at the top (pi / 2), with angle carrying
// the end of one to the next. Values of 0 or less get neither slice nor label.
void GraphDrawer::DrawPie(GraphCanvas& canvas) {
  const DataSeries& values = series_[0];
  const DataSeries& shading = series_[1];
  const bool four = depth_ == ColourDepth::kFour;
  double sum = 0;
  for (int64_t k = 0; k < points_; ++k) {
    // Negative slices count as nothing: they would turn the pie backwards.
    sum += std::max(0.0, values.Point(cells_, k).Value());
  }
  if (!(sum > 0) || !std::isfinite(sum)) return;
  const double cx = last_x_ / 2;
  const double cy = last_y_ / 2;
  const double rx = four ? 60 : 120;
  // Squeezes the vertical radius so that the pie looks round on a 4:3 screen: on 640 x 200, 120 *
  // 200 / 640 * 4 / 3 = 50.
  const double ry = rx * (last_y_ + 1) / (last_x_ + 1) * 4.0 / 3.0;
  const double explode = four ? 10 : 20;
  double angle = kPi / 2;
  for (int64_t k = 0; k < points_; ++k) {
    const double value = std::max(0.0, values.Point(cells_, k).Value());
    const double share = 100 * value / sum;
    const double span = 2 * kPi * share / 100;
    if (!(span > 0)) continue;
    const double middle = angle + span / 2;
    int code = 8;
    bool exploded = false;
    if (shading.Set()) {
      double v = shading.Point(cells_, k).Value();
      // 103 means an exploded slice with code 3, while a plain 100 leaves 0 and so keeps code 8,
      // not filled.
      if (v >= 100) {
        exploded = true;
        v = std::fmod(v, 100.0);
      }
      if (v >= 1 && v < 8) code = static_cast<int>(v);
    }
    SliceShape s;
    s.centre_x = cx + (exploded ? explode * std::cos(middle) : 0);
    s.centre_y = cy - (exploded ? explode * std::sin(middle) : 0);
    s.radius_x = rx;
    s.radius_y = ry;
    s.start_angle = angle;
    s.end_angle = angle + span;
    s.range_colour = palette_->RangeColour(0);
    s.outline_colour = 15;
    if (Colour()) {
      s.fill_pattern = 0;
      s.fill_colour = code == 1 ? 15 : code <= 7 ? palette_->RangeColour(code - 2) : 0;
    } else {
      s.fill_pattern = code;
      s.fill_colour = 15;
    }
    canvas.Slice(s);

    std::string text = x_series_.Set() ? x_series_.ShownText(cells_, k) : std::string();
    if (!text.empty()) text += ' ';
    text += "(" + cells_.FormatNumber(share, settings_.y_format) + "%)";
    const double ax = s.centre_x + (rx + 8) * std::cos(middle);
    const double ay = s.centre_y - (ry + 8) * std::sin(middle);
    // On the left half the text ends at ax, otherwise it starts there. The small margin keeps a
    // cosine that is 0 but for rounding, as straight up or down, from counting as left.
    int x0 = static_cast<int>(std::lround(std::cos(middle) < -1e-9 ? ax - TextWidth(text) : ax));
    // std::clamp needs an upper bound not below the lower, hence the inner max; a text wider than
    // the canvas starts at 0.
    x0 = std::clamp(x0, 0, std::max(0, last_x_ + 1 - TextWidth(text)));
    const int y0 = std::clamp(static_cast<int>(std::lround(ay - 4)), 0, last_y_ - 7);
    PlacedText(canvas, text, x0, y0);
    angle += span;
  }
}

}  // namespace sheetrun::graph
