#pragma once
// DOS files kept in memory: a map of normalised paths to files and directories on the drives that
// are present (C: at first). Sharing between open handles, byte-range locks, free space, write
// protection and device failures behave as DOS with file sharing loaded; a drive that is not
// present is "not ready", reported through the critical-error handler first.
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "host/DosDevices.h"
#include "host/DosFileSystem.h"
#include "host/DosPath.h"
#include "host/memory/MemoryNode.h"

namespace sheetrun::host {

// The operations a test can make fail with a critical error.
enum class MemoryOperation { kOpen, kRead, kWrite, kAny };

class MemoryFileSystem : public DosFileSystem {
 public:
  explicit MemoryFileSystem(Clock& clock);
  ~MemoryFileSystem() override;

  void SetCriticalErrorHandler(CriticalErrorHandler* handler) override { handler_ = handler; }
  // The devices that names such as PRN, LPT1 and COM1 open; without them such names are refused.
  void SetDevices(DosDevices* devices) { devices_ = devices; }
  OpenResult Open(std::string_view path, DosAccess access, DosShare share,
                  DosDisposition disposition) override;
  DosError Delete(std::string_view path) override;
  DosError Rename(std::string_view from, std::string_view to) override;
  // Named "~SRnnnnn.$$$" (hidden) beside the target until committed; handles open on the old file
  // keep it, under no name.
  OpenResult CreateReplacement(std::string_view target, DosShare share) override;
  DosError MakeDirectory(std::string_view path) override;
  DosError RemoveDirectory(std::string_view path) override;
  DosError GetAttributes(std::string_view path, uint8_t& attributes) override;
  DosError FindFiles(std::string_view pattern, uint8_t attribute_mask,
                     std::vector<DirectoryEntry>& entries) override;
  int CurrentDrive() const override { return paths_.CurrentDrive(); }
  DosError SetCurrentDrive(int drive) override { return paths_.SetCurrentDrive(drive); }
  DosError CurrentDirectory(int drive, std::string& directory) override;
  DosError ChangeDirectory(std::string_view path) override;
  DosError FreeSpace(int drive, DiskSpace& space) override;

  // Setting up and looking inside (paths as DOS paths; parents are made as needed).
  void AddDrive(int drive);
  void RemoveDrive(int drive);
  bool AddFile(std::string_view path, std::string_view bytes, uint8_t attributes = kArchive);
  bool AddDirectory(std::string_view path);
  // A character device whose reads never end (a stand-in for /dev/zero or a pipe).
  bool AddDevice(std::string_view path);
  bool SetAttributes(std::string_view path, uint8_t attributes);
  std::optional<std::string> FileText(std::string_view path) const;
  bool Exists(std::string_view path) const;
  int OpenCount(std::string_view path) const;
  void SetFreeSpace(int drive, uint64_t free_bytes, uint64_t total_bytes);
  void SetWriteProtected(int drive, bool write_protected);
  // The next `times` operations of the kind fail with the critical error `code`, once `after`
  // more of them have worked (a device that fails part way through a file).
  void FailNext(MemoryOperation operation, CriticalCode code, int times = 1, int after = 0);
  int CriticalErrorCount() const { return critical_errors_; }

  // Used by the open files.
  DosError Critical(CriticalCode code, DosError extended = DosError::kNone);
  bool TakeFailure(MemoryOperation operation, CriticalCode& code);
  bool WriteProtected(int drive) const { return write_protected_.contains(drive); }
  uint64_t Grow(int drive, uint64_t bytes);
  void Shrink(int drive, uint64_t bytes);
  DateTime Now() { return clock_.Now(); }
  // Used by the replacement files: the new file takes the target's name; an uncommitted one goes.
  DosError PutInPlace(const ResolvedPath& source, const ResolvedPath& target);
  void Forget(const ResolvedPath& path, const std::shared_ptr<MemoryNode>& node);

 private:
  DosDevices* devices_ = nullptr;
  struct Space {
    uint64_t free_bytes = 16u << 20;
    uint64_t total_bytes = 32u << 20;
  };
  struct Failure {
    MemoryOperation operation;
    CriticalCode code;
    int times;
    int after;
  };

  // Resolves and checks the drive: kNone, the resolve error, or the not-ready critical error.
  DosError Locate(std::string_view path, ResolvedPath& resolved);
  bool Ready(int drive) const { return drives_.contains(drive); }
  std::shared_ptr<MemoryNode> Find(const ResolvedPath& path) const;
  bool IsDirectory(const ResolvedPath& path) const;
  // kNone when the parent directory exists, else kPathNotFound.
  DosError ParentCheck(const ResolvedPath& path) const;
  std::shared_ptr<MemoryNode> Create(const ResolvedPath& path, bool directory);
  bool HasChildren(const ResolvedPath& path) const;
  bool MakeParents(const ResolvedPath& path);

  Clock& clock_;
  CriticalErrorHandler* handler_ = nullptr;
  DosPath paths_;
  std::set<int> drives_;
  std::set<int> write_protected_;
  std::map<int, Space> space_;
  std::map<std::string, std::shared_ptr<MemoryNode>> nodes_;  // by ResolvedPath::Key()
  std::vector<Failure> failures_;
  uint64_t next_order_ = 1;
  uint32_t next_temporary_ = 0;
  int critical_errors_ = 0;
};

}  // namespace sheetrun::host
