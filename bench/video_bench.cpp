// Speed of the writes a full redraw makes: every screen row built as a temporary string and put,
// then the attribute fills of a cell pointer.
#include <benchmark/benchmark.h>

#include <span>

#include "cells/TextBuilder.h"
#include "host/Graphics.h"
#include "host/TextScreen.h"
#include "screen/Video.h"

namespace {

using namespace sheetrun;

class BenchScreen : public host::TextScreen {
 public:
  int MaxRows() const override { return 50; }
  void Present() override {}
};

// Reports text mode, a refused mode change and zero-sized pixels together, so what Video can ask
// of it agrees that there is no picture to draw.
class NoGraphics : public host::Graphics {
 public:
  bool SetMode(host::GraphMode) override { return false; }
  host::GraphMode Mode() const override { return host::GraphMode::kText; }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  std::span<uint8_t> Pixels() override { return {}; }
  void Present() override {}
};

void BM_RedrawRows(benchmark::State& bench) {
  BenchScreen screen;
  NoGraphics graphics;
  cells::ValueStack stack;
  cells::TextBuilder text(stack);
  screen::Video video(screen, graphics, text);
  for (auto _ : bench) {
    // The text reaches PutText through the TextBuilder that Video shares, not as an argument. It
    // is 26 fixed characters plus 4 or 5 digits (1000 to 25000) before SetLength makes it 80.
    for (int row = 1; row <= 25; ++row) {
      text.PushEmptyText();
      text.AppendCString("  123.45  Some label text ");
      text.AppendLong(row * 1000);
      text.SetLength(80);
      video.state.row = static_cast<int16_t>(row);
      video.state.column = 1;
      video.PutText();
      // Set only after PutText, because both calls read their position from the same state.
      video.state.run_length = 9;
      video.state.column = 10;
      video.FillAttribute();
    }
    // Keeps the compiler from dropping writes that nothing else reads.
    benchmark::DoNotOptimize(screen.Cells().data());
  }
}
BENCHMARK(BM_RedrawRows);

}  // namespace

BENCHMARK_MAIN();
