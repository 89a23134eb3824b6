// The codec against a second, deliberately plain reading of the stream format written here: a
// string-keyed dictionary and a bit list, sharing nothing with the codec's own tables.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "program/CodecDecoder.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::program {
namespace {

using Bytes = std::vector<uint8_t>;

struct BitList {
  std::vector<bool> bits;
  void Put(uint32_t code, int width) {
    for (int i = width - 1; i >= 0; --i) bits.push_back((code >> i) & 1);
  }
  Bytes Groups() const {
    Bytes out;
    for (size_t i = 0; i < bits.size(); i += 8) {
      uint8_t b = 0;
      for (size_t j = 0; j < 8; ++j)
        b = static_cast<uint8_t>(b << 1 | (i + j < bits.size() && bits[i + j]));
      out.push_back(b);
    }
    if (out.size() % 8 != 0) {
      while (out.size() % 8 != 7) out.push_back(0x55);
      out.push_back(0xFF);
    }
    return out;
  }
};

Bytes PlainEncode(const Bytes& input, bool end_code) {
  BitList out;
  std::map<std::string, int> dict;
  int next = 258, width = 9, limit = 512;
  auto code_of = [&](const std::string& s) {
    return s.size() == 1 ? static_cast<uint8_t>(s[0]) : dict.at(s);
  };
  out.Put(256, 9);
  std::string w;
  for (uint8_t b : input) {
    if (w.empty()) {
      w = std::string(1, static_cast<char>(b));
      continue;
    }
    std::string wb = w + static_cast<char>(b);
    if (dict.count(wb)) {
      w = wb;
      continue;
    }
    if (next < 3276) {
      dict[wb] = next++;
      out.Put(code_of(w), width);
      if (next > limit && width < 12) {
        ++width;
        limit = std::min(limit * 2, 3276);
      }
    } else {
      out.Put(code_of(w), width);
      out.Put(256, width);
      dict.clear();
      next = 258, width = 9, limit = 512;
    }
    w = std::string(1, static_cast<char>(b));
  }
  out.Put(w.empty() ? 0 : code_of(w), width);
  if (end_code) out.Put(257, width);
  return out.Groups();
}

// Decodes `count` bytes; stops early (returning what it has) on anything malformed.
Bytes PlainDecode(const Bytes& stream, size_t count) {
  size_t bit = 0;
  auto get = [&](int width, uint32_t& code) {
    if (bit + width > stream.size() * 8) return false;
    code = 0;
    for (int i = 0; i < width; ++i, ++bit)
      code = code << 1 | ((stream[bit / 8] >> (7 - bit % 8)) & 1);
    return true;
  };
  std::vector<std::string> dict;
  std::string out, prev;
  int width = 9, limit = 512;
  uint32_t c;
  while (out.size() < count && get(width, c)) {
    if (c == 256) {
      dict.assign(258, "");
      for (int i = 0; i < 256; ++i) dict[i] = std::string(1, static_cast<char>(i));
      width = 9, limit = 512;
      if (!get(9, c) || c > 255) break;
      prev = dict[c];
      out += prev;
      continue;
    }
    std::string s;
    if (c < dict.size() && c != 256 && c != 257)
      s = dict[c];
    else if (c == dict.size())
      s = prev + prev[0];
    else
      break;
    out += s;
    dict.push_back(prev + s[0]);
    if (static_cast<int>(dict.size()) == limit && width < 12) {
      ++width;
      limit = std::min(limit * 2, 3276);
    }
    prev = s;
  }
  out.resize(std::min(out.size(), count));
  return Bytes(out.begin(), out.end());
}

struct MemoryStream {
  std::shared_ptr<Bytes> bytes = std::make_shared<Bytes>();
  CodecFile file{std::make_unique<CodecMemoryFile>(bytes)};
};

Bytes Encode(const Bytes& input, bool end_code = false, size_t piece = 0) {
  MemoryStream m;
  Encoder e;
  e.EncoderStart(m.file);
  if (piece == 0) {
    e.EncoderWrite(input);
  } else {
    for (size_t i = 0; i < input.size(); i += piece)
      e.EncoderWrite(std::min(piece, input.size() - i), input.data() + i);
  }
  end_code ? e.EncoderFinish() : e.EncoderFlush();
  m.file.Flush();
  return *m.bytes;
}

// Decodes with requests of the given sizes, cycling through them.
Bytes Decode(const Bytes& stream, size_t count, std::vector<size_t> pieces,
             bool* failed = nullptr) {
  MemoryStream m;
  *m.bytes = stream;
  Decoder d;
  d.DecoderStart(m.file);
  Bytes out(count);
  size_t done = 0;
  for (size_t k = 0; done < count; ++k) {
    size_t n = std::min(pieces[k % pieces.size()], count - done);
    d.DecoderRead(static_cast<int64_t>(n), out.data() + done);
    done += n;
  }
  if (failed) *failed = d.Failed();
  d.DecoderEnd();
  return out;
}

Bytes WorksheetLike(size_t n, uint32_t seed) {
  // Cell records: flags, rows counting up, small payloads, with stretches of text and zeros.
  std::mt19937 rng(seed);
  Bytes out;
  int row = 1;
  while (out.size() < n) {
    switch (rng() % 4) {
      case 0:
        for (uint8_t b : {uint8_t(0x02), uint8_t(0x06), uint8_t(row), uint8_t(row >> 8)})
          out.push_back(b);
        ++row;
        break;
      case 1:
        for (const char* t = "Total Expenses"; *t; ++t) out.push_back(static_cast<uint8_t>(*t));
        break;
      case 2:
        out.insert(out.end(), rng() % 40, 0);
        break;
      default:
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(rng() % 16));
    }
  }
  out.resize(n);
  return out;
}

