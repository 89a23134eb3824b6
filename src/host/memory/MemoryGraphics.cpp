/*
 * Switches graphics modes and sizes the framebuffer to match.
 */
#include "host/memory/MemoryGraphics.h"

namespace sheetrun::host {

MemoryGraphics::MemoryGraphics()
    : supported_{GraphMode::kText,      GraphMode::kHercules, GraphMode::kCga,
                 GraphMode::kCgaColour, GraphMode::kEga,      GraphMode::kVga} {}

// Text mode is accepted even if not listed as supported, and leaves no pixels. Both refusals come
// before any member changes, so a failed switch keeps the old mode and picture.
bool MemoryGraphics::SetMode(GraphMode mode) {
  if (mode != GraphMode::kText && !supported_.contains(mode)) return false;
  int width = 0, height = 0;
  ModeSize(mode, width, height);
  if (mode != GraphMode::kText && width == 0) return false;
  mode_ = mode;
  width_ = width;
  height_ = height;
  // A mode switch clears the screen, as the BIOS does.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return true;
}

}  // namespace sheetrun::host
