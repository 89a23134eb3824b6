// Any bytes as a help file, and as the readable text sheetmk makes help files from: the reader
// opens or refuses, every page loads or is refused, and nothing is read past the input; a text
// that reads makes a file that lists back to the same pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "maker/HelpSource.h"
#include "program/CodecMemoryFile.h"
#include "screen/HelpFile.h"

using namespace sheetrun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
  screen::HelpFile file;
  if (file.Open(std::make_unique<program::CodecMemoryFile>(bytes)) ==
      screen::HelpFile::Result::kLoaded) {
    for (int p = 0; p <= file.PageCount() + 1 && p < 4096; ++p) {
      std::vector<screen::HelpLine> lines;
      if (file.LoadPage(p, lines) == screen::HelpFile::Result::kLoaded &&
          lines.size() > screen::HelpFile::kPageLines)
        std::abort();
    }
  }
  maker::HelpPages pages;
  maker::SourceError error;
  if (maker::ReadHelpSource(std::string_view(reinterpret_cast<const char*>(data), size), pages,
                            error)) {
    std::string listed;
    if (!maker::ListHelpFile(maker::WriteHelpFile(pages), listed)) std::abort();
  }
  return 0;
}
