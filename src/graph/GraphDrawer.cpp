/*
 * Lays a graph out for one canvas size, then paints its titles, legend, frame, ticks and labels,
 * handing the data to a routine for its type. Prepare loads the series, decides which ranges take
 * part, finds the scales, and stacks legend, title row, labels and plot from the bottom up,
 * leaving the results in member fields. Draw and its helpers read those fields, so Prepare has to
 * return true first and settings must not change in between. YOf, XOf and PointX turn values and
 * point numbers into pixels, and both the sizing of labels and their drawing rest on them.
 */
#include "graph/GraphDrawer.h"

#include <algorithm>
#include <cmath>

namespace sheetrun::graph {

namespace {

constexpr int kPlotLeft = 91;
constexpr int kPlotTop = 40;
constexpr int kYLabelEnd = 88;  // the Y labels' last pixel column
constexpr int kChar = 8;
constexpr int kLegendKeyToText = 11;
constexpr int kLegendSeparation = 2 * kChar;
// Points further out than this are drawn where the clipping puts them, never walked pixel by pixel.
constexpr double kFar = 30000;

// NaN has to be caught first: std::clamp would hand it back unchanged, and callers round the
// result to an int.
double Clamp(double v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, -kFar, kFar);
}

// Works with fixed cells of 8 pixels for each char, so "12.5" is 32 pixels wide.
int TextWidth(const std::string& text) {
  return static_cast<int>(text.size()) * kChar;
}

}  // namespace

// Reads series_ and label_series_, which Prepare must have loaded. In a Line or XY graph a range
// of format 0 still takes part when it has data labels with a placement, so its points count for
// the scales.
bool GraphDrawer::TakesPart(int range) const {
  const DataSeries& s = series_[static_cast<size_t>(range)];
  if (!s.Set()) return false;
  if (Type() != GraphType::kLine && Type() != GraphType::kXY) return true;
  if (settings_.formats[static_cast<size_t>(range)] != 0) return true;
  return label_series_[static_cast<size_t>(range)].Set() &&
         settings_.placements[static_cast<size_t>(range)] != Placement::kNone;
}

