// Any text as an application source: reading and building must end in a program or an error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "maker/AppSource.h"
#include "maker/ProgramBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sheetrun::maker;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AppSource source;
  SourceError error;
  BuiltProgram built;
  if (ReadSource(text, source, error)) BuildProgram(source, size % 2 == 0, built, error);
  return 0;
}
