// Macro interpretation speed: a {FOR} loop of 100,000 passes whose body stores into a cell with
// {LET}, run through the whole key reader of a run. The counter "passes" is loop passes a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HostOptions.h"
#include "app/Runtime.h"
#include "host/BiosKeys.h"
#include "host/memory/MemoryHost.h"
#include "maker/AppSource.h"
#include "maker/ProgramBuilder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/MenuSection.h"
#include "program/ProgramSectionWriter.h"

namespace {

using namespace sheetrun;

constexpr int kPasses = 100000;

std::string Source() {
  return "name LOOP A50\n"
         "A50: '{LET B1,0}{FOR B2,1," +
         std::to_string(kPasses) +
         ",1,BODY}\n"
         "name BODY A60\n"
         "A60: '{LET B1,B1+1}\n"
         // Something to recalculate, as a worksheet has.
         "C1: +B1*2\n";
}

std::vector<uint8_t> MakeImage() {
  maker::AppSource source;
  maker::SourceError error;
  maker::BuiltProgram built;
  if (!maker::ReadSource(Source(), source, error) ||
      !maker::BuildProgram(source, true, built, error)) {
    return {};
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  program::WriteMenuSection(file, built.menus);
  program::WriteProgramSection(file, built.section);
  file.Flush();
  return *bytes;
}

void BM_ForLoopOfLets(benchmark::State& state) {
  const std::vector<uint8_t> image = MakeImage();
  if (image.empty()) {
    state.SkipWithError("the application did not build");
    return;
  }
  auto owned = std::make_unique<host::MemoryHost>();
  host::MemoryHost* host = owned.get();
  host->Screen().SetRows(25);
  host->Files().AddFile("C:\\BENCH.EXE",
                        std::string(reinterpret_cast<const char*>(image.data()), image.size()));
  app::Runtime runtime(std::move(owned), host, app::HostOptions{},
                       program::BuildSettings{"BENCH", false});
  runtime.SetOwnExecutable("C:\\BENCH.EXE");
  runtime.StartUp().Hooks().main_loop = [&] {
    start::MainLoop& loop = runtime.Worksheet().Loop();
    macro::MacroInterpreter& macros = runtime.Worksheet().Macro().Interpreter();
    loop.Hooks().load_program();
    for (auto _ : state) {
      macros.StartMacro("LOOP");
      // The macro runs to its end inside the key reader, which then reads this key.
      host->Keys().Type(host::bios::Extended(host::bios::kScanRight));
      loop.Turn();
    }
    // Every pass counted: the loop ran as it should, not faster by doing less.
    cells::CellStore& store = runtime.Worksheet().Store();
    if (!store.FindCell(2, 1) || store.FoundRecord().Long() != kPasses) {
      state.SkipWithError("the loop did not count to its end");
    }
    state.counters["passes"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPasses,
                                                  benchmark::Counter::kIsRate);
    runtime.End().End();
  };
  runtime.Run("");
}
BENCHMARK(BM_ForLoopOfLets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
