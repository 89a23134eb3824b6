/*
 * Commits the new file once, refusing a repeat as an invalid function and passing a nonzero errno
 * to Fail.
 */
#include "host/linux/LinuxReplacementFile.h"

#include "host/linux/ErrnoMapping.h"
#include "host/linux/LinuxFileSystem.h"

namespace sheetrun::host {

DosError LinuxReplacementFile::Commit() {
  if (file_->Committed()) return DosError::kInvalidFunction;
  int error_number = file_->Commit();
  if (error_number == 0) return DosError::kNone;
  return Fail(error_number);
}

}  // namespace sheetrun::host
