// Any bytes as a named graph's record from a program file: the settings it decodes to are drawn on
// the screen's canvas and into a PIC file, whatever their types, ranges, limits and words say.
// Nothing is drawn past the canvas and no count runs away.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graph/DataSeries.h"
#include "graph/GraphCells.h"
#include "graph/GraphDrawer.h"
#include "graph/GraphPictures.h"
#include "graph/NamedGraphs.h"
#include "graph/PixelCanvas.h"

using namespace sheetrun;

namespace {

// Numbers in columns 2 and up, labels in column 1, ERR in row 7 of every column.
class PatternCells : public graph::GraphCells {
 public:
  graph::GraphCell Read(int column, int row) override {
    if (row % 7 == 0) return {graph::GraphCell::Kind::kErr, 0};
    if (column == 1) return {graph::GraphCell::Kind::kLabel, 0};
    return {graph::GraphCell::Kind::kNumber,
            static_cast<double>((column * 37 + row * 11) % 200 - 50)};
  }
  std::string ShownText(int column, int row) override {
    return column == 1 ? "L" + std::to_string(row) : std::to_string(row);
  }
  std::string FormatNumber(double value, const graph::ScaleFormat&) override {
    return std::to_string(value);
  }
  std::string Resolve(std::string_view text) override { return std::string(text); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view record(reinterpret_cast<const char*>(data), size);
  std::optional<graph::GraphSettings> settings = graph::NamedGraphs::Decode(record);
  if (!settings) return 0;
  (void)graph::NamedGraphs::NameOf(record);
  // Ranges of millions of cells draw, but slowly: the fuzzer keeps to graphs of some thousands.
  int64_t points = graph::DataSeries(settings->x).Count();
  for (const cells::CellRange& r : settings->data) points += graph::DataSeries(r).Count();
  for (const cells::CellRange& r : settings->labels) points += graph::DataSeries(r).Count();
  if (points > 20000) return 0;
  PatternCells cells;
  for (graph::ColourDepth depth :
       {graph::ColourDepth::kTwo, graph::ColourDepth::kFour, graph::ColourDepth::kSixteen}) {
    const int width = depth == graph::ColourDepth::kFour ? 320 : 640;
    const int height = depth == graph::ColourDepth::kSixteen ? 350 : 200;
    graph::GraphDrawer drawer(*settings, cells);
    if (!drawer.Prepare(width - 1, height - 1, depth)) continue;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    graph::PixelCanvas canvas(pixels, width, height, depth);
    drawer.Draw(canvas);
  }
  (void)graph::PicBytes(*settings, cells);
  return 0;
}
