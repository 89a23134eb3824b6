// A headless run fed a long key script: the keys are parsed, typed into the in-memory keyboard at
// once, and read by the whole program (pointer moves, entries into input cells, the display)
// until they run out. The time per key must not grow with the length of the script.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HostOptions.h"
#include "app/KeyScript.h"
#include "app/Runtime.h"
#include "host/memory/MemoryHost.h"
#include "maker/AppSource.h"
#include "maker/ProgramBuilder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/MenuSection.h"
#include "program/ProgramSectionWriter.h"

namespace {

using namespace sheetrun;

constexpr const char* kSource = R"(input B2..E9
A1: 'Entries
F1: @SUM(B2..E9)
)";

// A stand-alone application image: both sections, as sheetmk appends them to the runner.
const std::string& Image() {
  static const std::string image = [] {
    maker::AppSource source;
    maker::SourceError error;
    maker::BuiltProgram built;
    if (!maker::ReadSource(kSource, source, error) ||
        !maker::BuildProgram(source, true, built, error)) {
      return std::string();
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    program::WriteMenuSection(file, built.menus);
    program::WriteProgramSection(file, built.section);
    file.Flush();
    return std::string(bytes->begin(), bytes->end());
  }();
  return image;
}

// Pointer keys held down (moved without redrawing in between) and values typed into input cells:
// 12 keys a round.
std::string Script(int64_t keys) {
  const std::string round = "{DOWN}{RIGHT}{UP}{LEFT}{DOWN}{RIGHT}12~ab~";
  std::string script;
  script.reserve(static_cast<size_t>(keys / 12 + 1) * round.size());
  for (int64_t k = 0; k < keys; k += 12) script += round;
  return script;
}

void BM_HeadlessKeyScript(benchmark::State& state) {
  if (Image().empty()) {
    state.SkipWithError("the application did not build");
    return;
  }
  const std::string text = Script(state.range(0));
  for (auto _ : state) {
    auto owned = std::make_unique<host::MemoryHost>();
    host::MemoryHost* host = owned.get();
    host->Screen().SetRows(25);
    host->Files().AddFile("C:\\BENCH.EXE", Image());
    const app::KeyScript script = app::ParseKeyScript(text);
    app::Runtime runtime(std::move(owned), host, app::HostOptions{},
                         program::BuildSettings{"BENCH", false}, script.keys);
    runtime.SetOwnExecutable("C:\\BENCH.EXE");
    benchmark::DoNotOptimize(runtime.Run(""));
    if (!host->Keys().ScriptDone()) state.SkipWithError("the run ended before its keys");
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessKeyScript)
    ->Arg(100000)
    ->Arg(400000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
