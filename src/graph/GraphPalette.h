#pragma once
// The colours one drawing uses: 15 entries of graph colour numbers, of which A to F take 14, 13,
// 9, 12, 11 and 10 and the X range 8, and in entry 15 the tick length.
#include <array>

#include "graph/GraphCanvas.h"

namespace sheetrun::graph {

class GraphPalette {
 public:
  // The drawing colour of a screen: what black and white draws everything in.
  static int DrawingColour(ColourDepth depth);

  GraphPalette(ColourDepth depth, bool colour, int last_y);

  int RangeColour(int range) const;  // 0..5 for A..F
  int XColour() const { return entries_[8]; }
  int TickLength() const { return entries_[15]; }
  int Entry(int n) const { return entries_[static_cast<size_t>(n)]; }

 private:
  std::array<int, 16> entries_{};
};

}  // namespace sheetrun::graph