Bytes Random(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

TEST(Codec, EmptyStreamIsClearAndOnePrefixCodeInOneGroup) {
  // 256 and a prefix code 0, nine bits each, then 55h fill and the closing FFh.
  EXPECT_EQ(Encode({}), (Bytes{0x80, 0x00, 0x00, 0x55, 0x55, 0x55, 0x55, 0xFF}));
  EXPECT_EQ(Encode({}), PlainEncode({}, false));
}

TEST(Codec, PaddingFillsOnlyAPartialLastGroup) {
  // n distinct bytes give n + 1 codes of 9 bits. 63 bytes: 576 bits, exactly nine groups.
  auto distinct = [](int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
  };
  Bytes exact = Encode(distinct(63));
  EXPECT_EQ(exact.size(), 72u);
  EXPECT_EQ(exact, PlainEncode(distinct(63), false));
  EXPECT_NE(exact.back(), 0xFF);
  // 5 bytes: 54 bits, 7 bytes written: only the closing FFh.
  Bytes seven = Encode(distinct(5));
  ASSERT_EQ(seven.size(), 8u);
  EXPECT_EQ(seven[7], 0xFF);
  EXPECT_NE(seven[6], 0x55);
  // 1 byte: 18 bits, 3 bytes, then four 55h.
  Bytes three = Encode(distinct(1));
  EXPECT_EQ(Bytes(three.begin() + 3, three.end()), (Bytes{0x55, 0x55, 0x55, 0x55, 0xFF}));
}

struct RoundTripCase {
  const char* name;
  Bytes input;
};

class CodecRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CodecRoundTrip, MatchesThePlainReadingAndSurvivesAnyRequestSizes) {
  const Bytes& input = GetParam().input;
  Bytes packed = Encode(input);
  EXPECT_EQ(packed.size() % 8, 0u);
  EXPECT_EQ(packed, PlainEncode(input, false));
  EXPECT_EQ(Encode(input, false, 7), packed) << "pieces of input change nothing";
  EXPECT_EQ(PlainDecode(packed, input.size()), input);
  EXPECT_EQ(Decode(packed, input.size(), {input.size() + 1}), input);
  EXPECT_EQ(Decode(packed, input.size(), {1}), input);
  EXPECT_EQ(Decode(packed, input.size(), {3, 1000, 1, 17, 4096}), input);
  Bytes finished = Encode(input, true);
  EXPECT_EQ(finished, PlainEncode(input, true));
  EXPECT_EQ(Decode(finished, input.size(), {5}), input);
}

