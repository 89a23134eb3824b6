/*
 * Picks a graphics mode from the adapter flags, lays the graph out for that mode's size, then
 * switches the screen and draws into the framebuffer. The graph_shown flag and the adapter's mode
 * together record that a graph is up, and Remove puts both back.
 */
#include "graph/GraphScreen.h"

#include "graph/GraphDrawer.h"
#include "graph/PixelCanvas.h"

namespace sheetrun::graph {

// The order of the tests settles overlapping flags: monochrome wins over everything, and VGA over
// EGA.
std::optional<GraphModeChoice> GraphModeFor(const screen::DisplayFlags& flags, bool colour) {
  if (flags.mono_display != 0) {
    if (flags.hercules_display == 0) return std::nullopt;
    return GraphModeChoice{host::GraphMode::kHercules, ColourDepth::kTwo};
  }
  if (flags.vga_display != 0) return GraphModeChoice{host::GraphMode::kVga, ColourDepth::kSixteen};
  if (flags.ega_display != 0) return GraphModeChoice{host::GraphMode::kEga, ColourDepth::kSixteen};
  if (colour) return GraphModeChoice{host::GraphMode::kCgaColour, ColourDepth::kFour};
  return GraphModeChoice{host::GraphMode::kCga, ColourDepth::kTwo};
}

bool GraphScreen::Show(const GraphSettings& settings, GraphCells& cells) {
  const std::optional<GraphModeChoice> choice =
      GraphModeFor(video_.display_flags, settings.Colour());
  if (!choice) return false;
  int width = 0, height = 0;
  host::GraphModeSize(choice->mode, width, height);
  GraphDrawer drawer(settings, cells);
  // Everything is read and laid out before the screen changes.
  if (!drawer.Prepare(width - 1, height - 1, choice->depth)) return false;
  if (!graphics_.SetMode(choice->mode)) return false;
  // Layout and canvas use the size worked out before the switch, so a framebuffer of other
  // dimensions, or with too few bytes, would be drawn outside its bounds.
  if (graphics_.Width() != width || graphics_.Height() != height ||
      graphics_.Pixels().size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    graphics_.SetMode(host::GraphMode::kText);
    return false;
  }
  PixelCanvas canvas(graphics_.Pixels(), width, height, choice->depth);
  drawer.Draw(canvas);
  video_.graph_shown = 1;
  graphics_.Present();
  return true;
}

void GraphScreen::Remove() {
  // Either sign of a graph, the flag or the mode, is enough to restore text.
  if (video_.graph_shown == 0 && graphics_.Mode() == host::GraphMode::kText) return;
  graphics_.SetMode(host::GraphMode::kText);
  video_.graph_shown = 0;
}

}  // namespace sheetrun::graph
