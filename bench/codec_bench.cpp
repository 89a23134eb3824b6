// Codec packing and unpacking speed on 100 MB of worksheet-like bytes (CodecInput.h): through the
// file layer into and out of a real file, as packed worksheets and program files are written and
// read, and the codec alone over a file in memory, which the file path cannot separate from the
// disk. bench/compare_with_others.sh times `compress -b12` (the same 12-bit codes) on the same
// bytes in the same run and prints the ratios.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CodecInput.h"
#include "RealRun.h"
#include "program/CodecDecoder.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace {

using namespace sheetrun;
using program::CodecFile;
using program::Decoder;
using program::Encoder;
using Bytes = std::vector<uint8_t>;

// Requests of 4 KB, as a loader asks for pieces of its records.
constexpr size_t kRequest = 4096;

const Bytes& Input() {
  static const Bytes input = bench::CodecInput();
  return input;
}

void Pack(CodecFile& file, const Bytes& in) {
  Encoder e;
  e.EncoderStart(file);
  e.EncoderWrite(in);
  e.EncoderFlush();
  file.Flush();
}

bool Unpack(CodecFile& file, Bytes& out) {
  Decoder d;
  d.DecoderStart(file);
  for (size_t i = 0; i < out.size(); i += kRequest)
    d.DecoderRead(static_cast<int64_t>(std::min(kRequest, out.size() - i)), out.data() + i);
  d.DecoderEnd();
  return !d.Failed();
}

std::unique_ptr<host::DosFile> OpenFile(host::DosFileSystem& files, bool create) {
  return files
      .Open("C:\\PACKED.BIN", create ? host::DosAccess::kReadWrite : host::DosAccess::kRead,
            host::DosShare::kDenyWrite,
            create ? host::DosDisposition::kCreateTruncate : host::DosDisposition::kOpenExisting)
      .file;
}

void BM_CodecPackToFile(benchmark::State& state) {
  const Bytes& in = Input();
  bench::RunDirectory directory;
  auto files = directory.FileSystem();
  int64_t packed = 0;
  for (auto _ : state) {
    CodecFile file(OpenFile(*files, true));
    Pack(file, in);
    packed = file.Tell();
    if (file.Failed()) state.SkipWithError("the file could not be written");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
  state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(in.size());
}

void BM_CodecUnpackFromFile(benchmark::State& state) {
  const Bytes& in = Input();
  bench::RunDirectory directory;
  auto files = directory.FileSystem();
  {
    CodecFile file(OpenFile(*files, true));
    Pack(file, in);
  }
  Bytes out(in.size());
  for (auto _ : state) {
    CodecFile file(OpenFile(*files, false));
    if (!Unpack(file, out)) state.SkipWithError("the stream did not unpack");
  }
  if (out != in) state.SkipWithError("the round trip differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_CodecPackInMemory(benchmark::State& state) {
  const Bytes& in = Input();
  auto bytes = std::make_shared<Bytes>();
  bytes->reserve(in.size() / 2);
  for (auto _ : state) {
    bytes->clear();
    CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    Pack(file, in);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
  state.counters["ratio"] = static_cast<double>(bytes->size()) / static_cast<double>(in.size());
}

void BM_CodecUnpackInMemory(benchmark::State& state) {
  const Bytes& in = Input();
  auto packed = std::make_shared<Bytes>();
  {
    CodecFile file(std::make_unique<program::CodecMemoryFile>(packed));
    Pack(file, in);
  }
  Bytes out(in.size());
  for (auto _ : state) {
    CodecFile file(std::make_unique<program::CodecMemoryFile>(packed));
    if (!Unpack(file, out)) state.SkipWithError("the stream did not unpack");
  }
  if (out != in) state.SkipWithError("the round trip differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

}  // namespace

BENCHMARK(BM_CodecPackToFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CodecUnpackFromFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CodecPackInMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CodecUnpackInMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
