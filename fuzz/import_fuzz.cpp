// Any bytes as a file to import with Numbers: lines and their items, within the line limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/ImportLines.h"
#include "files/ImportScan.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

using namespace sheetrun;

// Ends at the first result other than kLine, whatever the reason, so a stream that gives no line
// passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  files::ImportLines lines(file);
  std::string line;
  formula::ReaderSettings settings;
  while (lines.Next(line) == files::ImportLines::Result::kLine) {
    // A line of exactly kMaxLine characters is within the limit.
    if (line.size() > files::ImportLines::kMaxLine) std::abort();
    for (const files::ImportItem& item : files::ParseNumbersLine(line, settings)) {
      // The bound is for each item alone: its text cannot outgrow the line it came from.
      if (item.text.size() > line.size()) std::abort();
    }
  }
  return 0;
}
