// Speed of the cell store: lookups over a large sheet (all in conventional memory, and with a
// conventional budget so small that the disk file holds most pages), fills, row shifts, walks,
// and the resident bytes per stored number.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "BenchStore.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/EmulatedExpandedMemory.h"
#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryFileSystem.h"

namespace sheetrun::cells {
namespace {

using sheetrun::bench::QuietReporter;

constexpr int kColumns = 256;
constexpr int kRowsPerColumn = 3907;  // 1,000,192 cells
constexpr int kRowStep = 2;           // even rows only: odd rows are misses

// A cell store with all it is built on. Members are constructed in declaration order, so the
// store, which takes the others in its constructor, has to stay last.
struct Sheet {
  explicit Sheet(VmBudget budget, int ems_pages = 0)
      : ems(ems_pages), store(files, ems, reporter, builder, budget) {
    store.StoreInit("");
  }

  // Loads the cells column by column, as the program file's loader writes records.
  void Load(int columns, int rows) {
    ColumnIndex& index = store.Index();
    int32_t at = 0;
    store.EnsureCellPages(PositionOf(columns * rows).page);
    for (int column = 1; column <= columns; ++column) {
      // A column starts at the position its first record will take: with 3907 rows, column 1 at 0,
      // column 2 at 3907, column 3 at 7814.
      index.SetLinear(column, at);
      for (int i = 1; i <= rows; ++i) {
        CellRecord r;
        r.row = static_cast<int16_t>(i * kRowStep);
        r.SetNumber(column * 100000.0 + i);
        store.WriteRecordAt(PositionOf(at++), r);
      }
    }
    // The entries after the last loaded column all hold the end position, which closes that column
    // and leaves the later ones empty.
    for (int k = columns + 1; k < kColumnIndexEntries; ++k) index.SetLinear(k, at);
  }

