#pragma once
// The graphics adapter: screen modes with a framebuffer of palette indexes.
#include <cstdint>
#include <functional>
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

  // Told of every picture shown, with its mode and pixels (headless runs write them as PNGs).
  using PictureSink =
      std::function<void(GraphMode mode, int width, int height, std::span<const uint8_t> pixels)>;
  void SetPictureSink(PictureSink sink) { sink_ = std::move(sink); }

 protected:
  void TellPictureShown() {
    if (sink_) sink_(Mode(), Width(), Height(), Pixels());
  }

 private:
  PictureSink sink_;
};

// The size of a mode's framebuffer; 0 x 0 for text.
void GraphModeSize(GraphMode mode, int& width, int& height);

}  // namespace sheetrun::host
