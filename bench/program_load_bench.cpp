// Loading a program of 100,000 cells, 10,000 of them fixed labels: reading and checking every
// stream and filling the cell store, beside the codec's part of it (the same streams unpacked
// and thrown away).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchStore.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/EmulatedExpandedMemory.h"
#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryFileSystem.h"
#include "program/CodecDecoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/OvrTrailer.h"
#include "program/ProgramCells.h"
#include "program/ProgramSectionReader.h"
#include "program/ProgramSectionWriter.h"
#include "start/ProgramStore.h"

namespace {

using namespace sheetrun;
using Bytes = std::vector<uint8_t>;

using sheetrun::bench::QuietReporter;

// The image is made once, on the first call, and both benchmarks copy it before their loops, so
// building and packing stay out of the times.
const Bytes& Program() {
  static const Bytes bytes = [] {
    std::vector<program::ProgramCell> cells;
    // 10 columns of 10,000 rows: every tenth cell a fixed label, the rest value cells.
    for (int col = 1; col <= 10; ++col)
      for (int row = 1; row <= 10000; ++row) {
        // Column 1 holds all 10,000 labels, a tenth of the cells. In the other columns row % 7
        // varies the low bits from 0 to 6: row 9 gives 0x0802.
        if (col == 1)
          cells.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row), 0x0600 | 0x0800, 0,
                           "Item number " + std::to_string(row) + " of the list"});
        else
          cells.push_back({static_cast<int16_t>(col),
                           static_cast<int16_t>(row),
                           static_cast<uint16_t>(0x0800 | (row % 7)),
                           0,
                           {}});
      }
    program::ProgramSection s;
    program::BuildProgramCells(cells, s.state, s.cells, s.texts);
    auto out = std::make_shared<Bytes>();
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(out));
    program::WriteProgramSection(file, s);
    // The bytes are copied from the buffer shared with the file, so anything the file still holds
    // must be written out first.
    file.Flush();
    return *out;
  }();
  return bytes;
}

void BM_LoadProgram(benchmark::State& state) {
  auto bytes = std::make_shared<Bytes>(Program());
  for (auto _ : state) {
    // Everything is made anew each pass so that the load fills an empty store; setting it up and
    // tearing it down count in the time.
    host::MemoryClock clock;
    host::MemoryFileSystem files(clock);
    host::EmulatedExpandedMemory ems(256);
    QuietReporter reporter;
    cells::ValueStack stack;
    cells::TextBuilder builder(stack);
    cells::CellStore store(files, ems, reporter, builder);
    store.StoreInit("");
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    file.Seek(static_cast<int64_t>(bytes->size()));
    program::LocatedSection at;
    program::ProgramSection section;
    // The steps depend on each other: the place found is what gets read, and the section read is
    // what fills the store. The first failure stops the rest.
    if (!program::LocateSection(file, program::SectionKind::kProgram, at) ||
        !program::ReadProgramSection(file, at, section) ||
        !start::LoadCellsIntoStore(store, section.state, section.cells, section.texts))
      state.SkipWithError("load failed");
  }
  // Must match the 10 columns by 10,000 rows built in Program().
  state.counters["cells"] = 100000;
  // Counts the packed size of the image, so the rate is packed bytes a second, not unpacked ones.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->size()));
}

// The codec alone: every stream of the section unpacked (their sizes known from a first read).
void BM_UnpackStreamsOnly(benchmark::State& state) {
  auto bytes = std::make_shared<Bytes>(Program());
  program::CodecFile probe(std::make_unique<program::CodecMemoryFile>(bytes));
  probe.Seek(static_cast<int64_t>(bytes->size()));
  program::LocatedSection at;
  program::LocateSection(probe, program::SectionKind::kProgram, at);
  program::ProgramSection section;
  program::ReadProgramSection(probe, at, section);
  // Size of the unpacked text stream: 4 bytes, then 6 and the characters for each text. "Item
  // number 1 of the list" has 25 characters and adds 31.
  size_t texts = 4;
  for (const auto& t : section.texts) texts += 6 + t.text.size();
  std::vector<size_t> sizes = {section.cells.size() * 4, texts};
  for (auto _ : state) {
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    // Goes straight to the state stream. There is no further seek, so the streams must be unpacked
    // in the order they are stored: state, cells, texts.
    file.Seek(at.start + section.settings.StateStreamOffset());
    program::Decoder d;
    Bytes out(program::StateImage::kSize + 2 * 24);
    d.DecoderStart(file);
    d.DecoderRead(out);
    d.DecoderEnd();
    for (size_t n : sizes) {
      // DecoderRead is told how much to unpack by the size of the buffer, so it is set before each
      // stream. The one buffer is reused and its old contents are overwritten.
      out.resize(n);
      d.DecoderStart(file);
      d.DecoderRead(out);
      d.DecoderEnd();
    }
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

BENCHMARK(BM_LoadProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackStreamsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
