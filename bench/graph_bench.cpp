// Graphs: drawing a line graph of six ranges of 2,000 points each into the EGA framebuffer (the
// reading of every point, the scaling, lines and symbols), writing the same graph as PIC records,
// and the terminal encoding of one 640 x 350 frame as sixels and as block characters. The
// counter "bytes" is what one frame sends to the terminal.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include "graph/GraphCells.h"
#include "graph/GraphDrawer.h"
#include "graph/GraphEdits.h"
#include "graph/GraphPictures.h"
#include "graph/PixelCanvas.h"
#include "host/PngImage.h"
#include "host/linux/TerminalPicture.h"

namespace {

using namespace sheetrun;

constexpr int kPoints = 2000;
constexpr int kRanges = 6;

// Columns B to G of numbers, A of labels: a table the size of the graph.
class TableCells : public graph::GraphCells {
 public:
  TableCells() {
    values_.resize(static_cast<size_t>(kRanges) * kPoints);
    for (int r = 0; r < kRanges; ++r)
      for (int k = 0; k < kPoints; ++k)
        values_[static_cast<size_t>(r * kPoints + k)] =
            100 * (r + 1) + 50 * std::sin(k * 0.01 * (r + 1));
  }
  graph::GraphCell Read(int column, int row) override {
    if (column < 2 || column > 1 + kRanges || row < 1 || row > kPoints) return {};
    return {graph::GraphCell::Kind::kNumber,
            values_[static_cast<size_t>((column - 2) * kPoints + row - 1)]};
  }
  std::string ShownText(int column, int row) override {
    return column == 1 ? "P" + std::to_string(row) : std::string();
  }
  std::string FormatNumber(double value, const graph::ScaleFormat&) override {
    return std::to_string(static_cast<int>(value));
  }
  std::string Resolve(std::string_view text) override { return std::string(text); }

 private:
  std::vector<double> values_;
};

graph::GraphSettings LineGraph() {
  graph::GraphSettings s;
  s.type = graph::GraphType::kLine;
  s.x = {1, 1, 1, kPoints};
  for (int r = 0; r < kRanges; ++r) {
    s.data[static_cast<size_t>(r)] = {static_cast<int16_t>(2 + r), 1, static_cast<int16_t>(2 + r),
                                      kPoints};
    s.legends[static_cast<size_t>(r)] = "Range " + std::to_string(r + 1);
  }
  s.skip = 100;
  graph::SetColour(s, true);
  return s;
}

void BM_DrawLineGraph6x2000(benchmark::State& state) {
  TableCells cells;
  const graph::GraphSettings s = LineGraph();
  std::vector<uint8_t> pixels(640 * 350);
  for (auto _ : state) {
    graph::GraphDrawer drawer(s, cells);
    if (!drawer.Prepare(639, 349, graph::ColourDepth::kSixteen)) state.SkipWithError("refused");
    graph::PixelCanvas canvas(pixels, 640, 350, graph::ColourDepth::kSixteen);
    drawer.Draw(canvas);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kRanges * kPoints);
}
BENCHMARK(BM_DrawLineGraph6x2000)->Unit(benchmark::kMillisecond);

void BM_PicOfLineGraph6x2000(benchmark::State& state) {
  TableCells cells;
  const graph::GraphSettings s = LineGraph();
  size_t bytes = 0;
  for (auto _ : state) {
    std::optional<std::vector<uint8_t>> pic = graph::PicBytes(s, cells);
    bytes = pic ? pic->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PicOfLineGraph6x2000)->Unit(benchmark::kMillisecond);

// One EGA frame of the line graph as RGBA, the way the terminal's adapter hands it to chafa.
std::vector<uint8_t> Frame() {
  TableCells cells;
  const graph::GraphSettings s = LineGraph();
  std::vector<uint8_t> pixels(640 * 350);
  graph::GraphDrawer drawer(s, cells);
  drawer.Prepare(639, 349, graph::ColourDepth::kSixteen);
  graph::PixelCanvas canvas(pixels, 640, 350, graph::ColourDepth::kSixteen);
  drawer.Draw(canvas);
  const auto colours = host::ModeColours(host::GraphMode::kEga);
  std::vector<uint8_t> rgba(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgba[4 * i] = colours[pixels[i]].r;
    rgba[4 * i + 1] = colours[pixels[i]].g;
    rgba[4 * i + 2] = colours[pixels[i]].b;
    rgba[4 * i + 3] = 255;
  }
  return rgba;
}

void EncodeFrame(benchmark::State& state, host::PictureMethod method) {
  const std::vector<uint8_t> rgba = Frame();
  host::PictureArea area;
  area.columns = 80;
  area.rows = 25;
  area.cell_width = 8;
  area.cell_height = 16;
  area.colours = 256;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = host::EncodePicture(rgba, 640, 350, method, area);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_EncodeFrameSixel(benchmark::State& state) {
  EncodeFrame(state, host::PictureMethod::kSixel);
}
BENCHMARK(BM_EncodeFrameSixel)->Unit(benchmark::kMillisecond);

void BM_EncodeFrameBlocks(benchmark::State& state) {
  EncodeFrame(state, host::PictureMethod::kBlocks);
}
BENCHMARK(BM_EncodeFrameBlocks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
