#pragma once
// The DOS file service vocabulary shared by every file-system host: access and denial modes,
// error codes (as DOS returns them from interrupt 21h) and directory entries.
#include <cstdint>
#include <string>

#include "host/Clock.h"

namespace sheetrun::host {

enum class DosAccess : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };

// What an open denies to every other open of the same file (DOS file sharing).
enum class DosShare : uint8_t {
  kCompatibility = 0,
  kDenyAll = 1,
  kDenyWrite = 2,
  kDenyRead = 3,
  kDenyNone = 4,
};

enum class DosDisposition : uint8_t {
  kOpenExisting,    // fails with kFileNotFound when missing
  kCreateTruncate,  // created or emptied
  // A new private file: fails with kFileExists when the name is taken, never follows a symbolic
  // link, readable and writable by the owner only (swap files that hold the user's cells).
  kCreateNewPrivate,
};

// DOS error codes as interrupt 21h returns them. Codes 19 and up are the critical errors
// (critical code + 19) that a failed call returns after the critical-error handler ran.
enum class DosError : uint16_t {
  kNone = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInsufficientMemory = 8,
  kInvalidDrive = 15,
  kRemoveCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kDriveNotReady = 21,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kSharingViolation = 32,
  kLockViolation = 33,
  kDiskFull = 39,
  kFileExists = 80,
};

// Critical-error codes (interrupt 24h, DI low byte).
enum class CriticalCode : uint8_t {
  kWriteProtected = 0,
  kUnknownUnit = 1,
  kDriveNotReady = 2,
  kUnknownCommand = 3,
  kCrcError = 4,
  kSeekError = 6,
  kUnknownMedia = 7,
  kSectorNotFound = 8,
  kPrinterOutOfPaper = 9,
  kWriteFault = 10,
  kReadFault = 11,
  kGeneralFailure = 12,
};

inline DosError CriticalToDosError(CriticalCode code) {
  return static_cast<DosError>(static_cast<uint16_t>(code) + 19);
}

// Called by a host file system when a device fails, before the call returns its error; stands for
// the program's interrupt 24h handler. The handler shows its message and the call then fails.
class CriticalErrorHandler {
 public:
  virtual ~CriticalErrorHandler() = default;
  // extended_error: the DOS extended error (32 for a sharing violation); character_device: the
  // failing device is a character device (printer, serial port), which fails without a message.
  virtual void OnCriticalError(CriticalCode code, DosError extended_error,
                               bool character_device) = 0;
};

// File attributes as DOS keeps them.
enum DosAttribute : uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeLabel = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

struct DirectoryEntry {
  std::string name;  // 8.3 form in upper case, as a DOS listing shows it
  uint8_t attributes = 0;
  uint32_t size = 0;
  DateTime modified;
};

}  // namespace sheetrun::host
