// The formula engine alone over a map of cells (formula/MapCells, a stand-in for the cell store)
// on a generated worksheet of 100,000 formulas (chains of references, sums over ranges, lookups
// and @IF): a full recalculation with the code bound and unbound, a recalculation after one entry
// (check mode), and the evaluation of typical typed entries. These are the engine's own share,
// which the whole runs of w1_bench (the real cell store, loader and display) cannot separate;
// what a user waits for is measured there.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cells/ValueStack.h"
#include "formula/Compiler.h"
#include "formula/Evaluator.h"
#include "formula/MapCells.h"
#include "formula/Recalculation.h"
#include "formula/TextEvaluator.h"

namespace sheetrun::formula {
namespace {

constexpr int kRows = 25000;  // four formula columns: 100,000 formulas

struct Sheet {
  cells::ValueStack stack;
  MapCells cells;
  CodeArea code;
  ReaderSettings settings;
  Evaluator evaluator{stack, cells, code};
  Compiler compiler{cells, settings};
  Recalculation recalc{evaluator, code, cells};
  TextEvaluator typed{evaluator, compiler};
  size_t formulas = 0;

  void Add(int column, int row, const std::string& text) {
    std::vector<uint8_t> bytes;
    if (compiler.CompileFormula(text, column, row, false, bytes) != 0) std::abort();
    CodePosition at;
    if (!code.Append(bytes, at)) std::abort();
    cells.SetFlags(column, row, cellflag::Formula);
    ++formulas;
  }

  Sheet() {
    cells.SetLastRow(32000);
    uint64_t seed = 7;
    for (int r = 1; r <= kRows; ++r) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      cells.SetNumber(1, r, static_cast<double>(seed >> 40) / 16777216.0 * 200.0);
    }
    for (int r = 1; r <= 20; ++r) {  // the lookup table in G1..H20
      cells.SetNumber(7, r, (r - 1) * 10.0);
      cells.SetNumber(8, r, r * 1.5);
    }
    for (int r = 1; r <= kRows; ++r) {
      std::string n = std::to_string(r), p = std::to_string(r > 1 ? r - 1 : 1),
                  q = std::to_string(r > 9 ? r - 9 : 1);
      Add(2, r, r > 1 ? "A" + n + "*1.05+B" + p + "/100" : "A1");
      Add(3, r, "@SUM(A" + q + "..A" + n + ")");
      Add(4, r, "@IF(C" + n + ">B" + n + ",C" + n + ",B" + n + "/2)");
      Add(5, r, "@VLOOKUP(A" + n + ",G1..H20,1)+D" + n);
    }
    recalc.Recalculate();
  }
};

Sheet& TheSheet() {
  static auto sheet = std::make_unique<Sheet>();
  return *sheet;
}

void BM_EngineOverMapCells_FullRecalcBound(benchmark::State& state) {
  Sheet& s = TheSheet();
  for (auto _ : state) {
    s.recalc.SetChangedCellCount(Recalculation::kChanged);
    s.recalc.Recalculate();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.formulas));
}
BENCHMARK(BM_EngineOverMapCells_FullRecalcBound)->Unit(benchmark::kMillisecond);

void BM_EngineOverMapCells_FullRecalcUnbound(benchmark::State& state) {
  Sheet& s = TheSheet();
  s.evaluator.UnbindCode();
  for (auto _ : state) s.evaluator.RunCodeArea(s.code.Start(), EvalMode::ComputeAll);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.formulas));
}
BENCHMARK(BM_EngineOverMapCells_FullRecalcUnbound)->Unit(benchmark::kMillisecond);

void BM_EngineOverMapCells_RecalcAfterOneEntry(benchmark::State& state) {
  Sheet& s = TheSheet();
  double v = 1;
  for (auto _ : state) {
    s.cells.SetNumber(1, kRows, v += 1);
    s.recalc.NoteChangedCell(1, kRows);
    s.recalc.Recalculate();
  }
  state.counters["computed"] = static_cast<double>(s.recalc.LastComputed());
}
BENCHMARK(BM_EngineOverMapCells_RecalcAfterOneEntry)->Unit(benchmark::kMicrosecond);

void BM_EngineOverMapCells_EvaluateText(benchmark::State& state) {
  Sheet& s = TheSheet();
  const std::string entries[] = {"123",
                                 "1,234.5",
                                 "+A1*2",
                                 "@SUM(A1..A10)/2",
                                 "(B2-B1)/B1*100",
                                 "@DATEVALUE(\"25-DEC-95\")",
                                 "@IF(A3>100,\"high\",\"low\")",
                                 "2^10-1"};
  size_t n = 0;
  for (auto _ : state) {
    const std::string& e = entries[n++ % std::size(entries)];
    s.stack.SetTop(0);
    auto& l = s.stack.Push();
    l.type = cells::ValueType::kText;
    l.start = 0;
    l.word = static_cast<int16_t>(e.size());
    std::copy(e.begin(), e.end(), s.stack.Area().data());
    benchmark::DoNotOptimize(s.typed.EvaluateText());
  }
  s.stack.SetTop(0);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EngineOverMapCells_EvaluateText);

}  // namespace
}  // namespace sheetrun::formula

BENCHMARK_MAIN();
