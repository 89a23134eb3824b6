// Speed of the editing commands: one row inserted at the top of a worksheet of 100,000 formulas
// (every formula's code walked, the records of all three key-column groups renumbered), a copy
// of a 100 by 100 block of formula cells to an empty place, and Range Erase of 100,000 cells.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BenchStore.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "commands/BlockCopy.h"
#include "commands/CellEraser.h"
#include "commands/RangeNames.h"
#include "commands/StoredReferences.h"
#include "commands/WorksheetRows.h"
#include "entry/EntryCells.h"
#include "entry/ProtectionState.h"
#include "entry/StoreEntry.h"
#include "formula/FormulaEngine.h"
#include "host/EmulatedExpandedMemory.h"
#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryFileSystem.h"
#include "screen/MovePointer.h"
#include "screen/WindowState.h"

namespace sheetrun::commands {
namespace {

using sheetrun::bench::QuietReporter;
namespace cf = cells::cell_flags;

// Members are built in the order they are declared, and most take references to earlier ones, so a
// new part must come after everything it uses. The rows callback also captures this, so a Sheet
// has to stay at one address; the benchmarks hold it through a unique_ptr.
struct Sheet {
  Sheet() : ems(0), store(files, ems, reporter, builder) {
    store.StoreInit("");
    store.SetLastRow(30000);
  }

  // Formula cells in columns first..last of rows 1..rows, each with its formula record, the
  // code compiled from make(column, row).
  template <typename Make>
  void Formulas(int first, int last, int rows, Make make) {
    store.FillRange(cf::kFormula | cf::kProtected, first, last, 1, rows);
    // Each formula cell has a partner record in the same row, kFormulaColumnBase columns further
    // on. The loop below queues its code under the same shifted column.
    store.FillRange(0x0608, first + cells::kFormulaColumnBase, last + cells::kFormulaColumnBase, 1,
                    rows);
    std::vector<formula::LoadedFormula> loaded;
    // Room for every formula up front keeps emplace_back from moving the code vectors already
    // handed to loaded. The count covers this call only, which is enough with one call per sheet.
    code.reserve(static_cast<size_t>((last - first + 1) * rows));
    for (int r = 1; r <= rows; ++r) {
      for (int c = first; c <= last; ++c) {
        code.emplace_back();
        // A nonzero result means the text did not compile; the run stops rather than time a sheet
        // with formulas left out.
        if (engine.Compile().CompileFormula(make(c, r), c, r, false, code.back()) != 0)
          std::abort();
        loaded.push_back({c + cells::kFormulaColumnBase, r, code.back()});
      }
    }
    if (!engine.LoadFormulas(loaded)) std::abort();
    formulas = loaded.size();
  }

