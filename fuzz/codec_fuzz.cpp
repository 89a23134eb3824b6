// Any bytes as a codec stream: the reader must stop or deliver, never read or write out of bounds,
// and stop where the codec's earlier form (tests/program/ReferenceCodec.h) stops, with the same
// bytes. The first byte picks the request size; the packed form of the input must be the earlier
// form's bytes and must round-trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/program/ReferenceCodec.h"
#include "program/CodecDecoder.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

using sheetrun::program::CodecFile;
using sheetrun::program::CodecMemoryFile;
using sheetrun::program::Decoder;
using sheetrun::program::Encoder;
using Bytes = std::vector<uint8_t>;

namespace {

// What a reader delivered from the stream with requests of `piece` bytes.
struct Reading {
  Bytes delivered;
  bool failed = false;
  int64_t position = 0;
  bool operator==(const Reading&) const = default;
};

template <typename Reader>
Reading Read(const std::shared_ptr<Bytes>& stream, size_t piece) {
  CodecFile file(std::make_unique<CodecMemoryFile>(stream));
  Reader d;
  d.DecoderStart(file);
  Reading reading;
  Bytes out(piece);
  for (int i = 0; i < 4096 && !d.Failed(); ++i) {
    d.DecoderRead(out);
    reading.delivered.insert(reading.delivered.end(), out.begin(), out.end());
  }
  reading.failed = d.Failed();
  d.DecoderEnd();
  reading.position = file.Tell();
  return reading;
}

template <typename Writer>
Bytes Pack(const Bytes& bytes, size_t piece) {
  auto packed = std::make_shared<Bytes>();
  {
    CodecFile file(std::make_unique<CodecMemoryFile>(packed));
    Writer e;
    e.EncoderStart(file);
    for (size_t i = 0; i < bytes.size(); i += piece)
      e.EncoderWrite(std::min(piece, bytes.size() - i), bytes.data() + i);
    e.EncoderFlush();
  }
  return *packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t piece = 1 + data[0] % 64;
  auto bytes = std::make_shared<Bytes>(data + 1, data + size);
  if (!(Read<Decoder>(bytes, piece) ==
        Read<sheetrun::program::reference::ReferenceDecoder>(bytes, piece))) {
    std::abort();
  }
  const Bytes packed = Pack<Encoder>(*bytes, piece);
  if (packed.size() % 8 != 0) std::abort();
  if (packed != Pack<sheetrun::program::reference::ReferenceEncoder>(*bytes, piece)) std::abort();
  CodecFile file(std::make_unique<CodecMemoryFile>(std::make_shared<Bytes>(packed)));
  Decoder d;
  d.DecoderStart(file);
  Bytes back(bytes->size());
  for (size_t i = 0; i < back.size(); i += piece)
    d.DecoderRead(static_cast<int64_t>(std::min(piece, back.size() - i)), back.data() + i);
  if (d.Failed() || back != *bytes) std::abort();
  return 0;
}
