// Any bytes as a VID colour file: three tables come out only when the file is exactly their
// stream, and what comes out writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "commands/ColourFile.h"
#include "program/CodecMemoryFile.h"

using namespace sheetrun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
  program::CodecMemoryFile file(bytes);
  commands::ColourFileTables tables;
  host::DosError error = host::DosError::kNone;
  if (commands::ReadColourFile(file, tables, error) != commands::ColourFileResult::kDone) return 0;
  program::CodecMemoryFile again;
  commands::WriteColourFile(again, tables, error);
  if (*again.Bytes() != *bytes) std::abort();
  return 0;
}
