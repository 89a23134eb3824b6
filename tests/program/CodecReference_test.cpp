// The codec against its own earlier form (ReferenceCodec.h): the same bytes packed for every input
// however it is handed over, and the same bytes unpacked, the same failures at the same requests
// and the file left at the same place for every stream, good or damaged, including the fuzz seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ReferenceCodec.h"
#include "program/CodecDecoder.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::program {
namespace {

using Bytes = std::vector<uint8_t>;

struct Input {
  std::string name;
  Bytes bytes;
};

Bytes Random(size_t n, uint32_t seed, uint32_t alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<uint8_t>(rng() % alphabet);
  return out;
}

// Cell records, labels, doubles, runs of zeros and blanks, as program sections and packed
// worksheets hold them.
Bytes WorksheetLike(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  const char* labels[] = {"Total", "Expenses", "Income", "Net profit", "Office supplies"};
  Bytes out;
  uint16_t row = 1;
  while (out.size() < n) {
    switch (rng() % 5) {
      case 0:
        for (uint8_t b : {uint8_t(0x02), uint8_t(rng() % 4 << 1), uint8_t(row), uint8_t(row >> 8)})
          out.push_back(b);
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(rng() % 3 ? 0 : rng()));
        ++row;
        break;
      case 1:
        out.push_back('\'');
        for (const char* t = labels[rng() % 5]; *t; ++t) out.push_back(static_cast<uint8_t>(*t));
        break;
      case 2:
        out.insert(out.end(), rng() % 48, 0);
        break;
      case 3:
        out.insert(out.end(), rng() % 24, ' ');
        break;
      default:
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(rng()));
    }
  }
  out.resize(n);
  return out;
}

std::vector<Input> CorpusFiles() {
  std::vector<Input> inputs;
  const std::filesystem::path dir =
      std::filesystem::path(SHEETRUN_SOURCE_DIR) / "fuzz/corpus/codec";
  if (!std::filesystem::is_directory(dir)) return inputs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.push_back({"seed " + entry.path().filename().string(),
                      Bytes(std::istreambuf_iterator<char>(in), {})});
  }
  std::sort(inputs.begin(), inputs.end(),
            [](const Input& a, const Input& b) { return a.name < b.name; });
  return inputs;
}

std::vector<Input> Inputs() {
  std::vector<Input> inputs = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"two bytes", {0x00, 0xFF}},
      // A run makes every new code the one being defined.
      {"run", Bytes(70000, ' ')},
      {"abab", {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a'}},
      // Random bytes fill the dictionary quickly: many clears, at every code width.
      {"random", Random(120000, 1)},
      {"few symbols", Random(200000, 2, 3)},
      {"sixteen symbols", Random(200000, 3, 16)},
      {"worksheet", WorksheetLike(600000, 4)},
      {"small worksheet", WorksheetLike(777, 5)},
  };
  Bytes all_bytes;
  for (int r = 0; r < 40; ++r)
    for (int i = 0; i < 256; ++i) all_bytes.push_back(static_cast<uint8_t>(i * (r + 1)));
  inputs.push_back({"all bytes", all_bytes});
  // Lengths around the group and the dictionary's edges: 3018 distinct pairs fill it.
  for (size_t n : {7u, 8u, 9u, 62u, 63u, 64u, 3017u, 3018u, 3019u, 3020u, 6040u})
    inputs.push_back({"random " + std::to_string(n), Random(n, static_cast<uint32_t>(n))});
  for (Input& seed : CorpusFiles()) inputs.push_back(std::move(seed));
  return inputs;
}

struct Memory {
  std::shared_ptr<Bytes> bytes = std::make_shared<Bytes>();
  CodecFile file{std::make_unique<CodecMemoryFile>(bytes)};
};

// Three streams into one file through one encoder object: the input whole, the input in pieces of
// `piece` bytes, and the input again closed with the end code (as a packed worksheet file ends).
template <typename Writer>
Bytes Pack(const Bytes& input, size_t piece) {
  Memory m;
  Writer w;
  w.EncoderStart(m.file);
  w.EncoderWrite(input);
  w.EncoderFlush();
  w.EncoderStart(m.file);
  for (size_t i = 0; i < input.size(); i += piece)
    w.EncoderWrite(std::min(piece, input.size() - i), input.data() + i);
  w.EncoderFlush();
  w.EncoderStart(m.file);
  w.EncoderWrite(input);
  w.EncoderWrite(0, input.data());
  w.EncoderFinish();
  m.file.Flush();
  return *m.bytes;
}

