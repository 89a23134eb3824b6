// The cost of one key in READY mode through the whole run: the key reader, the loop's dispatch
// and checks, pointer movement, the display and the panel refresh of the next turn. The counter
// "cells" is how many screen cells one key changed (what the terminal front end has to send).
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

// Eight columns of formatted numbers over 600 rows, a total row of formulas under them.
std::string Source() {
  std::string s = "width A 12\n";
  for (int r = 1; r <= 600; ++r) {
    for (char c = 'B'; c <= 'I'; ++c) {
      s += std::string(1, c) + std::to_string(r) + ": " + std::to_string(r * 100 + (c - 'A')) +
           ".25\n";
    }
  }
  for (char c = 'B'; c <= 'I'; ++c)
    s += std::string(1, c) + "601: @SUM(" + c + "1.." + c + "600)\n";
  s += "format B1..I601 ,2\n";
  return s;
}

// A stand-alone application image: both sections, as sheetmk appends them to the runner.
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

int ChangedCells(const host::MemoryTextScreen& screen, std::vector<host::ScreenCell>& last) {
  int changed = 0;
  size_t i = 0;
  for (int r = 0; r < screen.Rows(); ++r) {
    for (int c = 0; c < host::TextScreen::kColumns; ++c, ++i) {
      const host::ScreenCell cell = screen.At(r, c);
      if (i >= last.size()) {
        last.push_back(cell);
        ++changed;
      } else if (last[i].character != cell.character || last[i].attribute != cell.attribute) {
        last[i] = cell;
        ++changed;
      }
    }
  }
  return changed;
}

void RunKeys(benchmark::State& state, const std::vector<uint16_t>& cycle) {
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
    loop.Hooks().load_program();
    size_t k = 0;
    for (auto _ : state) {
      host->Keys().Type(cycle[k++ % cycle.size()]);
      loop.Turn();
    }
    // The screen cells one key changes, over a round of the same keys.
    std::vector<host::ScreenCell> last;
    ChangedCells(host->Screen(), last);
    int changed = 0;
    for (size_t i = 0; i < 2 * cycle.size(); ++i) {
      host->Keys().Type(cycle[i % cycle.size()]);
      loop.Turn();
      changed += ChangedCells(host->Screen(), last);
    }
    state.counters["cells"] = static_cast<double>(changed) / static_cast<double>(2 * cycle.size());
    runtime.End().End();
  };
  runtime.Run("");
}

// Right and Left inside the window: the two fields and the cell line change.
void BM_PointerMoveInReady(benchmark::State& state) {
  using namespace host::bios;
  RunKeys(state, {Extended(kScanRight), Extended(kScanLeft)});
}
BENCHMARK(BM_PointerMoveInReady);

// Down held: past the window's last row every key scrolls the window by a row (one Home in 500
// keys brings the pointer back).
void BM_PointerMoveThatScrolls(benchmark::State& state) {
  using namespace host::bios;
  std::vector<uint16_t> keys(499, Extended(kScanDown));
  keys.push_back(Extended(kScanHome));
  RunKeys(state, keys);
}
BENCHMARK(BM_PointerMoveThatScrolls);

// PgDn and PgUp: the window is drawn anew, 20 rows of eight formatted numbers.
void BM_PageDownAndUp(benchmark::State& state) {
  using namespace host::bios;
  RunKeys(state, {Extended(kScanPgDn), Extended(kScanPgUp)});
}
BENCHMARK(BM_PageDownAndUp);

}  // namespace

BENCHMARK_MAIN();
