// Any bytes as a printer device text and as a setup string, as a program file's settings hold
// them: reading them must end with a result, never read past the text, and a serial line it
// accepts must be one the PC could set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "print/DeviceText.h"
#include "print/SetupCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sheetrun::print::SerialLine line = sheetrun::print::ParseSerialSettings(text);
  if (line.result == sheetrun::print::SerialLine::Result::kOk) {
    if (sheetrun::print::DivisorOfSpeed(line.settings.baud) == 0) std::abort();
    if (line.settings.data_bits < 5 || line.settings.data_bits > 8) std::abort();
  }
  sheetrun::print::ClassifyDevice(text);
  if (sheetrun::print::ExpandCodes(text).size() > text.size()) std::abort();
  return 0;
}
