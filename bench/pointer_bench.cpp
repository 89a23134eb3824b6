// Speed of the pointer's searches over a large worksheet: End and Down across empty rows, Tab
// round a worksheet without tab stops, and the drill-down search round the whole worksheet when
// nothing is marked (message 229). A held key depends on these staying well under a key's time.
#include <benchmark/benchmark.h>

#include "BenchStore.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "entry/EntryCells.h"
#include "entry/GridSearch.h"
#include "host/EmulatedExpandedMemory.h"
#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryFileSystem.h"
#include "screen/MovePointer.h"
#include "screen/MovePointerCells.h"

namespace sheetrun {
namespace {

using sheetrun::bench::QuietReporter;

// Members are constructed in the order they are declared, whatever the initialiser list says. The
// store takes the files, expanded memory, reporter and builder, and the builder takes the stack,
// so the store has to stay last.
struct Sheet {
  Sheet() : ems(0), store(files, ems, reporter, builder) {
    store.StoreInit("");
    // 100 columns of 1000 numbers each, every other row.
    for (int c = 1; c <= 100; ++c) {
      // One cell a call: r runs 1, 3, 5 up to 1999, which gives 1000 rows a column and 100,000
      // cells in all. Columns past 100 stay empty.
      for (int r = 1; r <= 2000; r += 2) store.FillRange(0, c, c, r, r);
    }
  }
  host::MemoryClock clock;
  host::MemoryFileSystem files{clock};
  host::EmulatedExpandedMemory ems;
  QuietReporter reporter;
  cells::ValueStack stack;
  cells::TextBuilder builder{stack};
  cells::CellStore store;
};

// Built on the first call and then shared by the benchmarks here, which fetch it before their
// timed loops, so filling it is not measured. A benchmark that changed cells would change what the
// later ones search.
Sheet& TheSheet() {
  static Sheet sheet;
  return sheet;
}

// Plays both the screen and the keyboard for the mover, which is why it is passed twice. The empty
// bodies keep drawing and beeping out of the times.
struct Quiet : screen::PointerScreen, screen::PointerKeys {
  void ErrorBeep() override {}
  void DrawStatusLine() override {}
  void PointerMoved(bool) override {}
  bool ScrollLock() const override { return false; }
  screen::KeyCode PeekTypedKey() override { return 0; }
  void DropTypedKey() override {}
  bool MacroRunning() const override { return false; }
};

void BM_EndDownToTheLastRow(benchmark::State& state) {
  Sheet& sheet = TheSheet();
  screen::WindowSet windows;
  screen::WorksheetColumns columns;
  screen::StorePointerCells cells(sheet.store);
  Quiet quiet;
  screen::MovePointer mover(windows, columns, cells, quiet, quiet);
  for (auto _ : state) {
    // Set anew each pass, since the move before left the pointer at the bottom.
    windows.pointer = {150, 1};  // an empty column: straight to the last row
    mover.Move(screen::key::kEnd);
    mover.Move(screen::key::kDown);
    benchmark::DoNotOptimize(windows.pointer);
  }
}
BENCHMARK(BM_EndDownToTheLastRow)->Unit(benchmark::kMillisecond);

void BM_TabWithoutTabStops(benchmark::State& state) {
  Sheet& sheet = TheSheet();
  screen::WindowSet windows;
  screen::WorksheetColumns columns;
  screen::StorePointerCells cells(sheet.store);
  Quiet quiet;
  screen::MovePointer mover(windows, columns, cells, quiet, quiet);
  for (auto _ : state) {
    // The flag and the pointer are both put back, so that a pass cannot inherit the outcome of the
    // Tab before it.
    mover.no_tab_stops = false;
    windows.pointer = {1, 1};
    mover.Move(screen::key::kTab);
    benchmark::DoNotOptimize(windows.pointer);
  }
}
BENCHMARK(BM_TabWithoutTabStops)->Unit(benchmark::kMillisecond);

void BM_DrillDownSearchWithNothingMarked(benchmark::State& state) {
  Sheet& sheet = TheSheet();
  entry::EntryCells cells(sheet.store, sheet.builder);
  struct Probe : entry::GridProbe {
    entry::EntryCells& cells;
    explicit Probe(entry::EntryCells& c) : cells(c) {}
    bool Accepts(int c, int r) override {
      // The flag is tested first, so the second Inspect runs just for a cell that carries it.
      return (cells.Inspect(c, r).flags & entry::kDrillDownFlag) != 0 && cells.Inspect(c, r).exists;
    }
    bool SkipsColumn(int) override { return false; }
    int LastStoredRow(int c) override { return cells.LastStoredRow(c); }
  } probe(cells);
  const entry::GridArea sheet_area{1, 1, 256, 32000};
  // The argument picks the direction: 1 steps by (1, 0), across the columns, and 0 steps by (0,
  // 1), down the rows.
  const int dc = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(entry::GridSearch(sheet_area, {5, 5}, dc, dc == 0 ? 1 : 0, probe));
  }
}
BENCHMARK(BM_DrillDownSearchWithNothingMarked)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sheetrun

BENCHMARK_MAIN();
