/*
 * Classifies each end of a line by the edges it lies beyond, then pulls outside ends onto those
 * edges until the line is accepted or rejected.
 */
#include "graph/LineClip.h"

#include <cmath>

namespace sheetrun::graph {

namespace {

constexpr int kLeft = 1, kRight = 2, kTop = 4, kBottom = 8;

int Outcode(const ClipRect& r, double x, double y) {
  int code = 0;
  if (x < r.left) code |= kLeft;
  if (x > r.right) code |= kRight;
  if (y < r.top) code |= kTop;
  if (y > r.bottom) code |= kBottom;
  return code;
}

}  // namespace

bool ClipLine(const ClipRect& r, double& x1, double& y1, double& x2, double& y2) {
  // NaN fails every comparison in Outcode and would pass as inside.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return false;
  int c1 = Outcode(r, x1, y1);
  int c2 = Outcode(r, x2, y2);
  // Each pass moves one end onto an edge; four edges bound the passes.
  for (int pass = 0; pass < 8; ++pass) {
    if ((c1 | c2) == 0) return true;
    // Both ends lie beyond the same edge. Past this test, the ends differ in the coordinate
    // divided by below, so the divisor is not zero.
    if ((c1 & c2) != 0) return false;
    const int out = c1 != 0 ? c1 : c2;
    double x = 0, y = 0;
    if (out & kBottom) {
      // In a 0 to 10 square, (0,0)-(20,20) has its second end moved to (10,10), which also clears
      // the right edge.
      x = x1 + (x2 - x1) * (r.bottom - y1) / (y2 - y1);
      y = r.bottom;
    } else if (out & kTop) {
      x = x1 + (x2 - x1) * (r.top - y1) / (y2 - y1);
      y = r.top;
    } else if (out & kRight) {
      y = y1 + (y2 - y1) * (r.right - x1) / (x2 - x1);
      x = r.right;
    } else {
      y = y1 + (y2 - y1) * (r.left - x1) / (x2 - x1);
      x = r.left;
    }
    if (out == c1) {
      x1 = x;
      y1 = y;
      c1 = Outcode(r, x1, y1);
    } else {
      x2 = x;
      y2 = y;
      c2 = Outcode(r, x2, y2);
    }
  }
  return (c1 | c2) == 0;
}

}  // namespace sheetrun::graph
