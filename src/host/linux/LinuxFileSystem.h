#pragma once
// DOS files over POSIX. C: is "/" and its current directory the process's; other letters are
// mapped to host directories (--drive D=DIR); a letter that is not mapped is a drive that is not
// ready. Names are matched without regard to case, new names are created in lower case and
// listings show upper case. Sharing modes are open file description locks (see ShareLocks), so
// that other processes are refused as DOS file sharing would refuse them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/DosDevices.h"
#include "host/DosFileSystem.h"
#include "host/DosPath.h"

namespace sheetrun::host {

class LinuxFileSystem : public DosFileSystem {
 public:
  // drive number (1 = A:) -> host directory. C: is "/" unless the map says otherwise.
  explicit LinuxFileSystem(std::map<int, std::string> drives = {});

  void SetCriticalErrorHandler(CriticalErrorHandler* handler) override { handler_ = handler; }
  // The devices that names such as PRN, LPT1 and COM1 open; without them such names are refused.
  void SetDevices(DosDevices* devices) { devices_ = devices; }
  OpenResult Open(std::string_view path, DosAccess access, DosShare share,
                  DosDisposition disposition) override;
  DosError Delete(std::string_view path) override;
  DosError Rename(std::string_view from, std::string_view to) override;
  // A new file beside the target (see NewFileBeside); Commit renames it over the target.
  OpenResult CreateReplacement(std::string_view target, DosShare share) override;
  DosError MakeDirectory(std::string_view path) override;
  DosError RemoveDirectory(std::string_view path) override;
  DosError GetAttributes(std::string_view path, uint8_t& attributes) override;
  DosError FindFiles(std::string_view pattern, uint8_t attribute_mask,
                     std::vector<DirectoryEntry>& entries) override;
  int CurrentDrive() const override { return paths_.CurrentDrive(); }
  DosError SetCurrentDrive(int drive) override;
  DosError CurrentDirectory(int drive, std::string& directory) override;
  DosError ChangeDirectory(std::string_view path) override;
  DosError FreeSpace(int drive, DiskSpace& space) override;

  // The host path a DOS path stands for (an existing file by any case, else the lower-case name
  // it would be created under); empty when it cannot be reached.
  std::string HostPathOf(std::string_view path);

  // Called by Open between the open(2) and the sharing locks, with the host path: lets a test
  // stand in for another run that acts at that moment.
  void SetBeforeLocksHook(std::function<void(const std::string&)> hook) {
    before_locks_ = std::move(hook);
  }

  // Used by the open files: the handler speaks, the call fails.
  DosError Critical(CriticalCode code, DosError extended = DosError::kNone);

 private:
  DosDevices* devices_ = nullptr;
  struct HostPath {
    std::string path;
    std::vector<std::string> names;  // the host's names of the components
    bool exists = false;
  };

  DosError Locate(std::string_view path, ResolvedPath& resolved);
  // One attempt of Open; `stale` when the file opened lost its name before it was locked.
  OpenResult OpenHost(const HostPath& host, DosAccess access, DosShare share,
                      DosDisposition disposition, bool& stale);
  // The host path of a resolved path; kPathNotFound when a directory on the way is missing.
  DosError Find(const ResolvedPath& path, HostPath& host) const;
  // What Rename checks first: both paths on one ready drive, the source an
  // existing file or directory, the target a plain name whose directory exists.
  DosError LocateMove(std::string_view from, std::string_view to, HostPath& source_host,
                      HostPath& target_host);
  // A failed call's errno: through the handler for device failures.
  DosError Fail(int error_number, DosError missing = DosError::kFileNotFound);

  std::map<int, std::string> roots_;
  DosPath paths_;
  CriticalErrorHandler* handler_ = nullptr;
  std::function<void(const std::string&)> before_locks_;
};

}  // namespace sheetrun::host
