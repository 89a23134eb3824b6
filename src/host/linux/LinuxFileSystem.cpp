/*
 * Serves DOS file calls from host directories, with one root for each drive. Most calls take the
 * same path: Locate resolves the DOS text to a drive and components, Find matches these against
 * the disk without regard to case and tells whether the last one exists, then a system call does
 * the work and Fail turns its errno into a DOS error. Opens go on to OpenHost, which takes the
 * sharing bytes before it hands out a LinuxFile. paths_ holds the current drive and directories;
 * SetCurrentDrive and ChangeDirectory move the process's own directory along with it.
 */
#include "host/linux/LinuxFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "host/DosDevices.h"
#include "host/linux/ErrnoMapping.h"
#include "host/linux/LinuxFile.h"
#include "host/linux/LinuxReplacementFile.h"
#include "host/linux/NewFileBeside.h"
#include "host/linux/ShareLocks.h"

namespace sheetrun::host {
namespace {

// How often an open whose file lost its name meanwhile is made again before it gives up.
constexpr int kReopenAttempts = 8;

// No second slash after a root: "/" and "tmp" give "/tmp".
std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// Changes ASCII letters only, so the bytes of UTF-8 characters stay whole.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The entry of a directory whose name equals `name` without regard to case.
bool FindByCase(const std::string& directory, const std::string& name, std::string& found) {
  // The first match in the order of readdir wins; found is left alone when there is none.
  DIR* dir = opendir(directory.empty() ? "/" : directory.c_str());
  if (dir == nullptr) return false;
  bool hit = false;
  while (dirent* entry = readdir(dir)) {
    if (DosPath::SameName(entry->d_name, name)) {
      found = entry->d_name;
      hit = true;
      break;
    }
  }
  closedir(dir);
  return hit;
}

// Names a DOS program could not type back are left out of listings.
bool Listable(const std::string& name) {
  // The unsigned type matters: as signed char, bytes from 128 up would be negative, fall below 32
  // and hide names with accented letters.
  for (unsigned char c : name) {
    if (c < 32 || c == '\\' || c == ':' || c == '*' || c == '?') return false;
  }
  return !name.empty();
}

// A time_t has whole seconds, so the hundredths are 0.
DateTime FromTime(time_t seconds) {
  struct tm local {};
  localtime_r(&seconds, &local);
  return DateTime{local.tm_year + 1900,
                  local.tm_mon + 1,
                  local.tm_mday,
                  local.tm_hour,
                  local.tm_min,
                  local.tm_sec,
                  0};
}

uint8_t AttributesOf(const std::string& host, const struct stat& st, const std::string& name) {
  uint8_t attributes = S_ISDIR(st.st_mode) ? kDirectory : kArchive;
  // Read-only means that this process may not write the file, as access() judges it; directories
  // never get the bit.
  if (!S_ISDIR(st.st_mode) && access(host.c_str(), W_OK) != 0) attributes |= kReadOnly;
  if (!name.empty() && name[0] == '.') attributes |= kHidden;
  return attributes;
}

// Empty parts are dropped, so "/srv//dos/" gives "srv" and "dos", and "/" gives no parts at all.
std::vector<std::string> SplitHostPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Whether a handle of this or another process has the regular file at `host` open; a file that
// cannot be opened to look counts as not open.
bool OpenElsewhere(const std::string& host) {
  // O_NONBLOCK keeps the look from hanging on a pipe without a writer, and O_NOFOLLOW makes a
  // symbolic link fail instead of opening its target.
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return false;
  bool open_elsewhere = ShareLocks::OpenElsewhere(fd);
  close(fd);
  return open_elsewhere;
}

}  // namespace

// Root directories lose their trailing slashes ("/srv/dos/" becomes "/srv/dos"), except "/"
// itself. Drive numbers out of range and empty directories are ignored, and drive 3, C:, gets "/"
// when no root was given for it.
LinuxFileSystem::LinuxFileSystem(std::map<int, std::string> drives) {
  for (auto& [drive, directory] : drives) {
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    if (drive >= 1 && drive <= DosPath::kDrives && !directory.empty()) roots_[drive] = directory;
  }
  if (!roots_.contains(3)) roots_[3] = "/";
  // C: starts in the process's directory when that lies under C:'s root.
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) != nullptr) {
    std::string cwd = buffer;
    const std::string& root = roots_[3];
    // Under another root, the prefix must end at a slash or at the end of the text: with root
    // "/srv/dos", "/srv/dos/games" starts C: in games, while "/srv/dosbox" does not count as
    // inside.
    if (root == "/") {
      paths_.SetCurrentDirectory(3, SplitHostPath(cwd));
    } else if (cwd.compare(0, root.size(), root) == 0 &&
               (cwd.size() == root.size() || cwd[root.size()] == '/')) {
      paths_.SetCurrentDirectory(3, SplitHostPath(cwd.substr(root.size())));
    }
  }
}

