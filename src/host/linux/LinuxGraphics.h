#pragma once
// The graphics adapter of a terminal: a framebuffer in every graph mode, shown as a picture with
// the best method the terminal has (kitty graphics, sixels, or Unicode blocks in colour), over the
// text screen, which comes back when the mode returns to text.
#include <vector>

#include "host/Graphics.h"
#include "host/linux/Terminal.h"
#include "host/linux/TerminalPicture.h"

namespace sheetrun::host {

class LinuxGraphics : public Graphics {
 public:
  // method: how pictures are shown; "auto" asks the terminal's description.
  LinuxGraphics(Terminal& terminal, const std::string& method = "auto")
      : terminal_(terminal), method_name_(method) {}
  // A graph still up at the end is taken off, so that the terminal is left with its text.
  ~LinuxGraphics() override;
  LinuxGraphics(const LinuxGraphics&) = delete;
  LinuxGraphics& operator=(const LinuxGraphics&) = delete;

  bool SetMode(GraphMode mode) override;
  GraphMode Mode() const override { return mode_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::span<uint8_t> Pixels() override { return pixels_; }
  void Present() override;

 private:
  PictureMethod Method();

  Terminal& terminal_;
  std::string method_name_;
  bool method_known_ = false;
  PictureMethod method_ = PictureMethod::kBlocks;
  GraphMode mode_ = GraphMode::kText;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace sheetrun::host
