// Any bytes as a codec stream: the reader must stop or deliver, never read or write out of bounds.
// The first byte picks the request size; the packed form of the input must also round-trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "program/CodecDecoder.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

using sheetrun::program::CodecFile;
using sheetrun::program::CodecMemoryFile;
using sheetrun::program::Decoder;
using sheetrun::program::Encoder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t piece = 1 + data[0] % 64;
  auto bytes = std::make_shared<std::vector<uint8_t>>(data + 1, data + size);
  {
    CodecFile file(std::make_unique<CodecMemoryFile>(bytes));
    Decoder d;
    d.DecoderStart(file);
    std::vector<uint8_t> out(piece);
    for (int i = 0; i < 4096 && !d.Failed(); ++i) d.DecoderRead(out);
    d.DecoderEnd();
  }
  auto packed = std::make_shared<std::vector<uint8_t>>();
  {
    CodecFile file(std::make_unique<CodecMemoryFile>(packed));
    Encoder e;
    e.EncoderStart(file);
    e.EncoderWrite(*bytes);
    e.EncoderFlush();
  }
  if (packed->size() % 8 != 0) std::abort();
  CodecFile file(std::make_unique<CodecMemoryFile>(packed));
  Decoder d;
  d.DecoderStart(file);
  std::vector<uint8_t> back(bytes->size());
  for (size_t i = 0; i < back.size(); i += piece)
    d.DecoderRead(static_cast<int64_t>(std::min(piece, back.size() - i)), back.data() + i);
  if (d.Failed() || back != *bytes) std::abort();
  return 0;
}
