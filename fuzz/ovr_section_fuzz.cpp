// Any bytes as a program file or a run time with OVR data: locating and reading the program and
// menu sections must end in a result, never read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "start/CodecFile.h"
#include "start/CodecMemoryFile.h"
#include "start/MenuSection.h"
#include "start/OvrTrailer.h"
#include "start/ProgramSectionReader.h"

using namespace sheetrun::start;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
  CodecFile file(std::make_unique<CodecMemoryFile>(bytes));
  file.Seek(static_cast<int64_t>(size));
  LocatedSection program;
  if (!LocateSection(file, SectionKind::kProgram, program)) return 0;
  ProgramSection section;
  ReadProgramSection(file, program, section);
  file.ClearError();
  file.Seek(program.start);
  LocatedSection menu;
  if (!LocateSection(file, SectionKind::kMenu, menu)) return 0;
  MenuSection menus;
  ReadMenuSection(file, menus);
  return 0;
}
