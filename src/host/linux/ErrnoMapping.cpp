/*
 * Translates errno values into DOS terms with two lookups. CriticalOfErrno has to be asked first,
 * because device failures such as EROFS would come out of DosErrorOfErrno as a plain
 * kAccessDenied.
 */
#include "host/linux/ErrnoMapping.h"

#include <cerrno>

namespace sheetrun::host {

std::optional<CriticalCode> CriticalOfErrno(int error_number) {
  switch (error_number) {
    case EROFS:
      return CriticalCode::kWriteProtected;
    case EIO:
      return CriticalCode::kGeneralFailure;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return CriticalCode::kDriveNotReady;
    case EMEDIUMTYPE:
      return CriticalCode::kUnknownMedia;
    default:
      return std::nullopt;
  }
}

DosError DosErrorOfErrno(int error_number, DosError missing) {
  switch (error_number) {
    case 0:
      return DosError::kNone;
    case ENOENT:
      return missing;
    case ENOTDIR:
    case ENAMETOOLONG:
      return DosError::kPathNotFound;
    case EEXIST:
      return DosError::kFileExists;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyOpenFiles;
    case ENOMEM:
      return DosError::kInsufficientMemory;
    case EXDEV:
      return DosError::kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
      return DosError::kDiskFull;
    // A lock held by another process gives EAGAIN, and a lock wait that would deadlock gives
    // EDEADLK.
    case EAGAIN:
    case EDEADLK:
      return DosError::kSharingViolation;
    case EBADF:
      return DosError::kInvalidHandle;
    default:
      return DosError::kAccessDenied;  // EACCES, EPERM, EISDIR, ELOOP, ENOTEMPTY, ...
  }
}

}  // namespace sheetrun::host
