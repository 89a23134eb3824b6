#pragma once
// A graphics adapter that is only its framebuffer; a test chooses which modes it can show.
#include <set>
#include <vector>

#include "host/Graphics.h"

namespace sheetrun::host {

class MemoryGraphics : public Graphics {
 public:
  MemoryGraphics();

  bool SetMode(GraphMode mode) override;
  GraphMode Mode() const override { return mode_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::span<uint8_t> Pixels() override { return pixels_; }
  void Present() override {
    ++present_count_;
    TellPictureShown();
  }

  // The modes this adapter shows (all graph modes at first).
  void SetSupportedModes(std::set<GraphMode> modes) { supported_ = std::move(modes); }
  int PresentCount() const { return present_count_; }
  // Width and height of a mode; 0 x 0 for text.
  static void ModeSize(GraphMode mode, int& width, int& height) {
    GraphModeSize(mode, width, height);
  }

 private:
  std::set<GraphMode> supported_;
  GraphMode mode_ = GraphMode::kText;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  int present_count_ = 0;
};

}  // namespace sheetrun::host
