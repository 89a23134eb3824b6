/*
 * Turns each graph shape into PicWriter records, which pile up in the writer in drawing order.
 * Font and size records are written apart from the texts, so the order of the Text calls matters:
 * both titles have to come before the other texts, which set their size once.
 */
#include "graph/PicCanvas.h"

#include <cmath>

namespace sheetrun::graph {

namespace {
constexpr int kVerticalY = 175;  // the middle of the canvas height
}

void PicCanvas::Bar(const BarShape& bar) {
  writer_.Box(bar.left, bar.top, bar.right, bar.bottom, bar.colour);
}

void PicCanvas::Slice(const SliceShape& s) {
  const double sx = s.centre_x + s.radius_x * std::cos(s.start_angle);
  const double sy = s.centre_y - s.radius_y * std::sin(s.start_angle);
  const double ex = s.centre_x + s.radius_x * std::cos(s.end_angle);
  const double ey = s.centre_y - s.radius_y * std::sin(s.end_angle);
  writer_.Slice(s.range_colour, s.centre_x, s.centre_y, sx, sy, s.start_angle, s.end_angle,
                s.radius_x, s.radius_y, ex, ey);
}

void PicCanvas::Text(const TextItem& t) {
  switch (t.role) {
    case TextRole::kFirstTitle:
      writer_.Font(0);
      writer_.CharSize(130, 120);
      writer_.Text(320, 8, 15, 0, 0, t.text);
      return;
    case TextRole::kSecondTitle:
      writer_.Font(1);
      writer_.CharSize(70, 60);
      writer_.Text(320, 24, 15, 0, 0, t.text);
      return;
    case TextRole::kVertical:
    case TextRole::kPlaced:
      break;
  }
  // The flag is not cleared again, not even by Clear, so a canvas serves one picture.
  if (!later_size_set_) {
    writer_.CharSize(70, 60);
    later_size_set_ = true;
  }
  if (t.role == TextRole::kVertical) {
    writer_.Text(t.column <= 1 ? 8 : 20, kVerticalY, 15, 1, 0, t.text);
  } else {
    // The layout gives the left top corner but the record takes the centre: x = 100 with an extent
    // of 40 is written as 120.
    writer_.Text(t.x + t.Extent() / 2, t.y + 4, t.colour, 0, 5, t.text);
  }
}

}  // namespace sheetrun::graph