  host::MemoryClock clock;
  host::MemoryFileSystem files{clock};
  host::EmulatedExpandedMemory ems;
  QuietReporter reporter;
  ValueStack stack;
  TextBuilder builder{stack};
  CellStore store;
};

Sheet& BigSheet() {
  // Built on first use and kept for the whole run, so the million cells are loaded once however
  // many benchmarks ask for them. The sheet is shared: a benchmark that changes it must put it
  // back.
  static Sheet* sheet = [] {
    auto* s = new Sheet(VmBudget{});
    s->Load(kColumns, kRowsPerColumn);
    return s;
  }();
  return *sheet;
}

// 64 conventional pages for 733 cell pages, no expanded memory: most lookups go to the disk file.
Sheet& DiskSheet() {
  static Sheet* sheet = [] {
    auto* s = new Sheet(VmBudget{64 * 16, 0});
    s->Load(kColumns, kRowsPerColumn);
    return s;
  }();
  return *sheet;
}

std::vector<std::pair<int, int>> RandomCells(int n, bool hits, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::pair<int, int>> cells(n);
  for (auto& [column, row] : cells) {
    column = 1 + static_cast<int>(rng() % kColumns);
    // If the fifth stored row is drawn, a hit asks for row 10 and a miss for row 9, which lies
    // between the stored rows 8 and 10.
    row = (1 + static_cast<int>(rng() % kRowsPerColumn)) * kRowStep - (hits ? 0 : 1);
  }
  return cells;
}

void Lookups(benchmark::State& state, Sheet& sheet, bool hits) {
  // The cells are drawn before the timing starts. Their number, 65,536, is a power of two, so the
  // mask below wraps the index without a division.
  const auto cells = RandomCells(1 << 16, hits, 7);
  size_t i = 0;
  int64_t found = 0;
  for (auto _ : state) {
    const auto& [column, row] = cells[i++ & (cells.size() - 1)];
    found += sheet.store.FindCell(column, row);
  }
  benchmark::DoNotOptimize(found);
  // Either every lookup hits or every one misses; with any other total the time would be that of a
  // mixture.
  if (found != (hits ? static_cast<int64_t>(state.iterations()) : 0)) state.SkipWithError("lookup");
  state.SetItemsProcessed(state.iterations());
}

void BM_FindCellRandomHit(benchmark::State& state) {
  Lookups(state, BigSheet(), true);
}
void BM_FindCellRandomMiss(benchmark::State& state) {
  Lookups(state, BigSheet(), false);
}
void BM_FindCellRandomHitDiskTier(benchmark::State& state) {
  Lookups(state, DiskSheet(), true);
}

void SequentialLookups(benchmark::State& state, Sheet& sheet) {
  int column = 1;
  int row = kRowStep;
  int64_t found = 0;
  for (auto _ : state) {
    found += sheet.store.FindCell(column, row);
    row += kRowStep;
    if (row > kRowsPerColumn * kRowStep) {
      // Past row 7814 the lookups go on at the top of the next column, and after column 256 at
      // column 1 again.
      row = kRowStep;
      column = column % kColumns + 1;
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
}
void BM_FindCellSequential(benchmark::State& state) {
  SequentialLookups(state, BigSheet());
}
void BM_FindCellSequentialDiskTier(benchmark::State& state) {
  SequentialLookups(state, DiskSheet());
}

// The result is the counter, not the time: the loop only repeats the query. The store object's own
// size is added before dividing by the 1,000,192 cells.
void BM_ResidentBytesPerNumberCell(benchmark::State& state) {
  Sheet& sheet = BigSheet();
  for (auto _ : state) benchmark::DoNotOptimize(sheet.store.Memory().ResidentBytes());
  const double bytes =
      static_cast<double>(sheet.store.Memory().ResidentBytes() + sizeof(CellStore));
  state.counters["bytes_per_cell"] = bytes / (kColumns * kRowsPerColumn);
}

// 100,000 new cells (five columns of 20,000 rows; a column holds at most 32767): into an empty
// store, and into the middle of the big sheet, where the later half of the sequence moves.
void BM_FillRange100k(benchmark::State& state) {
  const bool in_sheet = state.range(0) != 0;
  Sheet& sheet = BigSheet();
  Sheet empty(VmBudget{});
  CellStore& store = in_sheet ? sheet.store : empty.store;
  // Rows 8001 to 28000 lie below the last loaded row, 7814, so in the big sheet too all 5 * 20,000
  // cells are new.
  const int first = in_sheet ? 128 : 1;
  const int32_t before = store.RecordCount();
  for (auto _ : state) {
    if (!store.FillRange(0, first, first + 4, 8001, 28000) ||
        store.RecordCount() != before + 100000) {
      state.SkipWithError("fill");
      break;
    }
    state.PauseTiming();
    // Taking the cells out again, untimed, lets the next pass start from the same record count and
    // leaves the big sheet as the other benchmarks expect it.
    store.DeleteCells(first, first + 4, 8001, 28000);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_ShiftRowsDownFullColumn(benchmark::State& state) {
  Sheet sheet(VmBudget{});
  sheet.store.FillRange(0, 1, 1, 1, 31000);
  for (auto _ : state) {
    sheet.store.ShiftRowsDown(1, 1, 1);
    state.PauseTiming();
    // The shift back is untimed; without it the column would creep down by a row with each pass.
    sheet.store.ShiftRowsUp(1, 1, 1);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 31000);
}

void BM_WalkRange100x100(benchmark::State& state) {
  Sheet& sheet = BigSheet();
  int64_t found = 0;
  for (auto _ : state) {
    // Columns 10 to 109 by rows 1000 to 1099 make 10,000 cells, but only the 50 even rows of each
    // column hold records, 5,000 in all. The items counted below include the empty cells.
    sheet.store.CurrentRange() = {10, 1000, 109, 1099};
    sheet.store.WalkStartNormalised();
    while (sheet.store.WalkNext()) found += sheet.store.Found().Found();
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * 10000);
}

BENCHMARK(BM_FindCellRandomHit);
BENCHMARK(BM_FindCellRandomMiss);
BENCHMARK(BM_FindCellSequential);
BENCHMARK(BM_FindCellRandomHitDiskTier);
BENCHMARK(BM_FindCellSequentialDiskTier);
BENCHMARK(BM_ResidentBytesPerNumberCell);
// Argument 0 fills the empty store, argument 1 the big sheet.
BENCHMARK(BM_FillRange100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftRowsDownFullColumn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkRange100x100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sheetrun::cells

BENCHMARK_MAIN();