  host::MemoryClock clock;
  host::MemoryFileSystem files{clock};
  host::EmulatedExpandedMemory ems;
  QuietReporter reporter;
  cells::ValueStack stack;
  cells::TextBuilder builder{stack};
  cells::CellStore store;
  formula::FormulaEngine engine{store};
  entry::EntryCells cells{store, builder};
  entry::ProtectionState protection;
  entry::EntryStore entry{cells, protection};
  RangeNames names{store, builder};
  StoredReferences references;
  screen::WindowSet windows;
  std::array<screen::MovementArea, 2> areas{};
  std::vector<std::vector<uint8_t>> code;
  size_t formulas = 0;
  size_t touched = 0;
  // The callback passes each row shift on to the engine and keeps only the latest count of touched
  // formulas.
  WorksheetRows rows{WorksheetRows::Parts{
      store, names, references, windows, areas, EditHooks{},
      [this](const cells::RowShift& shift) { touched = engine.AdjustRows(shift).touched; },
      nullptr}};
  CellEraser eraser{entry};
  BlockCopy copy{entry, eraser, EditHooks{}};
};

void BM_InsertRowAboveAllFormulas(benchmark::State& state) {
  // Static, because the library may call the function several times while it settles the iteration
  // count, and the sheet is costly to build.
  static auto sheet = [] {
    auto s = std::make_unique<Sheet>();
    constexpr int kRows = 25000;  // four formula columns: 100,000 formulas
    // Row 12 gets A12*1.05, @SUM(A3..A12), @IF(C12>B12,C12,B12/2) and D12+B11. Near the top the
    // row numbers stop at 1, so row 1 sums A1..A1 and adds B1.
    s->Formulas(2, 5, kRows, [](int c, int r) {
      const std::string n = std::to_string(r);
      switch (c) {
        case 2:
          return "A" + n + "*1.05";
        case 3:
          return "@SUM(A" + std::to_string(r > 9 ? r - 9 : 1) + "..A" + n + ")";
        case 4:
          return "@IF(C" + n + ">B" + n + ",C" + n + ",B" + n + "/2)";
        default:
          return "D" + n + "+B" + std::to_string(r > 1 ? r - 1 : 1);
      }
    });
    return s;
  }();
  for (auto _ : state) {
    sheet->rows.InsertRows(1, 1);
    state.PauseTiming();
    // Taking the row out again, untimed, puts the formulas back in rows 1 to 25000 for the next
    // insertion.
    sheet->rows.DeleteRows(1, 1);
    state.ResumeTiming();
  }
  state.counters["formulas"] = static_cast<double>(sheet->formulas);
  state.counters["touched"] = static_cast<double>(sheet->touched);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * sheet->formulas));
}
BENCHMARK(BM_InsertRowAboveAllFormulas)->Unit(benchmark::kMillisecond);

void BM_CopyBlockOfFormulaCells(benchmark::State& state) {
  static auto sheet = [] {
    auto s = std::make_unique<Sheet>();
    // 100 columns by 100 rows make 10,000 formulas; the cell in column 5, row 7 holds A7+5.
    s->Formulas(2, 101, 100,
                [](int c, int r) { return "A" + std::to_string(r) + "+" + std::to_string(c); });
    return s;
  }();
  const cells::CellRange from{2, 1, 101, 100};
  // The target names just the top left cell; the block spreads from there over columns 110 to 209
  // and rows 200 to 299.
  const cells::CellRange to{110, 200, 110, 200};
  for (auto _ : state) {
    sheet->copy.CopyRange(from, to, false);
    state.PauseTiming();
    // Empties the target so that each copy meets the same empty place. The arguments are both
    // columns, then both rows, unlike the column, row pairs of CellRange.
    sheet->store.DeleteCells(110, 209, 200, 299);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 10000));
}
BENCHMARK(BM_CopyBlockOfFormulaCells)->Unit(benchmark::kMillisecond);

void BM_EraseRangeOf100000Cells(benchmark::State& state) {
  static auto sheet = [] {
    auto s = std::make_unique<Sheet>();
    s->store.FillRange(cf::kProtected, 1, 4, 1, 25000);
    return s;
  }();
  cells::CellStore& store = sheet->store;
  // Puts numbers back by walking the records of each column and rewriting them where they stand;
  // it adds none. Row 3 gets 1.5.
  const auto restore = [&store] {
    for (int c = 1; c <= 4; ++c) {
      store.PositionCursor(c, 1);
      while (store.NextRecord()) {
        cells::CellRecord r = store.FoundRecord();
        r.flags = cf::kProtected;
        r.SetNumber(r.row * 0.5);
        store.WriteRecordAt(store.Found().Position(), r);
      }
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    // Runs before every erase, outside the timing, so that each pass has numbers to erase and not
    // cells already blanked.
    restore();
    state.ResumeTiming();
    sheet->eraser.EraseRange({1, 1, 4, 25000});
  }
  // Four columns of 25,000 rows are 100,000 cells a pass; this must change together with the
  // ranges above.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 100000));
}
BENCHMARK(BM_EraseRangeOf100000Cells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sheetrun::commands

BENCHMARK_MAIN();
