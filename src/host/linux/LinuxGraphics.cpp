/*
 * Holds a graph as one palette index per pixel and shows it as a terminal picture on demand.
 * SetMode sizes and clears the buffer, the caller draws into it, and Present expands it to RGBA,
 * encodes it and writes it out. Both share the Terminal's picture-shown flag: Present sets it, and
 * a return to text uses it to tell whether there is a picture to take off.
 */
#include "host/linux/LinuxGraphics.h"

#include <array>
#include <cstdlib>
#include <string>

#include "host/PngImage.h"

namespace sheetrun::host {

LinuxGraphics::~LinuxGraphics() {
  if (terminal_.Started() && terminal_.PictureShown()) SetMode(GraphMode::kText);
}

PictureMethod LinuxGraphics::Method() {
  if (!method_known_) {
    method_ = PictureMethodNamed(method_name_);
    method_known_ = true;
  }
  return method_;
}

bool LinuxGraphics::SetMode(GraphMode mode) {
  if (mode == GraphMode::kText) {
    if (terminal_.PictureShown()) {
      terminal_.WriteRaw(RemovePicture(Method()), false);
      terminal_.SetPictureShown(false);
      // The terminal holds a picture, not the text screen: it is all drawn again.
      terminal_.Invalidate();
    }
  }
  int width = 0, height = 0;
  GraphModeSize(mode, width, height);
  mode_ = mode;
  width_ = width;
  height_ = height;
  // Cleared on each call, even when the mode stays the same.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return true;
}

void LinuxGraphics::Present() {
  if (mode_ == GraphMode::kText) return;
  TellPictureShown();
  const std::array<Rgb, 16> colours = ModeColours(mode_);
  std::vector<uint8_t> rgba(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    // The mask keeps the index inside the 16 colours: a pixel of 17 shows as colour 1.
    const Rgb c = colours[pixels_[i] & 15];
    rgba[4 * i] = c.r;
    rgba[4 * i + 1] = c.g;
    rgba[4 * i + 2] = c.b;
    rgba[4 * i + 3] = 255;
  }
  terminal_.Start();
  PictureArea area;
  area.columns = terminal_.Columns();
  area.rows = terminal_.Lines();
  terminal_.CellPixels(area.cell_width, area.cell_height);
  area.colours = terminal_.Colours() >= 256 ? 256 : 16;
  if (const char* truecolour = std::getenv("COLORTERM");
      truecolour != nullptr &&
      (std::string(truecolour) == "truecolor" || std::string(truecolour) == "24bit")) {
    area.colours = 1 << 24;
  }
  const std::string picture = EncodePicture(rgba, width_, height_, Method(), area);
  // Whatever picture was up goes first (a graph drawn over a graph).
  terminal_.WriteRaw(RemovePicture(Method()) + picture, true);
  terminal_.SetPictureShown(true);
}

}  // namespace sheetrun::host
