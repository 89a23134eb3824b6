#pragma once
// DOS files, directories and drives. Paths are DOS paths ("C:\DIR\FILE.EXT", "\" and "/" both
// accepted, any case); how they reach real storage is the host's. Every call returns its DOS error
// code; device failures also go through the CriticalErrorHandler first, as interrupt 24h did.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/DosTypes.h"

namespace sheetrun::host {

struct IoResult {
  int64_t count = 0;  // bytes moved
  DosError error = DosError::kNone;
};

class DosFile {
 public:
  virtual ~DosFile() = default;
  virtual IoResult Read(std::span<uint8_t> buffer) = 0;
  // A short count without error means the disk is full (as DOS reports it).
  virtual IoResult Write(std::span<const uint8_t> bytes) = 0;
  virtual DosError Seek(int64_t offset) = 0;
  virtual int64_t Tell() const = 0;
  virtual int64_t Size() const = 0;
  // Cuts or extends the file to the current position (DOS: a write of 0 bytes).
  virtual DosError Truncate() = 0;
  // Data reaches the disk (before a rename makes it the file of record).
  virtual DosError Sync() = 0;
  // Byte-range locks of interrupt 21h function 5Ch, seen by every other open of the file.
  virtual DosError Lock(int64_t offset, int64_t length) = 0;
  virtual DosError Unlock(int64_t offset, int64_t length) = 0;
  // A character device or a pipe rather than a file on a disk (what IOCTL 4400h reports in bit
  // 7): reading one may never end, so worksheet, import and DIF files refuse it.
  virtual bool IsDevice() const { return false; }
  // For a file made by DosFileSystem::CreateReplacement: syncs it and puts it in its target's
  // place in one step, with the target's permissions. The handle stays open, with its sharing
  // mode, on the file now under the target's name. Any other file: kInvalidFunction.
  virtual DosError Commit() { return DosError::kInvalidFunction; }
};

struct OpenResult {
  std::unique_ptr<DosFile> file;  // null on failure
  DosError error = DosError::kNone;
};

struct DiskSpace {
  uint64_t free_bytes = 0;
  uint64_t total_bytes = 0;
};

class DosFileSystem {
 public:
  virtual ~DosFileSystem() = default;

  virtual void SetCriticalErrorHandler(CriticalErrorHandler* handler) = 0;

  virtual OpenResult Open(std::string_view path, DosAccess access, DosShare share,
                          DosDisposition disposition) = 0;
  virtual DosError Delete(std::string_view path) = 0;
  virtual DosError Rename(std::string_view from, std::string_view to) = 0;
  // A new file that is to take the place of `target` (which may exist or not): opened for reading
  // and writing with the sharing mode given, under a name of its own that no other run can know.
  // Its Commit puts it in the target's place in one step while the handle stays open, so the file
  // is never without a holder; destroyed uncommitted, it is removed and the target is untouched.
  // Every file of record the program writes is written this way.
  virtual OpenResult CreateReplacement(std::string_view target, DosShare share) = 0;
  virtual DosError MakeDirectory(std::string_view path) = 0;
  virtual DosError RemoveDirectory(std::string_view path) = 0;
  // Attributes of a file or directory; kFileNotFound / kPathNotFound when missing.
  virtual DosError GetAttributes(std::string_view path, uint8_t& attributes) = 0;
  // Find first/next in one call: the entries matching a pattern ("*.WK1", "?" and "*" as DOS
  // matches them) whose attributes fit the mask (normal files always, plus the masked kinds).
  virtual DosError FindFiles(std::string_view pattern, uint8_t attribute_mask,
                             std::vector<DirectoryEntry>& entries) = 0;

  // Drives are numbered 1 = A:, 2 = B:, 3 = C: ...
  virtual int CurrentDrive() const = 0;
  virtual DosError SetCurrentDrive(int drive) = 0;
  // The current directory of a drive without drive and leading backslash ("DIR\SUB", "" at the
  // root), as DOS function 47h gives it.
  virtual DosError CurrentDirectory(int drive, std::string& directory) = 0;
  virtual DosError ChangeDirectory(std::string_view path) = 0;
  virtual DosError FreeSpace(int drive, DiskSpace& space) = 0;
};

}  // namespace sheetrun::host
