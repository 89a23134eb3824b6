#pragma once
// The graphics adapter until graphs can be shown in the terminal: text mode only, so every graph
// mode is refused and the program says that the display cannot show it.
#include "host/Graphics.h"

namespace sheetrun::host {

class LinuxGraphics : public Graphics {
 public:
  bool SetMode(GraphMode mode) override { return mode == GraphMode::kText; }
  GraphMode Mode() const override { return GraphMode::kText; }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  std::span<uint8_t> Pixels() override { return {}; }
  void Present() override {}
};

}  // namespace sheetrun::host
