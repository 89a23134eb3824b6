// Any bytes as a DIF file: items come or the reader stops; nothing runs past the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "files/DifReader.h"
#include "files/TextLines.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

using namespace sheetrun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  files::TextLines lines(file);
  files::DifReader reader(lines);
  if (!reader.SkipHeader()) return 0;
  for (size_t n = 0; n <= size; ++n) {
    files::DifItem item = reader.Next();
    using K = files::DifItem::Kind;
    if (item.kind == K::kEod || item.kind == K::kEndOfFile || item.kind == K::kFormatError ||
        item.kind == K::kIoError) {
      return 0;
    }
  }
  return 0;
}