// Goes over the ranges marked in taking_part_ and leaves a pair of limits at 0 when no cell counts
// for it.
void GraphDrawer::FindLimits(double& smallest, double& largest, double& x_smallest,
                             double& x_largest) {
  bool any = false, any_x = false;
  // The first value sets both limits. Starting from 0 instead would pull 0 into the range: 5 and 9
  // would give 0 to 9, not 5 to 9.
  auto note = [](double v, bool& seen, double& lo, double& hi) {
    if (!seen) {
      lo = hi = v;
      seen = true;
    } else {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };
  smallest = largest = x_smallest = x_largest = 0;
  if (Type() == GraphType::kStackedBar) {
    for (int64_t k = 0; k < points_; ++k) {
      double sum = 0;
      bool counted = false;
      for (int n = 0; n < kDataRanges; ++n) {
        if (!taking_part_[static_cast<size_t>(n)]) continue;
        const GraphCell c = series_[static_cast<size_t>(n)].Point(cells_, k);
        if (!c.Counts()) continue;
        sum += c.Value();
        counted = true;
        // Notes every partial sum, not just the total, because a stack with negative parts can
        // reach further on the way: 5, -3 and 4 give 5, 2 and 6, so the limits are 2 and 6.
        note(sum, any, smallest, largest);
      }
      (void)counted;
    }
    return;
  }
  for (int n = 0; n < kDataRanges; ++n) {
    if (!taking_part_[static_cast<size_t>(n)]) continue;
    for (int64_t k = 0; k < points_; ++k) {
      const GraphCell c = series_[static_cast<size_t>(n)].Point(cells_, k);
      if (c.Counts()) note(c.Value(), any, smallest, largest);
    }
  }
  // The x limits take in each x that counts, whether or not a data range has a value at that
  // point.
  if (Type() == GraphType::kXY) {
    for (int64_t k = 0; k < points_; ++k) {
      const GraphCell c = x_series_.Point(cells_, k);
      if (c.Counts()) note(c.Value(), any_x, x_smallest, x_largest);
    }
  }
}

bool GraphDrawer::Prepare(int last_x, int last_y, ColourDepth depth) {
  last_x_ = last_x;
  last_y_ = last_y;
  depth_ = depth;
  palette_.emplace(depth, Colour(), last_y);
  legend_.clear();
  bars_.reset();
  pie_ = Type() == GraphType::kPie;
  // The number is tested as well as the name, so a setting outside 0 to 5 is refused before any
  // layout.
  if (Type() == GraphType::kNone || static_cast<int>(Type()) > 5 || static_cast<int>(Type()) < 0) {
    return false;
  }
  x_series_ = DataSeries(settings_.x);
  taking_part_count_ = 0;
  int64_t largest_count = 0;
  // Both sets of series are loaded before the next loop, since TakesPart looks at them.
  for (int n = 0; n < kDataRanges; ++n) {
    series_[static_cast<size_t>(n)] = DataSeries(settings_.data[static_cast<size_t>(n)]);
    label_series_[static_cast<size_t>(n)] = DataSeries(settings_.labels[static_cast<size_t>(n)]);
  }
  for (int n = 0; n < kDataRanges; ++n) {
    // A pie shows the first range alone.
    const bool part = TakesPart(n) && (!pie_ || n == 0);
    taking_part_[static_cast<size_t>(n)] = part;
    if (!part) continue;
    ++taking_part_count_;
    largest_count = std::max(largest_count, series_[static_cast<size_t>(n)].Count());
  }
  // A set X range decides the number of points, even against longer data: 5 X cells and 8 data
  // cells give 5 points.
  points_ = x_series_.Set() ? x_series_.Count() : largest_count;
  if (taking_part_count_ == 0 || points_ <= 0) return false;
  // A pie has no axes or legend, so it stops here; the scales and the plot rectangle keep whatever
  // an earlier Prepare left.
  if (pie_) return last_x > 0 && last_y > 0;

  double smallest = 0, largest = 0, x_smallest = 0, x_largest = 0;
  FindLimits(smallest, largest, x_smallest, x_largest);
  y_scale_ = ComputeScale({settings_.YManual(), settings_.y_lower, settings_.y_upper, smallest,
                           largest, Type() == GraphType::kBar});
  if (!y_scale_.Drawable()) return false;
  if (Type() == GraphType::kXY) {
    x_scale_ = ComputeScale(
        {settings_.XManual(), settings_.x_lower, settings_.x_upper, x_smallest, x_largest, false});
    if (!x_scale_.Drawable()) return false;
  }

  // From the bottom up: the legend, the row of the X-axis title, the X labels, then the plot.
  left_ = kPlotLeft;
  right_ = last_x;
  LayOutLegend();
  // With last_y at 349 and two legend lines this is 350 - 16 = 334. Without a legend it is one row
  // past the canvas.
  legend_top_ = last_y + 1 - kChar * legend_lines_;
  const bool x_indicator = Type() == GraphType::kXY && settings_.x_indicator != 0 &&
                           (settings_.x_format[0] & kScaleFormatHidden) == 0 &&
                           !x_scale_.indicator.empty();
  title_row_used_ =
      !cells_.Resolve(settings_.titles[GraphSettings::kXTitle]).empty() || x_indicator;
  // An unused title row takes no height, so the labels move down to the legend.
  title_row_ = title_row_used_ ? legend_top_ - kChar : legend_top_;
  if (Type() == GraphType::kBar || Type() == GraphType::kStackedBar) {
    // Stacked ranges share one bar for each point, hence a count of 1. This must come before
    // XLabelLines, which measures spacing through PointX and so through bars_.
    bars_ = BarGeometry::Compute(points_, left_, right_,
                                 Type() == GraphType::kBar ? taking_part_count_ : 1);
    if (!bars_) return false;
  }
  label_lines_ = XLabelLines();
  // The extra 4 pixels hold the gap of 3 above the labels that DrawXAxis leaves. With title_row_
  // at 326 and one label line the bottom is 314, and the labels cover 317 to 324.
  bottom_ = title_row_ - kChar * label_lines_ - (label_lines_ > 0 ? 4 : 2);
  top_ = kPlotTop;
  if (bottom_ - top_ < 2 || right_ - left_ < 2) return false;
  // The Y axis holds a whole number of steps: the top comes down to the last whole one.
  const int64_t steps = y_scale_.StepCount();
  const int64_t height = bottom_ - kPlotTop;
  // With bottom_ at 314 the height is 274; 6 steps get 45 pixels each, 270 in all, and top_
  // becomes 44. With fewer pixels than steps the quotient is 0, and top_ stays where it was
  // instead of falling onto bottom_.
  if (height / steps >= 1) top_ = static_cast<int>(bottom_ - (height / steps) * steps);
  return true;
}

// Sets legend_lines_ to 0, 1 or 2. It needs legend_ empty and taking_part_ filled, and runs before
// the rows above the legend are placed.
void GraphDrawer::LayOutLegend() {
  legend_lines_ = 0;
  for (int n = 0; n < kDataRanges; ++n) {
    if (!taking_part_[static_cast<size_t>(n)]) continue;
    std::string text = cells_.Resolve(settings_.legends[static_cast<size_t>(n)]);
    if (text.empty()) continue;
    // The range number is kept with the text, because ranges without a legend are left out and the
    // position in legend_ no longer tells the range.
    legend_.push_back({n, std::move(text), 0, 0});
  }
  if (legend_.empty()) return;
  const int width = last_x_ + 1;
  auto item_width = [](const LegendItem& item) { return kLegendKeyToText + TextWidth(item.text); };
  // The first line takes as many items as fit; the rest go on a second line.
  int used = 0;
  size_t first_line = 0;
  for (; first_line < legend_.size(); ++first_line) {
    const int more = (first_line > 0 ? kLegendSeparation : 0) + item_width(legend_[first_line]);
    // The first item is accepted whatever its width, so the first line is never empty. The second
    // line takes all the rest without a width check.
    if (first_line > 0 && used + more > width) break;
    used += more;
  }
  legend_lines_ = first_line < legend_.size() ? 2 : 1;
  for (int line = 0; line < legend_lines_; ++line) {
    const size_t from = line == 0 ? 0 : first_line;
    const size_t to = line == 0 ? first_line : legend_.size();
    int total = 0;
    for (size_t i = from; i < to; ++i) {
      total += (i > from ? kLegendSeparation : 0) + item_width(legend_[i]);
    }
    // On a width of 640, "Sales" (51) and "Profit" (59) with the separation of 16 make 126, so
    // they start at 257 and 324. A line too wide to centre starts at 0.
    int x = std::max(0, (width - total) / 2);
    for (size_t i = from; i < to; ++i) {
      legend_[i].line = line;
      legend_[i].x = x;
      x += item_width(legend_[i]) + kLegendSeparation;
    }
  }
}

// Bar positions are counted in units of 1/precision pixel and divided once at the end, which keeps
// rounding from adding up over the points. The result is the middle of the point's group of bars.
// For a Line graph with a plot from 91 to 639 and 4 points, the slots are 137 wide and the first
// point is at 159.5.
double GraphDrawer::PointX(int64_t k) const {
  if (bars_) {
    const BarGeometry& g = *bars_;
    const int64_t advance =
        Type() == GraphType::kBar ? g.bars_per_group * g.bar + g.gap : g.bar + g.gap;
    const int64_t units = g.start + k * advance + (g.bars_per_group * g.bar) / 2;
    return static_cast<double>(units) / static_cast<double>(g.precision);
  }
  // Line: the points in the middles of equal slots across the plot.
  return left_ + (2.0 * static_cast<double>(k) + 1) * (right_ - left_) /
                     (2.0 * static_cast<double>(points_));
}

// Gives the rows to reserve under the plot: 0 without an X range, otherwise 1 or 2. It has to
// measure the same labels that DrawXAxis draws, with the same skip, or the reserved rows will not
// fit them.
int GraphDrawer::XLabelLines() {
  const int skip = std::clamp<int>(settings_.skip, kMinSkip, kMaxSkip);
  int widest = 0;
  double spacing = 0;
  if (Type() == GraphType::kXY) {
    const int64_t steps = x_scale_.StepCount();
    for (int64_t k = 0; k <= steps; ++k) {
      const std::string t =
          cells_.FormatNumber(x_scale_.Tick(k) / x_scale_.divisor, settings_.x_format);
      widest = std::max(widest, TextWidth(t));
    }
    spacing = static_cast<double>(right_ - left_) / static_cast<double>(steps);
  } else {
    if (!x_series_.Set()) return 0;
    for (int64_t k = 0; k < points_; k += skip) {
      widest = std::max(widest, TextWidth(x_series_.ShownText(cells_, k)));
    }
    // PointX is linear in k, so the distance holds even when skip reaches past the last point. A
    // single point has the whole plot width to itself.
    spacing = points_ > 1 ? std::fabs(PointX(skip) - PointX(0)) : right_ - left_;
  }
  if (widest == 0) return 1;
  // One character of space is wanted between labels. A widest label of 40 needs 48, so a spacing
  // of 45 gives two rows, where neighbours on the same row are 90 apart.
  return widest + kChar > spacing ? 2 : 1;
}

// Pixel rows grow downwards, so the value is taken off bottom_. On a scale of 0 to 60 between rows
// 314 and 44, the value 20 lies 90 pixels up, at 224.
double GraphDrawer::YOf(double value) const {
  const double span = y_scale_.upper - y_scale_.lower;
  return Clamp(bottom_ - (value - y_scale_.lower) * (bottom_ - top_) / span);
}

double GraphDrawer::XOf(double value) const {
  const double span = x_scale_.upper - x_scale_.lower;
  return Clamp(left_ + (value - x_scale_.lower) * (right_ - left_) / span);
}

void GraphDrawer::Draw(GraphCanvas& canvas) {
  canvas.Clear();
  DrawTitles(canvas);
  if (pie_) {
    DrawPie(canvas);
    return;
  }
  DrawLegend(canvas);
  DrawYAxis(canvas);
  const int frame = 15;
  canvas.Line(left_, top_, right_, top_, frame);
  canvas.Line(left_, bottom_, right_, bottom_, frame);
  canvas.Line(left_, top_, left_, bottom_, frame);
  canvas.Line(right_, top_, right_, bottom_, frame);
  DrawXAxis(canvas);
  // Prepare fills bars_ for Bar and Stacked-Bar and empties it for the others, so it tells the two
  // kinds of plot apart here.
  if (bars_) {
    DrawBars(canvas);
  } else {
    DrawLines(canvas);
  }
}

// Centres in whole character columns and keeps two columns free on the left where the text allows
// it. On 80 columns, 10 characters start at column 35, while 79 would overrun from column 2 and
// start at column 1.
void GraphDrawer::CentredText(GraphCanvas& canvas, TextRole role, std::string text, int y) {
  if (text.empty()) return;
  const int columns = (last_x_ + 1) / kChar;
  if (static_cast<int>(text.size()) > columns) text.resize(static_cast<size_t>(columns));
  const int start = std::max(2, (columns - static_cast<int>(text.size())) / 2);
  TextItem item;
  item.role = role;
  item.x = std::min(start, columns - static_cast<int>(text.size())) * kChar;
  item.x = std::max(0, item.x);
  item.y = y;
  item.text = std::move(text);
  canvas.Text(item);
}

void GraphDrawer::PlacedText(GraphCanvas& canvas, std::string text, int x, int y) {
  if (text.empty()) return;
  TextItem item;
  item.text = std::move(text);
  item.x = x;
  item.y = y;
  canvas.Text(item);
}

void GraphDrawer::DrawTitles(GraphCanvas& canvas) {
  CentredText(canvas, TextRole::kFirstTitle,
              cells_.Resolve(settings_.titles[GraphSettings::kFirstTitle]), 1 * kChar);
  CentredText(canvas, TextRole::kSecondTitle,
              cells_.Resolve(settings_.titles[GraphSettings::kSecondTitle]), 3 * kChar);
}

void GraphDrawer::DrawLegend(GraphCanvas& canvas) {
  const bool lines = Type() == GraphType::kLine || Type() == GraphType::kXY;
  for (const LegendItem& item : legend_) {
    const int y = legend_top_ + item.line * kChar;
    const bool symbol =
        lines && (settings_.formats[static_cast<size_t>(item.range)] & range_format::kSymbols);
    if (symbol) {
      // The legend lies below the plot, so its symbol is drawn without clipping.
      DrawSymbol(canvas, item.range, item.x + 3, y + 3, false);
    } else {
      canvas.Bar(BarOf(item.range, item.x, item.x + 7, y + 6, y, false));
    }
    PlacedText(canvas, item.text, item.x + kLegendKeyToText, y);
  }
}

void GraphDrawer::DrawYAxis(GraphCanvas& canvas) {
  const bool hidden = (settings_.y_format[0] & kScaleFormatHidden) != 0;
  const int middle = (top_ + bottom_) / 2;
  // Lays a text along the axis, one character for each 8 rows, cut to the plot's height. Its y is
  // half its length below the middle: between rows 44 and 314, up to 33 characters fit and 10
  // characters get y 219.
  auto vertical = [&](std::string text, int column) {
    if (text.empty()) return;
    const int room = std::max(0, bottom_ - top_ + 1) / kChar;
    if (static_cast<int>(text.size()) > room) text.resize(static_cast<size_t>(room));
    TextItem item;
    item.role = TextRole::kVertical;
    item.column = column;
    item.x = column * kChar;
    item.y = middle + TextWidth(text) / 2;
    item.text = std::move(text);
    canvas.Text(item);
  };
  if (settings_.y_indicator != 0 && !hidden) vertical(y_scale_.indicator, 2);
  vertical(cells_.Resolve(settings_.titles[GraphSettings::kYTitle]), 1);

  const int tick = palette_->TickLength();
  const int64_t steps = y_scale_.StepCount();
  for (int64_t k = 0; k <= steps; ++k) {
    const double value = y_scale_.Tick(k);
    const int y = static_cast<int>(std::lround(YOf(value)));
    if (!hidden) {
      // The divisor changes the printed number but not the position: with a divisor of 1000, the
      // tick for 20000 reads 20 and stays at 20000's row.
      const std::string label = cells_.FormatNumber(value / y_scale_.divisor, settings_.y_format);
      // Aligned right, so that a label of 4 characters starts at 57 and ends at kYLabelEnd. The 4
      // rows upwards centre it on its tick.
      PlacedText(canvas, label, kYLabelEnd + 1 - TextWidth(label), y - 4);
    }
    if (settings_.Grid() & grid_colour::kHorizontal) {
      canvas.Line(left_, y, right_, y, 15);
    } else {
      canvas.Line(left_, y, left_ + tick, y, 15);
    }
  }
  // The zero line is needed just when 0 is strictly inside the scale; at either limit it would
  // fall on the frame.
  if (y_scale_.lower < 0 && y_scale_.upper > 0) {
    const int y = static_cast<int>(std::lround(YOf(0)));
    canvas.Line(left_, y, right_, y, 15);
  }
}

void GraphDrawer::DrawXAxis(GraphCanvas& canvas) {
  const int tick = palette_->TickLength();
  const bool grid = (settings_.Grid() & grid_colour::kVertical) != 0;
  auto mark = [&](int x) {
    if (grid) {
      canvas.Line(x, top_, x, bottom_, 15);
    } else {
      canvas.Line(x, bottom_, x, bottom_ - tick, 15);
    }
  };
  const int label_top = bottom_ + 3;
  int shown = 0;
  auto label = [&](const std::string& text, int x) {
    // The row alternates by labels drawn, not by point number, so a skip of 2 still uses both
    // rows.
    const int line = label_lines_ == 2 ? shown % 2 : 0;
    ++shown;
    PlacedText(canvas, text, x - TextWidth(text) / 2, label_top + line * kChar);
  };
  if (Type() == GraphType::kXY) {
    const bool hidden = (settings_.x_format[0] & kScaleFormatHidden) != 0;
    const int64_t steps = x_scale_.StepCount();
    for (int64_t k = 0; k <= steps; ++k) {
      const double value = x_scale_.Tick(k);
      const int x = static_cast<int>(std::lround(XOf(value)));
      if (!hidden) label(cells_.FormatNumber(value / x_scale_.divisor, settings_.x_format), x);
      mark(x);
    }
    // The same condition made Prepare keep title_row_ for the indicator; the two must be changed
    // together.
    if (settings_.x_indicator != 0 && !hidden && !x_scale_.indicator.empty()) {
      PlacedText(canvas, x_scale_.indicator, last_x_ + 1 - TextWidth(x_scale_.indicator),
                 title_row_);
    }
  } else if (x_series_.Set()) {
    const int skip = std::clamp<int>(settings_.skip, kMinSkip, kMaxSkip);
    for (int64_t k = 0; k < points_; k += skip) {
      const int x = static_cast<int>(std::lround(PointX(k)));
      label(x_series_.ShownText(cells_, k), x);
      mark(x);
    }
  }
  // The row may be in use for the indicator alone. The title is then empty and CentredText draws
  // nothing.
  if (title_row_used_) {
    CentredText(canvas, TextRole::kPlaced, cells_.Resolve(settings_.titles[GraphSettings::kXTitle]),
                title_row_);
  }
}

}  // namespace sheetrun::graph
