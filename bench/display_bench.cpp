// Speed of the worksheet display over the real cell store on an 80 x 50 screen full of formatted
// numbers: a pointer move in READY mode (within the window, and one that scrolls a row), a row,
// and a full redraw. The counter "cells_changed" is how many screen cells (character or
// attribute) a pointer move changes: what the terminal front end has to send.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchStore.h"
#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/EmulatedExpandedMemory.h"
#include "host/memory/MemoryHost.h"
#include "screen/StoreDisplayCells.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "screen/WorksheetDisplay.h"

namespace {

using namespace sheetrun;

using sheetrun::bench::QuietReporter;

constexpr int kColumns = 10;
constexpr int kRows = 200;

// A worksheet of numbers with thousands separators and two decimals, and a label column.
struct Sheet {
  Sheet() : store(host.Files(), host.Ems(), reporter, text) {
    store.StoreInit("");
    bench::FillNumberSheet(store, kColumns, kRows);
    // A colour table where the pointer and the frame differ from normal text, as on a colour
    // screen, so that the counts show every attribute a move changes.
    const uint8_t colours[] = {0x07, 0x0F, 0x70, 0x7F, 0x70, 0x07, 0x70, 0x70,
                               0x07, 0x0F, 0x0E, 0x4F, 0x70, 0x07, 0x0C, 0x0A,
                               0x0B, 0x74, 0x0E, 0x07, 0x0F, 0x70, 0x07, 0x07};
    for (int slot = 0; slot < 24; ++slot) video.colours.Set(slot, colours[slot]);
    video.last_screen_row = 49;
    display.RedrawScreen();
  }

  int ChangedCells(const std::vector<host::ScreenCell>& before) {
    int changed = 0;
    const auto now = host.Screen().Cells();
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] == now[i] ? 0 : 1;
    return changed;
  }

  host::MemoryHost host;
  cells::ValueStack stack;
  cells::TextBuilder text{stack};
  QuietReporter reporter;
  cells::CellStore store;
  cells::CellAddressReader addresses{store, text};
  screen::StoreDisplayCells source{store, addresses, text};
  screen::Video video{host.Screen(), host.Graph(), text};
  screen::VideoServices services{host.Time(), host.Break()};
  screen::DisplayInputWords inputs;
  screen::FormatSettings settings;
  screen::WorksheetDisplay display{video, text, services, source, inputs, settings};
};

void BM_PointerMove(benchmark::State& bench) {
  Sheet sheet;
  const auto before = std::vector<host::ScreenCell>(sheet.host.Screen().Cells().begin(),
                                                    sheet.host.Screen().Cells().end());
  sheet.display.MovePointerTo({2, 10});
  const int changed = sheet.ChangedCells(before);
  int16_t column = 2;
  for (auto _ : bench) {
    column = column == 2 ? 3 : 2;
    sheet.display.MovePointerTo({column, 10});
    benchmark::DoNotOptimize(sheet.host.Screen().Cells().data());
  }
  bench.counters["cells_changed"] = changed;
}
BENCHMARK(BM_PointerMove);

void BM_PointerMoveScrollingOneRow(benchmark::State& bench) {
  Sheet sheet;
  const int lines = sheet.display.windows.Current().ScrollLines();
  sheet.display.MovePointerTo({2, static_cast<int16_t>(lines)});
  const auto before = std::vector<host::ScreenCell>(sheet.host.Screen().Cells().begin(),
                                                    sheet.host.Screen().Cells().end());
  sheet.display.MovePointerTo({2, static_cast<int16_t>(lines + 1)});
  const int changed = sheet.ChangedCells(before);
  int16_t row = static_cast<int16_t>(lines + 1);
  for (auto _ : bench) {
    // Down past the bottom line, and back past the top once the sheet runs out.
    if (++row > kRows) {
      bench.PauseTiming();
      row = static_cast<int16_t>(lines + 1);
      sheet.display.MovePointerTo({2, 1});
      sheet.display.MovePointerTo({2, static_cast<int16_t>(lines)});
      bench.ResumeTiming();
    }
    sheet.display.MovePointerTo({2, row});
    benchmark::DoNotOptimize(sheet.host.Screen().Cells().data());
  }
  bench.counters["cells_changed"] = changed;
}
BENCHMARK(BM_PointerMoveScrollingOneRow);

void BM_DrawRow(benchmark::State& bench) {
  Sheet sheet;
  const screen::WorksheetWindow& window = sheet.display.windows.Current();
  for (auto _ : bench) {
    sheet.display.DrawRow(window, 20);
    benchmark::DoNotOptimize(sheet.host.Screen().Cells().data());
  }
}
BENCHMARK(BM_DrawRow);

void BM_FullRedraw80x50(benchmark::State& bench) {
  Sheet sheet;
  for (auto _ : bench) {
    sheet.display.RedrawScreen();
    benchmark::DoNotOptimize(sheet.host.Screen().Cells().data());
  }
}
BENCHMARK(BM_FullRedraw80x50);

}  // namespace

BENCHMARK_MAIN();
