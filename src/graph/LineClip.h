#pragma once
// A line cut to a rectangle (Cohen-Sutherland), so that data lines and symbols stay inside the
// plot.
namespace sheetrun::graph {

struct ClipRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// False when nothing of the line lies inside; otherwise the ends are moved onto the rectangle.
bool ClipLine(const ClipRect& r, double& x1, double& y1, double& x2, double& y2);

}  // namespace sheetrun::graph
