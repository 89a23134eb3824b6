#pragma once
// A graph drawn into a framebuffer of palette indexes (the screen's, or a picture for a PNG):
// lines, bars with their sides and hatching, filled pie slices with their shading patterns, and
// texts in the program's 8 x 8 characters, across or upwards. Graph colours 0..15 are narrowed to
// what the screen has: on a two-colour screen every colour but 0 is the drawing colour 1, on the
// four-colour screen the colours above 3 are 3.
#include <cstdint>
#include <span>

#include "graph/GraphCanvas.h"

namespace sheetrun::graph {

class PixelCanvas : public GraphCanvas {
 public:
  PixelCanvas(std::span<uint8_t> pixels, int width, int height, ColourDepth depth)
      : pixels_(pixels), width_(width), height_(height), depth_(depth) {}

  int LastX() const override { return width_ - 1; }
  int LastY() const override { return height_ - 1; }
  ColourDepth Depth() const override { return depth_; }
  void Clear() override;
  void Line(int x1, int y1, int x2, int y2, int colour) override;
  void Bar(const BarShape& bar) override;
  void Slice(const SliceShape& slice) override;
  void Text(const TextItem& text) override;

  // The palette index a graph colour takes on this screen.
  uint8_t Device(int colour) const;
  uint8_t At(int x, int y) const;
  // Whether pattern n (1..7) of the pie slices sets the pixel; 8 and others set none.
  static bool PatternSets(int pattern, int x, int y);

 private:
  void Plot(int x, int y, uint8_t device) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = device;
  }
  void DeviceLine(int x1, int y1, int x2, int y2, uint8_t device);

  std::span<uint8_t> pixels_;
  int width_;
  int height_;
  ColourDepth depth_;
};

}  // namespace sheetrun::graph
