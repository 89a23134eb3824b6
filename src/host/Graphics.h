#pragma once
// The graphics adapter: screen modes with a framebuffer of palette indexes.
#include <cstdint>
#include <span>

namespace sheetrun::host {

// Mode numbers of the graphics layer's mode switch.
enum class GraphMode : int {
  kText = 0,
  kHercules = 3,   // 720 x 348, 2 colours
  kCga = 6,        // 640 x 200, 2 colours
  kCgaColour = 4,  // 320 x 200, 4 colours
  kEga = 9,        // 640 x 350, 16 colours
  kVga = 12,       // 640 x 480, 16 colours
};

class Graphics {
 public:
  virtual ~Graphics() = default;
  // False when the adapter (the terminal) cannot show the mode; the mode is then unchanged.
  virtual bool SetMode(GraphMode mode) = 0;
  virtual GraphMode Mode() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Width() x Height() palette indexes, row-major.
  virtual std::span<uint8_t> Pixels() = 0;
  // Shows the framebuffer.
  virtual void Present() = 0;
};

}  // namespace sheetrun::host
