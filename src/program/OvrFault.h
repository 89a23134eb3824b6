#pragma once
// What went wrong while reading or writing OVR data; the caller turns it into the program's text:
// message 105 "Found Improper Version of " + the name for data that lies, the file-error text for
// a failed read or write, "File seek error" for a failed seek, "Can't open file" for an open.
#include <cstdint>

#include "host/DosTypes.h"

namespace sheetrun::program {

enum class OvrFault : uint8_t {
  kNone,
  kImproperVersion,  // message 105
  kFileError,        // the file-error text of the DOS error
  kSeekError,        // ErrNo 34
  kCantOpen,         // ErrNo 33
};

struct OvrResult {
  OvrFault fault = OvrFault::kNone;
  host::DosError error = host::DosError::kNone;  // for kFileError
  explicit operator bool() const { return fault == OvrFault::kNone; }
  static OvrResult Ok() { return {}; }
  static OvrResult Improper() { return {OvrFault::kImproperVersion}; }
};

}  // namespace sheetrun::program
