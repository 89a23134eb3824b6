// Any bytes as a worksheet file: the first byte picks the plain or the packed form. The reader
// must deliver records or stop with a bad file, never read out of bounds or run on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "files/WorksheetRecordReader.h"
#include "files/WorksheetStream.h"
#include "start/CodecFile.h"
#include "start/CodecMemoryFile.h"

using namespace sheetrun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool packed = data[0] & 1;
  auto bytes = std::make_shared<std::vector<uint8_t>>(data + 1, data + size);
  start::CodecFile file(std::make_unique<start::CodecMemoryFile>(bytes));
  files::WorksheetInput in(file, packed);
  if (in.Start() != files::WorksheetInput::StartResult::kOk) return 0;
  files::WorksheetRecordReader reader(in);
  files::WorksheetRecord record;
  // Every record takes at least four bytes of the input (or of a bounded expansion of it).
  for (size_t n = 0; n < 64 * size + 64; ++n) {
    if (reader.Next(record) != files::WorksheetRecordReader::Result::kRecord) return 0;
    if (record.kind == files::RecordKind::kEof) return 0;
  }
  return 0;
}
