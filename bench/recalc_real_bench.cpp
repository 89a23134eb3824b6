// Recalculation and loading as a user meets them: workload W1 made into an application by the
// maker, started through the whole run over the in-memory host, with values typed as keys.
//
// - a full recalculation (F9) after 32 typed values, in a manual program;
// - the first F9 after the program is loaded, which pays for whatever loading left undone;
// - one typed value in an automatic program, at the foot of the sheet (a handful of formulas
//   depend on it) and higher up (the running chain carries it through every row below);
// - File Get of a plain data file of 1,000,000 values into the run's cell store.
//
// The times are taken around the keys being measured only (manual timing); the keys that bring
// the pointer to its cell are not counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RealRun.h"
#include "W1Source.h"
#include "app/HostOptions.h"
#include "app/KeyScript.h"
#include "app/Runtime.h"
#include "host/memory/MemoryHost.h"

namespace {

using namespace sheetrun;
using Clock = std::chrono::steady_clock;

const std::string& W1Image(int rows, bool manual) {
  static std::map<std::pair<int, bool>, std::string> images;
  auto [it, fresh] = images.try_emplace({rows, manual});
  if (fresh) it->second = bench::ApplicationImage(bench::W1Source(rows, manual));
  return it->second;
}

// One run of an application image; `body` runs once the program is loaded, inside the READY
// loop, with a way to type keys and have the loop read them.
class Run {
 public:
  using Body = std::function<void(Run&)>;

  static bool Start(const std::string& image, const std::map<std::string, std::string>& files,
                    const Body& body) {
    auto owned = std::make_unique<host::MemoryHost>();
    host::MemoryHost* host = owned.get();
    host->Screen().SetRows(25);
    host->Files().AddFile("C:\\BENCH.EXE", image);
    for (const auto& [name, bytes] : files) host->Files().AddFile(name, bytes);
    app::Runtime runtime(std::move(owned), host, app::HostOptions{},
                         program::BuildSettings{"BENCH", false});
    runtime.SetOwnExecutable("C:\\BENCH.EXE");
    bool ran = false;
    runtime.StartUp().Hooks().main_loop = [&] {
      Run run(runtime, *host);
      run.Loop().Hooks().load_program();
      body(run);
      ran = true;
      runtime.End().End();
    };
    runtime.Run("");
    return ran;
  }

  // Types the keys and turns the READY loop until it has read them all; the time it took.
  double Keys(const std::string& text) {
    app::TypeKeyScript(app::ParseKeyScript(text).keys, host_.Keys());
    const auto start = Clock::now();
    while (!host_.Keys().ScriptDone()) Loop().Turn();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  start::MainLoop& Loop() { return runtime_.Worksheet().Loop(); }
  formula::Recalculation& Recalc() { return runtime_.Worksheet().Engine().Recalc(); }
  app::Runtime& Runtime() { return runtime_; }

 private:
  Run(app::Runtime& runtime, host::MemoryHost& host) : runtime_(runtime), host_(host) {}
  app::Runtime& runtime_;
  host::MemoryHost& host_;
};

int Rows(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

// The input cell of a sheet row, for {GOTO}.
std::string InputCell(int row) {
  return bench::W1Cell(row, 0);
}

// F9 after 32 values typed into input cells spread over the sheet (more than the table of
// changed cells holds, so every formula is computed).
void BM_W1FullRecalcAfter32Entries(benchmark::State& state) {
  const int rows = Rows(state);
  const std::string& image = W1Image(rows, true);
  uint64_t computed = 0;
  const bool ran = Run::Start(image, {}, [&](Run& run) {
    run.Keys("{CALC}");  // the first recalculation is measured by its own benchmark
    int round = 0;
    for (auto _ : state) {
      std::string entries;
      for (int i = 0; i < 32; ++i) {
        const int row = 1 + (i * 7919 + round * 31) % rows;
        entries += "{GOTO}" + InputCell(row) + "~" + std::to_string(i + round % 50) + "~";
      }
      ++round;
      run.Keys(entries);
      state.SetIterationTime(run.Keys("{CALC}"));
      computed = run.Recalc().LastComputed();
    }
  });
  if (!ran) state.SkipWithError("the application did not start");
  state.counters["formulas"] = static_cast<double>(computed);
}
BENCHMARK(BM_W1FullRecalcAfter32Entries)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The first F9 of a run, right after the program was loaded; a new run each time.
void BM_W1FirstRecalcAfterLoading(benchmark::State& state) {
  const int rows = Rows(state);
  const std::string& image = W1Image(rows, true);
  double second = 0;
  for (auto _ : state) {
    const bool ran = Run::Start(image, {}, [&](Run& run) {
      state.SetIterationTime(run.Keys("{CALC}"));
      second = run.Keys("{CALC}");
    });
    if (!ran) state.SkipWithError("the application did not start");
  }
  state.counters["next_ms"] = second * 1e3;
}
BENCHMARK(BM_W1FirstRecalcAfterLoading)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// One value typed in an automatic program, `state.range(1)` sheet rows above the foot: the
// formulas of its row and the chain below it depend on it. The time is that of typing the value
// and Enter, the recalculation and the redraw included.
void BM_W1OneEntryAutomatic(benchmark::State& state) {
  const int rows = Rows(state);
  const int row = rows - static_cast<int>(state.range(1));
  const std::string& image = W1Image(rows, false);
  uint64_t computed = 0;
  const bool ran = Run::Start(image, {}, [&](Run& run) {
    run.Keys("{GOTO}" + InputCell(row) + "~1~");
    int value = 0;
    for (auto _ : state) {
      state.SetIterationTime(run.Keys(std::to_string(++value % 90 + 2) + "~"));
      computed = run.Recalc().LastComputed();
    }
  });
  if (!ran) state.SkipWithError("the application did not start");
  state.counters["formulas"] = static_cast<double>(computed);
}
BENCHMARK(BM_W1OneEntryAutomatic)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1000})
    ->Args({100000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
