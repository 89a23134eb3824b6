/*
 * Builds a small colour table once from the depth, the colour switch and the screen height; the
 * lookups afterwards just index it.
 */
#include "graph/GraphPalette.h"

namespace sheetrun::graph {

int GraphPalette::DrawingColour(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kTwo:
      return 1;
    case ColourDepth::kFour:
      return 3;
    case ColourDepth::kSixteen:
      break;
  }
  return 15;
}

GraphPalette::GraphPalette(ColourDepth depth, bool colour, int last_y) {
  const int drawing = DrawingColour(depth);
  for (int n = 0; n < 15; ++n) entries_[static_cast<size_t>(n)] = drawing;
  if (colour && depth == ColourDepth::kSixteen) {
    // Here range A, reading entry 14, draws in 15, and the X range in 9.
    for (int n = 8; n <= 14; ++n) entries_[static_cast<size_t>(n)] = n + 1;
  } else if (colour && depth == ColourDepth::kFour) {
    // Seven entries share three colours: X and A get 3, B, C and E get 2, D and F get 1.
    constexpr int kFour[7] = {3, 2, 1, 2, 1, 2, 3};
    for (int n = 8; n <= 14; ++n) entries_[static_cast<size_t>(n)] = kFour[n - 8];
  }
  entries_[15] = last_y + 1 <= 200 ? 3 : 6;
}

int GraphPalette::RangeColour(int range) const {
  constexpr int kEntryOfRange[6] = {14, 13, 9, 12, 11, 10};
  return entries_[static_cast<size_t>(kEntryOfRange[range % 6])];
}

}  // namespace sheetrun::graph
