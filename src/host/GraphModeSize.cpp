/*
 * Maps a graphics mode to its framebuffer's width and height through two output references.
 */
#include "host/Graphics.h"

namespace sheetrun::host {

void GraphModeSize(GraphMode mode, int& width, int& height) {
  switch (mode) {
    case GraphMode::kHercules:
      width = 720;
      height = 348;
      return;
    case GraphMode::kCga:
      width = 640;
      height = 200;
      return;
    case GraphMode::kCgaColour:
      width = 320;
      height = 200;
      return;
    case GraphMode::kEga:
      width = 640;
      height = 350;
      return;
    case GraphMode::kVga:
      width = 640;
      height = 480;
      return;
    case GraphMode::kText:
      break;
  }
  // kText and values outside the enum end here, so both outputs are written on every path.
  width = 0;
  height = 0;
}

}  // namespace sheetrun::host