// Tells the handler, if one is set, and returns the error that the DOS call is to give. A caller
// can pass extended to return something other than the usual error for the code.
DosError LinuxFileSystem::Critical(CriticalCode code, DosError extended) {
  DosError result = extended != DosError::kNone ? extended : CriticalToDosError(code);
  if (handler_ != nullptr) handler_->OnCriticalError(code, result, false);
  return result;
}

// Critical codes go to the handler first; other errors are mapped quietly, with missing passed on
// so that a caller can choose between file and path not found.
DosError LinuxFileSystem::Fail(int error_number, DosError missing) {
  if (auto code = CriticalOfErrno(error_number)) return Critical(*code);
  return DosErrorOfErrno(error_number, missing);
}

DosError LinuxFileSystem::Locate(std::string_view path, ResolvedPath& resolved) {
  if (DosError error = paths_.Resolve(path, resolved); error != DosError::kNone) return error;
  // A valid drive letter without a root directory behaves like a drive with no disk in it, and the
  // handler hears of it.
  if (!roots_.contains(resolved.drive)) return Critical(CriticalCode::kDriveNotReady);
  return DosError::kNone;
}

// Walks down from the drive's root one component at a time. A missing last component is no error:
// the result then has exists false and the path where the file would be created. Callers must
// therefore test exists themselves.
DosError LinuxFileSystem::Find(const ResolvedPath& path, HostPath& host) const {
  auto root = roots_.find(path.drive);
  if (root == roots_.end()) return DosError::kPathNotFound;
  host = HostPath{root->second, {}, true};
  for (size_t i = 0; i < path.components.size(); ++i) {
    const std::string& component = path.components[i];
    bool last = i + 1 == path.components.size();
    std::string candidate = Join(host.path, component);
    struct stat st {};
    std::string name = component;
    // The exact spelling is tried first, which saves reading the directory and settles which file
    // is meant when two names differ only in case. lstat lets a link whose target is gone still
    // count as an existing name.
    if (lstat(candidate.c_str(), &st) != 0) {
      if (!FindByCase(host.path, component, name)) {
        if (!last) return DosError::kPathNotFound;
        // New names are made in lower case: NEW.TXT in /data becomes /data/new.txt.
        host.path = Join(host.path, Lower(component));
        host.names.push_back(Lower(component));
        host.exists = false;
        return DosError::kNone;
      }
      candidate = Join(host.path, name);
    }
    // Here stat follows links, so a link to a directory may stand in the middle of a path.
    if (!last && (stat(candidate.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
      return DosError::kPathNotFound;
    }
    host.path = candidate;
    host.names.push_back(name);
  }
  return DosError::kNone;
}

std::string LinuxFileSystem::HostPathOf(std::string_view path) {
  ResolvedPath resolved;
  HostPath host;
  // Uses Resolve and not Locate, so a drive without a root gives an empty string and does not call
  // the critical error handler.
  if (paths_.Resolve(path, resolved) != DosError::kNone) return {};
  if (Find(resolved, host) != DosError::kNone) return {};
  return host.path;
}

OpenResult LinuxFileSystem::Open(std::string_view path, DosAccess access, DosShare share,
                                 DosDisposition disposition) {
  // Device names are tested before the path is resolved, so they need no drive or directory on the
  // host.
  if (DosDevice device = DeviceOfName(path); device != DosDevice::kNone) {
    return devices_ != nullptr ? devices_->Open(device)
                               : OpenResult{nullptr, DosError::kAccessDenied};
  }
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return {nullptr, error};
  if (resolved.IsRoot()) return {nullptr, DosError::kAccessDenied};
  if (DosPath::HasWildcards(resolved.Name())) return {nullptr, DosError::kFileNotFound};
  // Another run may put a new file in the name's place (its save) between our open and our
  // sharing locks: what we would hold is then a file no longer under that name, and a
  // reservation of it would let us save over the other run's file later. Such an open is made
  // again, onto the file that now has the name.
  for (int attempt = 0;; ++attempt) {
    // Find runs again in each round, since the name may by now belong to another file or to none.
    HostPath host;
    if (DosError error = Find(resolved, host); error != DosError::kNone) return {nullptr, error};
    bool stale = false;
    OpenResult result = OpenHost(host, access, share, disposition, stale);
    // After the last attempt the sharing violation set by OpenHost goes to the caller.
    if (!stale || attempt + 1 >= kReopenAttempts) return result;
  }
}

// Opens, checks and locks one host file. The order matters: the type check and the sharing bytes
// come before the truncation, and stale is set when the name no longer leads to the opened file,
// which tells Open to try again.
OpenResult LinuxFileSystem::OpenHost(const HostPath& host, DosAccess access, DosShare share,
                                     DosDisposition disposition, bool& stale) {
  bool creating = disposition != DosDisposition::kOpenExisting;
  if (!creating && !host.exists) return {nullptr, DosError::kFileNotFound};
  if (disposition == DosDisposition::kCreateNewPrivate && host.exists) {
    return {nullptr, DosError::kFileExists};
  }
  // A created file is always open for writing; the handle still allows only what was asked.
  DosAccess open_access = creating && access == DosAccess::kRead ? DosAccess::kReadWrite : access;
  // O_NONBLOCK keeps open from waiting for the other end of a pipe; it is taken off again once the
  // type is known.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  flags |= open_access == DosAccess::kRead    ? O_RDONLY
           : open_access == DosAccess::kWrite ? O_WRONLY
                                              : O_RDWR;
  mode_t mode = 0666;
  bool created = false;
  int fd = -1;
  if (disposition == DosDisposition::kCreateNewPrivate) {
    // No second try without O_EXCL here: a private file must be new, and mode 0600 keeps it to its
    // owner.
    fd = open(host.path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    created = fd >= 0;
  } else if (creating && !host.exists) {
    // O_EXCL tells for certain whether this call made the file. If another process was quicker,
    // the file is opened as an existing one and created stays false, so it is not deleted on a
    // refusal.
    fd = open(host.path.c_str(), flags | O_CREAT | O_EXCL, mode);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = open(host.path.c_str(), flags, mode);
  } else {
    fd = open(host.path.c_str(), flags, mode);
  }
  if (fd < 0) {
    // A file on a read-only file system is one this run may only read, as a file it lacks the
    // right to write: both lead to loading it without a reservation.
    if (errno == EROFS && !creating) return {nullptr, DosError::kAccessDenied};
    return {nullptr, Fail(errno, creating ? DosError::kPathNotFound : DosError::kFileNotFound)};
  }

  int lock_fd = fd;
  // Undoes the open on every later failure: closes the descriptors, and removes the file if this
  // call created it.
  auto refuse = [&](DosError error) {
    if (lock_fd != fd) close(lock_fd);
    close(fd);
    if (created) unlink(host.path.c_str());
    return OpenResult{nullptr, error};
  };
  struct stat st {};
  if (fstat(fd, &st) != 0) return refuse(Fail(errno));
  // Directories and sockets are not files a DOS program can open; character devices and pipes
  // open as the DOS devices they stand for, which the callers that want files refuse.
  const bool device = S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
  if (!S_ISREG(st.st_mode) && !device) return refuse(DosError::kAccessDenied);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  if (open_access == DosAccess::kWrite) {
    // Read locks need a descriptor that reads; without read permission the sharing bytes are
    // still checked, only not held.
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    // Opening through /proc reaches the very file that fd holds, even if its name has changed
    // hands since.
    int reader = open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    lock_fd = reader >= 0 ? reader : fd;
  }
  // The hook runs in the gap that the stale check covers: the file is open, its sharing bytes are
  // not yet taken.
  if (before_locks_) before_locks_(host.path);
  // The mode has the access that was asked for, not the wider open_access, so a file created for
  // reading refuses writes in LinuxFile.
  OpenMode open_mode{access, share};
  if (DosError error = ShareLocks::Acquire(lock_fd, open_mode); error != DosError::kNone) {
    return refuse(error);
  }
  if (S_ISREG(st.st_mode) && !created) {
    struct stat named {};
    // Device and inode numbers together identify a file; if either differs, the name now leads
    // elsewhere.
    if (stat(host.path.c_str(), &named) != 0 || named.st_dev != st.st_dev ||
        named.st_ino != st.st_ino) {
      stale = true;
      return refuse(DosError::kSharingViolation);
    }
  }
  // Truncation waits until the sharing bytes are held, as O_TRUNC in open would empty a file that
  // another program has open and does not share.
  if (disposition == DosDisposition::kCreateTruncate && !created && !device) {
    while (ftruncate(fd, 0) != 0) {
      if (errno != EINTR) return refuse(Fail(errno));
    }
  }
  // LinuxFile owns the descriptors from here on, so refuse must not be used after this.
  return {std::make_unique<LinuxFile>(*this, fd, lock_fd, open_mode, device), DosError::kNone};
}

// Makes a new file next to the target and wraps it with the target's sharing mode. The target need
// not exist, but its directory must, or Find fails.
OpenResult LinuxFileSystem::CreateReplacement(std::string_view target, DosShare share) {
  // A device takes bytes as they come: there is no file to put in its place.
  if (DeviceOfName(target) != DosDevice::kNone) return {nullptr, DosError::kAccessDenied};
  ResolvedPath resolved;
  if (DosError error = Locate(target, resolved); error != DosError::kNone) return {nullptr, error};
  if (resolved.IsRoot() || DosPath::HasWildcards(resolved.Name())) {
    return {nullptr, DosError::kAccessDenied};
  }
  HostPath host;
  if (DosError error = Find(resolved, host); error != DosError::kNone) return {nullptr, error};
  auto file = std::make_unique<NewFileBeside>();
  // Create returns 0 or an errno value, not a descriptor.
  if (int error_number = file->Create(host.path, O_RDWR); error_number != 0) {
    return {nullptr, Fail(error_number, DosError::kPathNotFound)};
  }
  OpenMode mode{DosAccess::kReadWrite, share};
  // A name of its own that nobody else knows: nobody else can hold its sharing bytes.
  ShareLocks::Acquire(file->Fd(), mode);
  return {std::make_unique<LinuxReplacementFile>(*this, std::move(file), mode), DosError::kNone};
}

DosError LinuxFileSystem::Delete(std::string_view path) {
  if (DeviceOfName(path) != DosDevice::kNone) return DosError::kAccessDenied;
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  HostPath host;
  if (DosError error = Find(resolved, host); error != DosError::kNone) return error;
  if (resolved.IsRoot() || !host.exists || DosPath::HasWildcards(resolved.Name())) {
    return DosError::kFileNotFound;
  }
  struct stat st {};
  // lstat looks at a link itself, in step with unlink, which removes the link and not its target.
  if (lstat(host.path.c_str(), &st) != 0) return Fail(errno);
  if (S_ISDIR(st.st_mode)) return DosError::kAccessDenied;
  // DOS refuses to delete a file that some handle has open.
  if (S_ISREG(st.st_mode) && OpenElsewhere(host.path)) return DosError::kAccessDenied;
  if (unlink(host.path.c_str()) != 0) return Fail(errno);
  return DosError::kNone;
}

// Checks both names for Rename. The source must exist; the target may be missing, and whether it
// exists is left to the caller.
DosError LinuxFileSystem::LocateMove(std::string_view from, std::string_view to,
                                     HostPath& source_host, HostPath& target_host) {
  ResolvedPath source, target;
  if (DosError error = Locate(from, source); error != DosError::kNone) return error;
  if (DosError error = Locate(to, target); error != DosError::kNone) return error;
  // Compares DOS drives: two drives are different devices even when both roots lie on one host
  // file system.
  if (source.drive != target.drive) return DosError::kNotSameDevice;
  if (DosError error = Find(source, source_host); error != DosError::kNone) return error;
  if (source.IsRoot() || !source_host.exists) return DosError::kFileNotFound;
  if (DosError error = Find(target, target_host); error != DosError::kNone) return error;
  if (target.IsRoot() || DosPath::HasWildcards(target.Name())) return DosError::kAccessDenied;
  return DosError::kNone;
}

DosError LinuxFileSystem::Rename(std::string_view from, std::string_view to) {
  if (DeviceOfName(from) != DosDevice::kNone || DeviceOfName(to) != DosDevice::kNone) {
    return DosError::kAccessDenied;
  }
  HostPath source_host, target_host;
  if (DosError error = LocateMove(from, to, source_host, target_host); error != DosError::kNone) {
    return error;
  }
  // A name that differs only in case is the same file: nothing to do.
  if (source_host.path == target_host.path) return DosError::kNone;
  // This gives the answer for the common case; RENAME_NOREPLACE below holds it for a file that
  // appears after the check.
  if (target_host.exists) return DosError::kAccessDenied;
  struct stat st {};
  if (lstat(source_host.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      OpenElsewhere(source_host.path)) {
    return DosError::kAccessDenied;
  }
  // Never replaces a file that appeared meanwhile: DOS rename does not overwrite.
  if (renameat2(AT_FDCWD, source_host.path.c_str(), AT_FDCWD, target_host.path.c_str(),
                RENAME_NOREPLACE) != 0) {
    return errno == EEXIST ? DosError::kAccessDenied : Fail(errno);
  }
  return DosError::kNone;
}

DosError LinuxFileSystem::MakeDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  if (resolved.IsRoot() || DosPath::HasWildcards(resolved.Name())) return DosError::kAccessDenied;
  HostPath host;
  if (DosError error = Find(resolved, host); error != DosError::kNone) return error;
  if (host.exists) return DosError::kAccessDenied;
  if (mkdir(host.path.c_str(), 0777) != 0) {
    // Another process can make the directory between Find and mkdir; the answer is then the same
    // as for one that existed before.
    return errno == EEXIST ? DosError::kAccessDenied : Fail(errno, DosError::kPathNotFound);
  }
  return DosError::kNone;
}

DosError LinuxFileSystem::RemoveDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  if (resolved.IsRoot()) return DosError::kAccessDenied;
  HostPath host;
  if (DosError error = Find(resolved, host); error != DosError::kNone) return error;
  if (!host.exists) return DosError::kPathNotFound;
  // Asked before rmdir, because Linux lets a process remove the directory it stands in.
  if (paths_.IsCurrentDirectory(resolved)) return DosError::kRemoveCurrentDirectory;
  if (rmdir(host.path.c_str()) != 0) {
    // The name exists but is a file.
    if (errno == ENOTDIR) return DosError::kPathNotFound;
    return Fail(errno, DosError::kPathNotFound);
  }
  return DosError::kNone;
}

DosError LinuxFileSystem::GetAttributes(std::string_view path, uint8_t& attributes) {
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  HostPath host;
  if (DosError error = Find(resolved, host); error != DosError::kNone) return error;
  if (!host.exists) return DosError::kFileNotFound;
  struct stat st {};
  if (stat(host.path.c_str(), &st) != 0) return Fail(errno);
  // The root has no components, so host.names is empty there and back() must not be called.
  attributes =
      resolved.IsRoot() ? uint8_t{kDirectory} : AttributesOf(host.path, st, host.names.back());
  return DosError::kNone;
}

// Lists the parent directory and matches its names against the last component. Names come back in
// upper case and sorted, with the dot entries, where the directory has them, in front.
DosError LinuxFileSystem::FindFiles(std::string_view pattern, uint8_t attribute_mask,
                                    std::vector<DirectoryEntry>& entries) {
  entries.clear();
  ResolvedPath resolved;
  if (DosError error = Locate(pattern, resolved); error != DosError::kNone) return error;
  if (resolved.IsRoot()) return DosError::kPathNotFound;
  ResolvedPath directory = resolved.Parent();
  HostPath host;
  if (Find(directory, host) != DosError::kNone || !host.exists) return DosError::kPathNotFound;
  DIR* dir = opendir(host.path.c_str());
  if (dir == nullptr)
    return errno == ENOTDIR ? DosError::kPathNotFound : Fail(errno, DosError::kPathNotFound);
  const std::string name_pattern = resolved.Name();
  std::vector<DirectoryEntry> found;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !Listable(name)) continue;
    if (!DosPath::Matches(name_pattern, name)) continue;
    std::string full = Join(host.path, name);
    struct stat st {};
    // Skips entries that vanished since readdir, and links without a target.
    if (stat(full.c_str(), &st) != 0) continue;
    uint8_t attributes = AttributesOf(full, st, name);
    if (!DosPath::FindWants(attributes, attribute_mask)) continue;
    // DOS sizes have 32 bits, so a file of 5,368,709,120 bytes is listed with 4,294,967,295.
    uint32_t size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
    if (S_ISDIR(st.st_mode)) size = 0;
    found.push_back(DirectoryEntry{DosPath::Upper(name), attributes, size, FromTime(st.st_mtime)});
  }
  closedir(dir);
  // readdir gives no useful order; sorting makes the listing the same each time.
  std::sort(found.begin(), found.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  if (DosPath::ListsDotEntries(directory, attribute_mask)) {
    struct stat st {};
    DateTime modified = stat(host.path.c_str(), &st) == 0 ? FromTime(st.st_mtime) : DateTime{};
    DosPath::AddDotEntries(name_pattern, modified, entries);
  }
  entries.insert(entries.end(), found.begin(), found.end());
  // No match is reported as an error, not as an empty list.
  return entries.empty() ? DosError::kNoMoreFiles : DosError::kNone;
}

DosError LinuxFileSystem::SetCurrentDrive(int drive) {
  // The DOS side changes first and decides the result; moving the process below is an extra whose
  // failure is ignored.
  if (DosError error = paths_.SetCurrentDrive(drive); error != DosError::kNone) return error;
  // Commands handed to the shell run where the DOS program stands.
  ResolvedPath current;
  current.drive = drive;
  current.components = paths_.CurrentDirectory(drive);
  HostPath host;
  if (Find(current, host) == DosError::kNone && host.exists) {
    if (chdir(host.path.c_str()) != 0) { /* the DOS view stays; the shell starts elsewhere */
    }
  }
  return DosError::kNone;
}

DosError LinuxFileSystem::CurrentDirectory(int drive, std::string& directory) {
  return paths_.CurrentDirectoryText(drive, directory);
}

DosError LinuxFileSystem::ChangeDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  HostPath host;
  if (Find(resolved, host) != DosError::kNone || !host.exists) return DosError::kPathNotFound;
  struct stat st {};
  if (stat(host.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosError::kPathNotFound;
  // The process moves only for the current drive; for another drive the directory is just
  // remembered. chdir comes before paths_ is changed, so a failure leaves the DOS view as it was.
  if (resolved.drive == paths_.CurrentDrive() && chdir(host.path.c_str()) != 0) {
    return Fail(errno, DosError::kPathNotFound);
  }
  // Stores the names as spelled on disk, so later lookups through this directory match at the
  // first lstat.
  paths_.SetCurrentDirectory(resolved.drive, host.names);
  return DosError::kNone;
}

DosError LinuxFileSystem::FreeSpace(int drive, DiskSpace& space) {
  if (DosError error = paths_.NamedDrive(drive); error != DosError::kNone) return error;
  auto root = roots_.find(drive);
  if (root == roots_.end()) return Critical(CriticalCode::kDriveNotReady);
  struct statvfs vfs {};
  if (statvfs(root->second.c_str(), &vfs) != 0) return Fail(errno);
  // f_bavail leaves out blocks reserved for root. The cast comes before the multiplication, which
  // is then done in 64 bits: 1,000 blocks of 4,096 bytes are 4,096,000 bytes.
  space.free_bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  space.total_bytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return DosError::kNone;
}

}  // namespace sheetrun::host
