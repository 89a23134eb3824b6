// Workload W1 (W1Source.h) in whole runs at 10,000, 100,000 and 250,000 rows, so that growth is
// visible: the application made by the maker in memory and run by app::Runtime as sheetrun runs
// it, over the real cell store, program loader, formula engine and display (RealRun.h), with its
// data file through the file layer into real files. Each figure is one step of a run, from its
// keys to the next wait for a key:
// - Start: start-up, loading the program and the first screen (a manual program);
// - StartAutomatic: the same for an automatic program, which recalculates as it loads;
// - FirstRecalc: F9 right after the start (the first recalculation of the loaded code);
// - Recalc: F9 after 32 typed values, once the code has been recalculated before;
// - Entry: one typed value and Enter in an automatic program, at the input cell of the last row
//   (few formulas depend on it) and of the first row (the chain takes it to every row);
// - StartWithDataFile: the start of the application whose input column is made of input cells,
//   loading their values from its data file (plain and packed: the codec on the real path);
// - GetDataFile: File Get of that data file in a run (the file layer's load alone);
// - SaveDataFile: File Save of that data file over the one there (plain and packed).
// bench/compare_with_others.sh runs LibreOffice's calculateAll on the same sheet beside these.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "RealRun.h"
#include "W1Source.h"

namespace {

using namespace sheetrun;
using bench::Keys;
using bench::RunResult;
using bench::W1Cell;

constexpr int kIterations = 3;

// The images are made once for each size and kind: making the largest takes seconds.
const std::string& Image(int rows, int kind) {
  static std::map<std::pair<int, int>, std::string> images;
  auto [at, made] = images.try_emplace({rows, kind});
  if (made) {
    switch (kind) {
      case 0:
        at->second = bench::ApplicationImage(bench::W1Source(rows, true));
        break;
      case 1:
        at->second = bench::ApplicationImage(bench::W1Source(rows, false));
        break;
      default:
        at->second = bench::ApplicationImage(bench::W1InputSource(rows, kind == 3));
    }
  }
  return at->second;
}
enum Kind { kManual = 0, kAutomatic = 1, kInputPlain = 2, kInputPacked = 3 };

const std::string& ImageOrSkip(benchmark::State& state, int kind) {
  const std::string& image = Image(static_cast<int>(state.range(0)), kind);
  if (image.empty()) state.SkipWithError("the application did not build");
  return image;
}

// Runs the steps and reports the mean time of the steps `measured` (indexes into the run's
// steps, 0 the start) as the iteration's time.
bool TimeSteps(benchmark::State& state, const RunResult& run, const std::vector<size_t>& measured) {
  if (run.exit_code != 0) {
    state.SkipWithError(("the run failed: " + run.failure).c_str());
    return false;
  }
  double total = 0;
  for (size_t step : measured) {
    if (step >= run.seconds.size()) {
      state.SkipWithError("the run ended before its keys");
      return false;
    }
    total += run.seconds[step];
  }
  state.SetIterationTime(total / static_cast<double>(measured.size()));
  return true;
}

// The options that make a run write one cell at its end.
app::HostOptions Watching(const std::string& address) {
  app::HostOptions options;
  cells::CellRange range;
  app::ParseCellsRange(address, range);
  options.cells_range = range;
  return options;
}

// The stored value of the one cell a run wrote at its end; empty when it has none.
std::string StoredValue(const RunResult& run) {
  const size_t line = run.cells.find('\n');
  if (line == std::string::npos) return {};
  std::string fields[4];
  size_t at = line + 1;
  for (std::string& field : fields) {
    const size_t comma = run.cells.find(',', at);
    if (comma == std::string::npos) return {};
    field = run.cells.substr(at, comma - at);
    at = comma + 1;
  }
  return fields[3];
}

// Whether the one cell a run wrote holds this number.
bool Holds(const RunResult& run, double number) {
  const std::string value = StoredValue(run);
  return !value.empty() && std::abs(std::strtod(value.c_str(), nullptr) - number) < 1e-9;
}

// The first run of a benchmark is checked: a figure of a run that did not do its work is worth
// nothing.
bool Check(benchmark::State& state, const RunResult& run, bool good, const char* what) {
  if (run.exit_code == 0 && !good) state.SkipWithError(what);
  return run.exit_code != 0 || good;
}

void Finish(benchmark::State& state) {
  state.counters["rows"] = static_cast<double>(state.range(0));
  state.counters["formulas"] = 4.0 * static_cast<double>(state.range(0));
}

int Rows(benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

void BM_W1_Start(benchmark::State& state) {
  const std::string& image = ImageOrSkip(state, kManual);
  const std::string last_input = W1Cell(Rows(state), 0);
  for (auto _ : state) {
    if (image.empty()) break;
    // A manual program's values come with its first recalculation: the cell is there, at 0.
    const RunResult run = bench::RunSteps("W1", &image, nullptr, {}, Watching(last_input));
    if (!Check(state, run, Holds(run, 0), "the program did not load its cells") ||
        !TimeSteps(state, run, {0})) {
      break;
    }
  }
  Finish(state);
}

// The end of the chain, which every recalculation changes.
std::string ChainEnd(benchmark::State& state) {
  return W1Cell(Rows(state), 3);
}

bool Calculated(const RunResult& run) {
  const std::string value = StoredValue(run);
  return !value.empty() && value != "0";
}

void BM_W1_StartAutomatic(benchmark::State& state) {
  const std::string& image = ImageOrSkip(state, kAutomatic);
  for (auto _ : state) {
    if (image.empty()) break;
    const RunResult run = bench::RunSteps("W1", &image, nullptr, {}, Watching(ChainEnd(state)));
    if (!Check(state, run, Calculated(run), "the start did not recalculate") ||
        !TimeSteps(state, run, {0})) {
      break;
    }
  }
  Finish(state);
}

void BM_W1_FirstRecalc(benchmark::State& state) {
  const std::string& image = ImageOrSkip(state, kManual);
  for (auto _ : state) {
    if (image.empty()) break;
    const RunResult run =
        bench::RunSteps("W1", &image, nullptr, {Keys("{CALC}")}, Watching(ChainEnd(state)));
    if (!Check(state, run, Calculated(run), "F9 did not recalculate") ||
        !TimeSteps(state, run, {1})) {
      break;
    }
  }
  Finish(state);
}

// 32 values typed down the input column from the top, a different set each round.
std::vector<uint16_t> TypedValues(int round) {
  std::string keys = "{HOME}";
  for (int i = 0; i < 32; ++i) keys += std::to_string(round * 100 + i) + "~{DOWN}";
  return Keys(keys);
}

// F9 after 32 typed values, every formula computed; `interpreted`: without the typed plans, as
// the interpreter alone computes them.
void Recalc(benchmark::State& state, bool interpreted) {
  const std::string& image = ImageOrSkip(state, kManual);
  std::vector<std::vector<uint16_t>> steps = {Keys("{CALC}")};
  std::vector<size_t> measured;
  for (int round = 1; round <= 3; ++round) {
    steps.push_back(TypedValues(round));
    steps.push_back(Keys("{CALC}"));
    measured.push_back(steps.size());
  }
  // The last round typed 300 at the top of the input column: the first row's formula follows it.
  const std::string first_times = W1Cell(1, 1);
  for (auto _ : state) {
    if (image.empty()) break;
    const RunResult run = bench::RunSteps("W1", &image, nullptr, steps, Watching(first_times), "",
                                          [&](app::Runtime& runtime) {
                                            if (interpreted)
                                              runtime.Worksheet().Engine().Eval().UsePlans(false);
                                          });
    if (!Check(state, run, Holds(run, 300 * 1.07 + 3), "F9 did not recalculate the entries") ||
        !TimeSteps(state, run, measured)) {
      break;
    }
  }
  Finish(state);
}

void BM_W1_Recalc(benchmark::State& state) {
  Recalc(state, false);
}

void BM_W1_RecalcInterpreted(benchmark::State& state) {
  Recalc(state, true);
}

// Eight values typed one by one into the input cell of `row` of an automatic program. From 10
// up the row's @IF stays 0, so what follows it comes out as it was; from 60 up each value
// changes the chain from that row to the end of the sheet.
void Entries(benchmark::State& state, bool last_row, int first_value) {
  const std::string& image = ImageOrSkip(state, kAutomatic);
  const int row = last_row ? static_cast<int>(state.range(0)) : 1;
  std::vector<std::vector<uint16_t>> steps = {Keys("{GOTO}" + W1Cell(row, 0) + "~")};
  std::vector<size_t> measured;
  for (int i = 0; i < 8; ++i) {
    steps.push_back(Keys(std::to_string(first_value + i) + "~"));
    measured.push_back(steps.size());
  }
  // The row's first formula follows the last value typed at once.
  const std::string times = W1Cell(row, 1);
  for (auto _ : state) {
    if (image.empty()) break;
    const RunResult run = bench::RunSteps("W1", &image, nullptr, steps, Watching(times));
    if (!Check(state, run, Holds(run, (first_value + 7) * 1.07 + 3),
               "the entries were not recalculated") ||
        !TimeSteps(state, run, measured)) {
      break;
    }
  }
  Finish(state);
}
void BM_W1_EntryAtLastRow(benchmark::State& state) {
  Entries(state, true, 10);
}
void BM_W1_EntryAtFirstRow(benchmark::State& state) {
  Entries(state, false, 10);
}
void BM_W1_EntryAtFirstRowChangingTheChain(benchmark::State& state) {
  Entries(state, false, 60);
}

// A directory with the input-cell application and its data file, written by a run of the
// application itself: every input value typed in as a batch entry, then File Save.
struct DataFileRun {
  bench::RunDirectory directory;
  std::string failure;

  DataFileRun(const std::string& image, int rows) {
    directory.Write("W1.EXE", image);
    app::HostOptions options;
    for (int row = 1; row <= rows; ++row)
      options.sets.push_back(W1Cell(row, 0) + "=" + std::to_string(bench::W1Input(row)));
    const RunResult made = bench::RunSteps("W1", nullptr, &directory, {Keys("/FS~")}, options);
    if (made.exit_code != 0 || made.seconds.size() < 2) failure = "the data file was not saved";
  }
};

// The directory for a size and kind, made once: typing in every value takes seconds.
DataFileRun* DataFiles(benchmark::State& state, bool packed) {
  const int kind = packed ? kInputPacked : kInputPlain;
  const std::string& image = ImageOrSkip(state, kind);
  if (image.empty()) return nullptr;
  static std::map<std::pair<int, int>, std::unique_ptr<DataFileRun>> runs;
  const int rows = static_cast<int>(state.range(0));
  std::unique_ptr<DataFileRun>& run = runs[{rows, kind}];
  if (!run) run = std::make_unique<DataFileRun>(image, rows);
  if (!run->failure.empty()) {
    state.SkipWithError(run->failure.c_str());
    return nullptr;
  }
  return run.get();
}

void StartWithDataFile(benchmark::State& state, bool packed) {
  DataFileRun* files = DataFiles(state, packed);
  if (files == nullptr) return;
  const std::string last_input = W1Cell(Rows(state), 0);
  for (auto _ : state) {
    const RunResult run =
        bench::RunSteps("W1", nullptr, &files->directory, {}, Watching(last_input));
    if (!Check(state, run, Holds(run, bench::W1Input(Rows(state))),
               "the data file was not loaded") ||
        !TimeSteps(state, run, {0})) {
      break;
    }
  }
  Finish(state);
}
void BM_W1_StartWithDataFile_Plain(benchmark::State& state) {
  StartWithDataFile(state, false);
}
void BM_W1_StartWithDataFile_Packed(benchmark::State& state) {
  StartWithDataFile(state, true);
}

void GetDataFile(benchmark::State& state, bool packed) {
  DataFileRun* files = DataFiles(state, packed);
  if (files == nullptr) return;
  const std::string last_input = W1Cell(Rows(state), 0);
  for (auto _ : state) {
    const RunResult run = bench::RunSteps("W1", nullptr, &files->directory, {Keys("/FGW1.QSF~")},
                                          Watching(last_input));
    if (!Check(state, run, Holds(run, bench::W1Input(Rows(state))),
               "the data file was not loaded") ||
        !TimeSteps(state, run, {1})) {
      break;
    }
  }
  Finish(state);
}
void BM_W1_GetDataFile_Plain(benchmark::State& state) {
  GetDataFile(state, false);
}
void BM_W1_GetDataFile_Packed(benchmark::State& state) {
  GetDataFile(state, true);
}

void SaveDataFile(benchmark::State& state, bool packed) {
  DataFileRun* files = DataFiles(state, packed);
  if (files == nullptr) return;
  // Save over the data file that is there: Replace.
  for (auto _ : state) {
    if (!TimeSteps(state, bench::RunSteps("W1", nullptr, &files->directory, {Keys("/FS~R")}),
                   {1})) {
      break;
    }
  }
  Finish(state);
}
void BM_W1_SaveDataFile_Plain(benchmark::State& state) {
  SaveDataFile(state, false);
}
void BM_W1_SaveDataFile_Packed(benchmark::State& state) {
  SaveDataFile(state, true);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(250000);
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kIterations);
}

}  // namespace

BENCHMARK(BM_W1_Start)->Apply(Sizes);
BENCHMARK(BM_W1_StartAutomatic)->Apply(Sizes);
BENCHMARK(BM_W1_FirstRecalc)->Apply(Sizes);
BENCHMARK(BM_W1_Recalc)->Apply(Sizes);
BENCHMARK(BM_W1_RecalcInterpreted)->Apply(Sizes);
BENCHMARK(BM_W1_EntryAtLastRow)->Apply(Sizes);
BENCHMARK(BM_W1_EntryAtFirstRow)->Apply(Sizes);
BENCHMARK(BM_W1_EntryAtFirstRowChangingTheChain)->Apply(Sizes);
BENCHMARK(BM_W1_StartWithDataFile_Plain)->Apply(Sizes);
BENCHMARK(BM_W1_StartWithDataFile_Packed)->Apply(Sizes);
BENCHMARK(BM_W1_GetDataFile_Plain)->Apply(Sizes);
BENCHMARK(BM_W1_GetDataFile_Packed)->Apply(Sizes);
BENCHMARK(BM_W1_SaveDataFile_Plain)->Apply(Sizes);
BENCHMARK(BM_W1_SaveDataFile_Packed)->Apply(Sizes);
BENCHMARK_MAIN();
