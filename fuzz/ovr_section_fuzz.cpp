// Any bytes as a program file or a run time with OVR data: locating and reading the program and
// menu sections must end in a result, never read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/MenuSection.h"
#include "program/OvrTrailer.h"
#include "program/ProgramSectionReader.h"

using namespace sheetrun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  file.Seek(static_cast<int64_t>(size));
  program::LocatedSection located;
  if (!program::LocateSection(file, program::SectionKind::kProgram, located)) return 0;
  program::ProgramSection section;
  program::ReadProgramSection(file, located, section);
  file.ClearError();
  file.Seek(located.start);
  program::LocatedSection menu;
  if (!program::LocateSection(file, program::SectionKind::kMenu, menu)) return 0;
  program::MenuSection menus;
  program::ReadMenuSection(file, menus);
  return 0;
}
