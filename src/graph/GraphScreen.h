#pragma once
// The graph on the screen: the graphics mode the display allows (Hercules on a monochrome adapter
// that has it, VGA, EGA, the four-colour CGA screen for a graph in colour, else the two-colour
// one), the drawing into the adapter's framebuffer, and the way back to the text screen. While
// the graph is up the worksheet's drawing is suppressed (GraphShown).
#include <optional>

#include "graph/GraphCanvas.h"
#include "graph/GraphCells.h"
#include "graph/GraphSettings.h"
#include "host/Graphics.h"
#include "screen/Video.h"

namespace sheetrun::graph {

struct GraphModeChoice {
  host::GraphMode mode = host::GraphMode::kText;
  ColourDepth depth = ColourDepth::kTwo;
};

// Nothing for a monochrome adapter without graphics.
std::optional<GraphModeChoice> GraphModeFor(const screen::DisplayFlags& flags, bool colour);

class GraphScreen {
 public:
  GraphScreen(host::Graphics& graphics, screen::Video& video)
      : graphics_(graphics), video_(video) {}

  // Draws the graph on the screen and shows it: false, with the screen as it was, when the
  // display has no graphics or the graph has nothing to draw.
  bool Show(const GraphSettings& settings, GraphCells& cells);
  // The text screen again (the caller redraws the worksheet).
  void Remove();
  bool Shown() const { return video_.graph_shown != 0; }

 private:
  host::Graphics& graphics_;
  screen::Video& video_;
};

}  // namespace sheetrun::graph
