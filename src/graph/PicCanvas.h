#pragma once
// A graph drawn into a PIC file: always 640 x 350, each drawing element turned into its records.
// Lines stay lines, bars become filled areas in the range's colour (no hatching), pie slices
// outlines in range A's colour, and texts PIC texts: the titles in their two fonts and sizes, the
// upward texts at their fixed places, every other text centred where the layout put it.
#include "graph/GraphCanvas.h"
#include "graph/PicWriter.h"

namespace sheetrun::graph {

class PicCanvas : public GraphCanvas {
 public:
  explicit PicCanvas(PicWriter& writer) : writer_(writer) {}

  int LastX() const override { return PicWriter::kLastX; }
  int LastY() const override { return PicWriter::kLastY; }
  void Clear() override {}
  void Line(int x1, int y1, int x2, int y2, int colour) override {
    writer_.Line(x1, y1, x2, y2, colour);
  }
  void Bar(const BarShape& bar) override;
  void Slice(const SliceShape& slice) override;
  void Text(const TextItem& text) override;

 private:
  PicWriter& writer_;
  bool later_size_set_ = false;
};

}  // namespace sheetrun::graph
