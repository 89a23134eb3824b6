// Speed of the data commands over a real cell store and formula engine: a sort of 32,000 rows
// by two keys, a two-way data table of 20 x 20 over a sheet of 10,000 formulas, a regression of
// five X columns over 8,000 rows, and the inversion of a 90 x 90 matrix held in cells.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchStore.h"
#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "data/DataCells.h"
#include "data/DataMatrix.h"
#include "data/DataSort.h"
#include "data/DataTables.h"
#include "data/Regression.h"
#include "entry/EntryCells.h"
#include "entry/ProtectionState.h"
#include "entry/StoreEntry.h"
#include "formula/FormulaEngine.h"
#include "host/EmulatedExpandedMemory.h"
#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryFileSystem.h"

namespace sheetrun::data {
namespace {

// The commands ask nothing here: every range comes from their settings.
class QuietScreen : public DataScreen {
 public:
  int Menu(int) override { return 0; }
  bool PointRange(int, const cells::CellRange*, cells::CellRange&) override { return false; }
  bool PromptNumber(int, double&) override { return false; }
  bool PromptText(int, std::string&) override { return false; }
  void ShowMessageNo(int msg_no) override { last_message = msg_no; }
  void ShowMessageWith(int msg_no, std::string_view) override { last_message = msg_no; }
  void ErrorBeep() override {}
  void ShowWait(bool) override {}
  void Redraw() override {}
  cells::CellRef Pointer() const override { return {1, 1}; }
  void MovePointerTo(int, int) override {}
  bool BreakPressed() override { return false; }
  int last_message = 0;
};

// A worksheet wired up for the data commands: values go in through the entry path, formulas
// straight into the store and the engine. A benchmark enters its cells, calls Load if it has
// formulas, and then runs its command.
struct Sheet {
  Sheet() {
    store.StoreInit("");
    engine.SetReaderSettings(formula::ReaderSettings{});
    // Entries made through entry_store tell the recalculation which cell changed. This callback
    // and the copy below hold this, so a Sheet must not be copied or moved.
    entry_store.SetChangeNote(
        [this](int column, int row) { engine.Recalc().NoteChangedCell(column, row); });
    // The single-cell copy, as Copy makes it: the value with the source's format.
    editing.copy_cell = [this](cells::CellRef from, cells::CellRef to) {
      return cells.StoreEntry(to.column, to.row, cells.Read(from.column, from.row).AsEntry());
    };
  }

  void Number(int column, int row, double v) {
    cells.StoreEntry(column, row, entry::EntryValue::Number(v));
  }
  // Compiles the text for its own cell and fills two places for it: the cell itself, and the same
  // row kFormulaColumnBase columns further on. The bytes wait in formulas until Load, so nothing
  // is computed yet.
  void Formula(int column, int row, const std::string& text) {
    std::vector<uint8_t> bytes;
    if (engine.Compile().CompileFormula(text, column, row, false, bytes) != 0) std::abort();
    store.FillRange(0x0800 | 0x8000, column, column, row, row);
    store.FillRange(0x0400, column + cells::kFormulaColumnBase, column + cells::kFormulaColumnBase,
                    row, row);
    formulas.push_back({column, row, std::move(bytes)});
  }
  // Hands the collected formulas to the engine in one batch and computes them. The list is not
  // cleared, so a second call would hand over the same formulas again.
  void Load() {
    std::vector<formula::LoadedFormula> loaded;
    for (const auto& f : formulas)
      loaded.push_back({f.column + cells::kFormulaColumnBase, f.row, f.bytes});
    if (!engine.LoadFormulas(loaded)) std::abort();
    // The formulas did not pass through the entry path, which notes changes, so the changed state
    // is set by hand before recalculating.
    engine.Recalc().SetChangedCellCount(formula::Recalculation::kChanged);
    engine.Recalc().Recalculate();
  }

