// A data file of 1,000,000 values (100 columns of 10,000 rows, as DenseSheet.h writes them) got
// and saved by a whole run over real files: an application whose input cells cover the file's,
// File Get of the file and File Save over it, plain and packed, through the file layer, the entry
// rules and the cell store (RealRun.h). wksfile_records_bench times the record layer alone on the
// same file, into a vector of doubles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DenseSheet.h"
#include "RealRun.h"

namespace {

using namespace sheetrun;
using bench::Keys;
using bench::RunResult;

constexpr int kIterations = 3;

// The application and the file, made once for each form. The worksheet's last row is moved from
// 8192 to the file's 10,000 (a file's cells below the last row are not loaded).
struct MillionValues {
  bench::RunDirectory directory;
  std::string failure;

  explicit MillionValues(bool packed) {
    const std::string image = bench::ApplicationImage(
        std::string("set recalculation = manual\nset last-row = 10000\n") +
        (packed ? "set compatible-files = no\n" : "") + "input A1..CV10000\n");
    if (image.empty()) {
      failure = "the application did not build";
      return;
    }
    directory.Write("M.EXE", image);
    bench::DenseSheet sheet;
    const auto bytes = bench::SaveToMemory(sheet, packed);
    directory.Write("VALUES.QSF", std::string(bytes->begin(), bytes->end()));
  }
};

MillionValues* Files(benchmark::State& state, bool packed) {
  static std::map<bool, std::unique_ptr<MillionValues>> made;
  std::unique_ptr<MillionValues>& files = made[packed];
  if (!files) files = std::make_unique<MillionValues>(packed);
  if (!files->failure.empty()) {
    state.SkipWithError(files->failure.c_str());
    return nullptr;
  }
  return files.get();
}

// The last cell of the file holds 9999 (DenseSheet's value at its index 999,999).
bool LastCellLoaded(const RunResult& run) {
  const size_t line = run.cells.find('\n');
  if (line == std::string::npos) return false;
  size_t at = line + 1;
  for (int field = 0; field < 3; ++field) {
    at = run.cells.find(',', at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return std::abs(std::strtod(run.cells.c_str() + at, nullptr) - 9999) < 1e-9;
}

void Run(benchmark::State& state, bool packed, bool save) {
  MillionValues* files = Files(state, packed);
  if (files == nullptr) return;
  app::HostOptions options;
  options.cells_range = cells::CellRange{100, 10000, 100, 10000};
  std::vector<std::vector<uint16_t>> steps = {Keys("/FGVALUES.QSF~")};
  if (save) steps.push_back(Keys("/FS~R"));
  for (auto _ : state) {
    const RunResult run = bench::RunSteps("M", nullptr, &files->directory, steps, options);
    if (run.exit_code != 0) {
      state.SkipWithError(("the run failed: " + run.failure).c_str());
      break;
    }
    if (run.seconds.size() <= steps.size() || !LastCellLoaded(run)) {
      state.SkipWithError("the file was not loaded");
      break;
    }
    state.SetIterationTime(run.seconds[steps.size()]);
  }
  state.counters["values"] = 1e6;
}

void BM_GetMillionValues_Plain(benchmark::State& state) {
  Run(state, false, false);
}
void BM_GetMillionValues_Packed(benchmark::State& state) {
  Run(state, true, false);
}
void BM_SaveMillionValues_Plain(benchmark::State& state) {
  Run(state, false, true);
}
void BM_SaveMillionValues_Packed(benchmark::State& state) {
  Run(state, true, true);
}

void Timing(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kIterations);
}

}  // namespace

BENCHMARK(BM_GetMillionValues_Plain)->Apply(Timing);
BENCHMARK(BM_GetMillionValues_Packed)->Apply(Timing);
BENCHMARK(BM_SaveMillionValues_Plain)->Apply(Timing);
BENCHMARK(BM_SaveMillionValues_Packed)->Apply(Timing);
BENCHMARK_MAIN();
