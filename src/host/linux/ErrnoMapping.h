#pragma once
// What a failed POSIX call means to a DOS program: device failures become critical errors (the
// handler speaks, the call fails with the critical code + 19), everything else a plain DOS error.
#include <optional>

#include "host/DosTypes.h"

namespace sheetrun::host {

// The critical error behind an errno, if it is a device failure.
std::optional<CriticalCode> CriticalOfErrno(int error_number);
// The DOS error of an errno that is not a device failure. `missing` is returned for ENOENT, since
// only the caller knows whether the file or its directory was missing.
DosError DosErrorOfErrno(int error_number, DosError missing = DosError::kFileNotFound);

}  // namespace sheetrun::host