  struct Pending {
    int column, row;
    std::vector<uint8_t> bytes;
  };
  // The order matters: members are built from ones declared before them, from the clock up to the
  // cell access and the address reader.
  host::MemoryClock clock;
  host::MemoryFileSystem files{clock};
  host::EmulatedExpandedMemory ems{0};
  bench::QuietReporter reporter;
  cells::ValueStack stack;
  cells::TextBuilder builder{stack};
  cells::CellStore store{files, ems, reporter, builder};
  formula::FormulaEngine engine{store};
  entry::EntryCells entry_cells{store, builder};
  entry::ProtectionState protection;
  entry::EntryStore entry_store{entry_cells, protection};
  CellEditing editing;
  DataCells cells{store, entry_store, editing};
  cells::CellAddressReader addresses{store, builder};
  QuietScreen screen;
  std::vector<Pending> formulas;
};

void BM_SortRowsByTwoKeys(benchmark::State& state) {
  constexpr int kRows = 32000;
  Sheet s;
  std::mt19937 random(11);
  const char* names[] = {"Smith", "Jones", "Brown", "Green", "White", "Black", "Young", "King"};
  for (int r = 1; r <= kRows; ++r) {
    // Eight names over 32,000 rows leave about 4,000 rows to each, so within a name the order
    // rests on the second key.
    s.cells.StoreEntry(1, r, entry::EntryValue::Text(std::string("'") + names[random() % 8]));
    s.Number(2, r, random() % 1000);
    s.Number(3, r, r);
  }
  SortSettings settings{{1, 1, 3, kRows}, 1, 2, SortOrder::kAscending, SortOrder::kDescending};
  // The sort is built once, while the loop goes on changing settings; this relies on DataSort
  // referring to that object and not to a copy.
  DataSort sort(s.cells, s.screen, settings, s.engine.Recalc());
  bool ascending = true;
  for (auto _ : state) {
    // Each sort finds the rows in the order the one before left them: the first key reversed.
    settings.primary_order = ascending ? SortOrder::kAscending : SortOrder::kDescending;
    ascending = !ascending;
    if (sort.Go() != DataSort::GoResult::kSorted) state.SkipWithError("not sorted");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_SortRowsByTwoKeys)->Unit(benchmark::kMillisecond);

void BM_TwoWayTableOverTenThousandFormulas(benchmark::State& state) {
  Sheet s;
  s.Number(1, 1, 1);  // input cell 1
  s.Number(1, 2, 2);  // input cell 2
  // 10,000 formulas, all reading the input cells: each table cell recomputes every one.
  s.Formula(4, 1, "A1+A2");
  // Column D is a chain: each cell reads the one above it, so D5000 depends on all the others and
  // they must be computed in order. Column E reads the D cell beside it.
  for (int r = 2; r <= 5000; ++r) s.Formula(4, r, "D" + std::to_string(r - 1) + "*1.0001+A1");
  for (int r = 1; r <= 5000; ++r) s.Formula(5, r, "D" + std::to_string(r) + "*2-A2");
  s.Formula(8, 1, "E5000");  // the table's formula cell
  for (int i = 1; i <= 20; ++i) {
    s.Number(8, 1 + i, i);       // values for input cell 1
    s.Number(8 + i, 1, i * 10);  // values for input cell 2
  }
  s.Load();
  TableList list;
  // H1 to AB21: the formula in the corner, 20 values down the left side, 20 along the top, and 20
  // * 20 = 400 results inside.
  list.Single() = {{8, 1, 28, 21}, TableKind::kTwoWay};
  list.input1 = {1, 1};
  list.input2 = {1, 2};
  DataTables tables(
      DataTables::Parts{s.cells, s.screen, list, s.engine.Recalc(), s.engine.Typed(), s.addresses});
  for (auto _ : state)
    if (!tables.Fill(0)) state.SkipWithError("not filled");
  // A fixed figure, not a measured one: the 400 results and one more.
  state.counters["recalculations"] = 401;
}
// The count is fixed at three because a single pass is long: 10,000 formulas for each of 400
// results make four million evaluations.
BENCHMARK(BM_TwoWayTableOverTenThousandFormulas)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegressionFiveColumnsEightThousandRows(benchmark::State& state) {
  constexpr int kRows = 8000;
  Sheet s;
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0, 1);
  for (int r = 1; r <= kRows; ++r) {
    double y = 4;
    for (int c = 1; c <= 5; ++c) {
      const double x = noise(random) * 10;
      s.Number(c, r, x);
      // Before the noise, y is 4 + 1*x1 + 2*x2 + ... + 5*x5, so a fit should come near the
      // constant 4 and the coefficients 1 to 5. The loop checks only that the command finished.
      y += c * x;
    }
    s.Number(7, r, y + noise(random));
  }
  // X is in columns A to E and Y in G; the output starts at I1, to the right of both, clear of the
  // input that the next pass reads.
  RegressionSettings settings{
      {1, 1, 5, kRows}, {7, 1, 7, kRows}, {9, 1, 9, 1}, Intercept::kCompute};
  DataRegression regression(s.cells, s.screen, settings);
  for (auto _ : state)
    if (regression.Go() != DataRegression::GoResult::kDone) state.SkipWithError("no fit");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_RegressionFiveColumnsEightThousandRows)->Unit(benchmark::kMillisecond);

void BM_InvertNinetyByNinety(benchmark::State& state) {
  constexpr int kOrder = 90;
  Sheet s;
  std::mt19937 random(9);
  std::uniform_real_distribution<double> value(-1, 1);
  // The entries lie between -1 and 1, with 10 added on the diagonal, which makes a singular matrix
  // very unlikely.
  for (int r = 1; r <= kOrder; ++r)
    for (int c = 1; c <= kOrder; ++c) s.Number(c, r, value(random) + (r == c ? 10 : 0));
  MatrixSettings settings;
  // The inverse is written from row 92 on, with row 91 left free below the source, so each pass
  // inverts the same matrix.
  DataMatrix matrix(s.cells, s.screen, settings);
  for (auto _ : state)
    if (!matrix.Invert({1, 1, kOrder, kOrder}, {1, kOrder + 2})) state.SkipWithError("singular");
}
BENCHMARK(BM_InvertNinetyByNinety)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sheetrun::data

BENCHMARK_MAIN();
