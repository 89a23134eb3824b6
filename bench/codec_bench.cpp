// Codec packing and unpacking speed on mixed worksheet-like data, beside `compress` (ncompress)
// on the same bytes in the same run when it is installed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "program/CodecDecoder.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace {

using sheetrun::program::CodecFile;
using sheetrun::program::CodecMemoryFile;
using sheetrun::program::Decoder;
using sheetrun::program::Encoder;
using Bytes = std::vector<uint8_t>;

constexpr size_t kInputSize = 64u << 20;

// Cell records, labels, numbers as doubles, runs of zeros and blanks: what program files and
// packed worksheets hold.
const Bytes& Input() {
  static const Bytes input = [] {
    std::mt19937 rng(42);
    const char* labels[] = {"Total",      "Expenses",    "Income",   "January",        "Rent",
                            "Net profit", "Budget 1992", "Salaries", "Office supplies"};
    Bytes out;
    out.reserve(kInputSize + 64);
    uint16_t row = 1;
    while (out.size() < kInputSize) {
      switch (rng() % 5) {
        case 0: {  // a cell record: flags, row, payload
          uint8_t rec[12] = {0x02, static_cast<uint8_t>(rng() % 4 << 1), static_cast<uint8_t>(row),
                             static_cast<uint8_t>(row >> 8)};
          for (int i = 4; i < 12; ++i) rec[i] = static_cast<uint8_t>(rng() % 3 ? 0 : rng());
          out.insert(out.end(), rec, rec + 12);
          ++row;
          break;
        }
        case 1: {
          std::string t = std::string("'") + labels[rng() % 9];
          out.insert(out.end(), t.begin(), t.end());
          break;
        }
        case 2: {
          double v = static_cast<double>(rng() % 100000) / 100.0;
          uint8_t b[8];
          std::memcpy(b, &v, 8);
          out.insert(out.end(), b, b + 8);
          break;
        }
        case 3:
          out.insert(out.end(), rng() % 48, 0);
          break;
        default:
          out.insert(out.end(), rng() % 24, ' ');
      }
    }
    out.resize(kInputSize);
    return out;
  }();
  return input;
}

Bytes Pack(const Bytes& in) {
  auto bytes = std::make_shared<Bytes>();
  bytes->reserve(in.size() / 2);
  {
    CodecFile file(std::make_unique<CodecMemoryFile>(bytes));
    Encoder e;
    e.EncoderStart(file);
    e.EncoderWrite(in);
    e.EncoderFlush();
  }
  return *bytes;
}

void BM_CodecPack(benchmark::State& state) {
  const Bytes& in = Input();
  size_t packed = 0;
  for (auto _ : state) packed = Pack(in).size();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
  state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(in.size());
}

void BM_CodecUnpack(benchmark::State& state) {
  const Bytes& in = Input();
  auto packed = std::make_shared<Bytes>(Pack(in));
  Bytes out(in.size());
  for (auto _ : state) {
    CodecFile file(std::make_unique<CodecMemoryFile>(packed));
    Decoder d;
    d.DecoderStart(file);
    // Requests of 4 KB, as a loader asks for pieces of its records.
    for (size_t i = 0; i < out.size(); i += 4096)
      d.DecoderRead(static_cast<int64_t>(std::min<size_t>(4096, out.size() - i)), out.data() + i);
    d.DecoderEnd();
    if (d.Failed()) state.SkipWithError("decoder failed");
  }
  if (out != in) state.SkipWithError("round trip differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// `compress` on the same input, file to file, timed around the child process.
void RunCompress(benchmark::State& state, bool unpack) {
  if (std::system("command -v compress >/dev/null 2>&1") != 0) {
    state.SkipWithError("compress (ncompress) is not installed");
    return;
  }
  std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  std::string raw = dir + "/codec_bench_in", z = dir + "/codec_bench_in.Z",
              out = dir + "/codec_bench_out";
  const Bytes& in = Input();
  std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(in.data()), in.size());
  std::system(("compress -c " + raw + " > " + z).c_str());
  std::string command =
      unpack ? "uncompress -c " + z + " > " + out : "compress -c " + raw + " > " + out;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("compress failed");
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
  std::remove(raw.c_str());
  std::remove(z.c_str());
  std::remove(out.c_str());
}

void BM_NcompressPack(benchmark::State& state) {
  RunCompress(state, false);
}
void BM_NcompressUnpack(benchmark::State& state) {
  RunCompress(state, true);
}

}  // namespace

BENCHMARK(BM_CodecPack)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_CodecUnpack)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_NcompressPack)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_NcompressUnpack)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK_MAIN();