TEST(CodecReference, PacksTheSameBytesAsBefore) {
  for (const Input& input : Inputs()) {
    for (size_t piece : {1u, 5u, 8u, 4096u, 1u << 20}) {
      const Bytes fast = Pack<Encoder>(input.bytes, piece);
      const Bytes before = Pack<reference::ReferenceEncoder>(input.bytes, piece);
      ASSERT_EQ(fast, before) << input.name << ", pieces of " << piece;
      ASSERT_EQ(fast.size() % 8, 0u) << input.name;
    }
  }
}

// What one decoder did with a stream: every byte delivered, whether each request succeeded, and
// where the file stood after each stream ended.
struct Reading {
  Bytes delivered;
  std::vector<bool> results;
  std::vector<int64_t> positions;
  bool operator==(const Reading&) const = default;
};

// Reads `streams` streams from the stream bytes with requests cycling through `pieces`, each
// stream asked for `count` bytes.
template <typename Reader>
Reading Unpack(const Bytes& stream, size_t count, const std::vector<int64_t>& pieces, int streams) {
  Memory m;
  *m.bytes = stream;
  Reader r;
  Reading reading;
  size_t k = 0;
  for (int s = 0; s < streams; ++s) {
    r.DecoderStart(m.file);
    for (size_t done = 0; done < count;) {
      const int64_t asked = pieces[k++ % pieces.size()];
      const size_t n = asked <= 0 ? 0 : std::min(static_cast<size_t>(asked), count - done);
      Bytes out(n, 0xEE);
      reading.results.push_back(
          r.DecoderRead(asked <= 0 ? asked : static_cast<int64_t>(n), out.data()));
      reading.delivered.insert(reading.delivered.end(), out.begin(), out.end());
      done += n;
      if (asked <= 0 && pieces.size() == 1) break;
    }
    r.DecoderEnd();
    reading.positions.push_back(m.file.Tell());
  }
  return reading;
}

const std::vector<std::vector<int64_t>> kRequestPatterns = {
    {1}, {2, 4, 6, 12}, {4096}, {3, 1000, 0, 1, 17, -1, 65536}, {1 << 22}};

TEST(CodecReference, UnpacksTheSameBytesAsBefore) {
  for (const Input& input : Inputs()) {
    const Bytes packed = Pack<Encoder>(input.bytes, 4096);
    for (const auto& pieces : kRequestPatterns) {
      const Reading fast = Unpack<Decoder>(packed, input.bytes.size(), pieces, 3);
      const Reading before =
          Unpack<reference::ReferenceDecoder>(packed, input.bytes.size(), pieces, 3);
      ASSERT_TRUE(fast == before) << input.name << ", requests of " << pieces.front();
      Bytes three;
      for (int s = 0; s < 3; ++s) three.insert(three.end(), input.bytes.begin(), input.bytes.end());
      ASSERT_TRUE(fast.delivered == three) << input.name;
    }
  }
}

// Damaged copies of good streams and any bytes read as a stream (the fuzz seeds are mostly such
// streams): both decoders stop at the same request, deliver the same bytes up to there and zeros
// after, and leave the file at the same place.
TEST(CodecReference, StopsWhereItStoppedBeforeOnDamagedStreams) {
  std::vector<Input> streams;
  std::mt19937 rng(99);
  for (const Input& input : Inputs()) {
    streams.push_back({input.name + " as a stream", input.bytes});
    if (input.bytes.empty()) continue;
    const Bytes packed = Pack<Encoder>(input.bytes, 4096);
    for (int damage = 0; damage < 6; ++damage) {
      Bytes bad = packed;
      const size_t at = rng() % bad.size();
      switch (damage % 3) {
        case 0:
          bad[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
          break;
        case 1:
          bad.resize(at);
          break;
        default:
          for (size_t i = at; i < std::min(bad.size(), at + 16); ++i) bad[i] = 0xFF;
      }
      streams.push_back({input.name + " damaged " + std::to_string(damage), bad});
    }
  }
  for (const Input& stream : streams) {
    for (const auto& pieces : kRequestPatterns) {
      for (size_t count : {size_t{5000}, size_t{1} << 17}) {
        const Reading fast = Unpack<Decoder>(stream.bytes, count, pieces, 2);
        const Reading before = Unpack<reference::ReferenceDecoder>(stream.bytes, count, pieces, 2);
        ASSERT_TRUE(fast == before) << stream.name << ", requests of " << pieces.front();
      }
    }
  }
}

}  // namespace
}  // namespace sheetrun::program