Bytes Repeat(uint8_t b, size_t n) {
  return Bytes(n, b);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CodecRoundTrip,
    ::testing::Values(RoundTripCase{"one_byte", {0x41}},
                      // A run of one byte makes every new code the one being defined.
                      RoundTripCase{"run", Repeat(0x20, 20000)},
                      RoundTripCase{"abab", {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a'}},
                      // Random bytes fill the dictionary quickly: many clears.
                      RoundTripCase{"random", Random(60000, 1)},
                      RoundTripCase{"worksheet", WorksheetLike(200000, 2)},
                      RoundTripCase{"all_bytes",
                                    [] {
                                      Bytes b;
                                      for (int r = 0; r < 40; ++r)
                                        for (int i = 0; i < 256; ++i)
                                          b.push_back(static_cast<uint8_t>(i * (r + 1)));
                                      return b;
                                    }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Codec, FullDictionaryWritesAClearCodeAtThatPoint) {
  // Random input: after 3018 new entries the writer must clear. The plain reading finds the
  // clear code at the same bit position; decoding across it returns the input.
  Bytes input = Random(9000, 7);
  Bytes packed = Encode(input);
  ASSERT_EQ(packed, PlainEncode(input, false));
  // Width steps: 255 codes of 9 bits, 512 of 10, 1024 of 11, 1227 of 12 (entries up to 3275),
  // then the prefix that found no room and the clear code.
  size_t bit = 9 + 255 * 9 + 512 * 10 + 1024 * 11 + 1227 * 12 + 12;
  uint32_t code = 0;
  for (size_t i = bit; i < bit + 12; ++i) code = code << 1 | ((packed[i / 8] >> (7 - i % 8)) & 1);
  EXPECT_EQ(code, 256u);
}

TEST(Codec, StreamsFollowEachOtherInOneFile) {
  Bytes a = WorksheetLike(5000, 3), b = Random(3000, 4);
  MemoryStream m;
  Encoder e;
  for (const Bytes* s : std::vector<const Bytes*>{&a, nullptr, &b}) {
    e.EncoderStart(m.file);
    if (s) e.EncoderWrite(*s);
    e.EncoderFlush();
  }
  m.file.Flush();
  ASSERT_TRUE(m.file.Seek(0));
  Decoder d;
  Bytes ra(a.size()), rb(b.size());
  d.DecoderStart(m.file);
  d.DecoderRead(ra);
  d.DecoderEnd();
  d.DecoderStart(m.file);  // the empty stream: nothing asked, its group passed over
  d.DecoderEnd();
  d.DecoderStart(m.file);
  d.DecoderRead(rb);
  d.DecoderEnd();
  EXPECT_EQ(ra, a);
  EXPECT_EQ(rb, b);
  EXPECT_FALSE(d.Failed());
  EXPECT_EQ(m.file.Tell(), static_cast<int64_t>(m.bytes->size()));
}

TEST(Codec, NegativeCountDeliversNothing) {
  Bytes packed = Encode({1, 2, 3});
  MemoryStream m;
  *m.bytes = packed;
  Decoder d;
  d.DecoderStart(m.file);
  uint8_t x = 9;
  EXPECT_TRUE(d.DecoderRead(-5, &x));
  EXPECT_EQ(x, 9);
  EXPECT_EQ(m.file.Tell(), 0);
}

// Hostile streams, written code by code.
Bytes Codes(const std::vector<std::pair<uint32_t, int>>& codes) {
  BitList b;
  for (auto [c, w] : codes) b.Put(c, w);
  return b.Groups();
}

TEST(Codec, HostileStreamsStopWithAnError) {
  struct Case {
    const char* what;
    Bytes stream;
  };
  std::vector<Case> cases = {
      {"code beyond the next free code", Codes({{256, 9}, {65, 9}, {300, 9}})},
      {"first code not a clear", Codes({{65, 9}, {66, 9}})},
      {"no byte after a clear", Codes({{256, 9}, {300, 9}})},
      {"end code", Codes({{256, 9}, {65, 9}, {257, 9}})},
      {"file ends early", Bytes{0x80, 0x20}},
      {"empty file", Bytes{}},
  };
  // A dictionary that fills without a clear: 3019 codes define entries 258..3276, the next
  // code has no room.
  {
    std::vector<std::pair<uint32_t, int>> codes = {{256, 9}, {65, 9}};
    int next = 258, width = 9, limit = 512;
    while (next <= 3276) {
      codes.push_back({66, width});
      ++next;
      if (next == limit && width < 12) ++width, limit = std::min(limit * 2, 3276);
    }
    codes.push_back({66, width});
    cases.push_back({"dictionary full without a clear", Codes(codes)});
  }
  for (const Case& c : cases) {
    bool failed = false;
    Bytes out = Decode(c.stream, 5000, {5000}, &failed);
    EXPECT_TRUE(failed) << c.what;
    // Whatever was not delivered reads as zeros, never as stale bytes.
    EXPECT_EQ(out.back(), 0) << c.what;
  }
}

TEST(Codec, FailedStreamStaysFailed) {
  Bytes stream = Codes({{256, 9}, {65, 9}, {300, 9}});
  MemoryStream m;
  *m.bytes = stream;
  Decoder d;
  d.DecoderStart(m.file);
  uint8_t buf[4] = {7, 7, 7, 7};
  EXPECT_FALSE(d.DecoderRead(4, buf));
  EXPECT_EQ(buf[0], 'A');
  EXPECT_EQ(buf[1], 0);
  EXPECT_FALSE(d.DecoderRead(1, buf));
  EXPECT_EQ(buf[0], 0);
}

TEST(Codec, RandomBytesNeverCrashTheReader) {
  for (uint32_t seed = 0; seed < 200; ++seed) {
    Bytes noise = Random(64 + seed * 13, seed);
    noise[0] = 0x80;  // most streams then begin with a clear and run a while
    noise[1] &= 0x7F;
    Decode(noise, 20000, {1, 999});
  }
}

}  // namespace
}  // namespace sheetrun::program
