#pragma once
// Draws the current graph from the worksheet: reads the points of the ranges taking part, scales
// the axes, lays out titles, legend, labels and plot, and draws frame, ticks, grid, the data of
// the type and the data labels onto a canvas. Prepare does all the reading and sizing for a
// canvas of a given size before anything is drawn, so that a graph that cannot be drawn (no type,
// no point taking part, a layout that cannot be made) is refused before the screen changes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graph/AxisScale.h"
#include "graph/BarGeometry.h"
#include "graph/DataSeries.h"
#include "graph/GraphCanvas.h"
#include "graph/GraphCells.h"
#include "graph/GraphPalette.h"
#include "graph/GraphSettings.h"
#include "graph/LineClip.h"

namespace sheetrun::graph {

class GraphDrawer {
 public:
  GraphDrawer(const GraphSettings& settings, GraphCells& cells)
      : settings_(settings), cells_(cells) {}

  // False when there is nothing to draw on a canvas of this size and kind.
  bool Prepare(int last_x, int last_y, ColourDepth depth);
  // Draws what Prepare laid out (for the same size and kind).
  void Draw(GraphCanvas& canvas);

  // What Prepare found, for tests and the benchmark.
  int64_t PointCount() const { return points_; }
  const AxisScale& YScale() const { return y_scale_; }
  const AxisScale& XScale() const { return x_scale_; }
  ClipRect Plot() const { return {double(left_), double(top_), double(right_), double(bottom_)}; }

 private:
  struct LegendItem {
    int range = 0;
    std::string text;
    int line = 0;
    int x = 0;
  };

  GraphType Type() const { return settings_.type; }
  bool Colour() const { return settings_.Colour() && depth_ != ColourDepth::kTwo; }
  bool TakesPart(int range) const;
  void FindLimits(double& smallest, double& largest, double& x_smallest, double& x_largest);
  void LayOutLegend();
  int XLabelLines();
  double YOf(double value) const;
  double XOf(double value) const;
  // Line, Bar and Stacked-Bar: the x of point k.
  double PointX(int64_t k) const;

  void DrawTitles(GraphCanvas& canvas);
  void DrawLegend(GraphCanvas& canvas);
  void DrawYAxis(GraphCanvas& canvas);
  void DrawXAxis(GraphCanvas& canvas);
  void DrawLines(GraphCanvas& canvas);
  void DrawBars(GraphCanvas& canvas);
  void DrawPie(GraphCanvas& canvas);
  void DrawDataLabel(GraphCanvas& canvas, const std::string& text, Placement placement, double x,
                     double y);
  void DrawSymbol(GraphCanvas& canvas, int range, double x, double y, bool clip);
  void ClippedLine(GraphCanvas& canvas, double x1, double y1, double x2, double y2, int colour);
  BarShape BarOf(int range, int left, int right, int base, int end, bool on_zero) const;
  void PlacedText(GraphCanvas& canvas, std::string text, int x, int y);
  // A text laid across centred on x, cut to the canvas width.
  void CentredText(GraphCanvas& canvas, TextRole role, std::string text, int y);

  const GraphSettings& settings_;
  GraphCells& cells_;

  // What Prepare laid out.
  int last_x_ = 0, last_y_ = 0;
  ColourDepth depth_ = ColourDepth::kSixteen;
  std::optional<GraphPalette> palette_;
  int64_t points_ = 0;
  DataSeries x_series_;
  std::array<DataSeries, kDataRanges> series_;
  std::array<DataSeries, kDataRanges> label_series_;
  std::array<bool, kDataRanges> taking_part_{};
  int taking_part_count_ = 0;
  AxisScale y_scale_;
  AxisScale x_scale_;
  std::vector<LegendItem> legend_;
  int legend_lines_ = 0;
  int legend_top_ = 0;
  int title_row_ = 0;  // the row of the X-axis title (and the X indicator)
  bool title_row_used_ = false;
  int label_lines_ = 0;
  int left_ = 91, right_ = 0, top_ = 40, bottom_ = 0;
  std::optional<BarGeometry> bars_;
  bool pie_ = false;
};

}  // namespace sheetrun::graph
