/*
 * Replaces a file by way of a temporary one in the same directory, because rename cannot cross
 * file systems. Create resolves the target and opens the temporary, WriteAll fills it through fd_,
 * and Commit syncs, sets permissions and renames, in that order. Until Commit sets committed_,
 * Discard (run by the destructor, a move assignment and the next Create) unlinks path_.
 */
#include "host/linux/NewFileBeside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "host/linux/TemporaryName.h"

namespace sheetrun::host {
namespace {

constexpr int kNameAttempts = 16;

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Where the data of `target` really goes: the file a symbolic link points to.
int ResolveTarget(const std::string& target, std::string& resolved, struct stat& st, bool& exists) {
  resolved = target;
  exists = false;
  // A missing target is no error: exists stays false, and Create then uses mode 0666 less the
  // umask.
  if (lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    // lstat has just seen the link itself, so ENOENT here means that it points to nothing. That is
    // refused as EACCES, and no file is created at the far end.
    if (realpath(target.c_str(), real) == nullptr) return errno == ENOENT ? EACCES : errno;
    resolved = real;
    if (stat(resolved.c_str(), &st) != 0) return errno;
  }
  // A device or FIFO is refused, since the rename would replace the node itself instead of writing
  // to it.
  if (!S_ISREG(st.st_mode)) return EACCES;
  exists = true;
  return 0;
}

}  // namespace

NewFileBeside& NewFileBeside::operator=(NewFileBeside&& other) noexcept {
  if (this == &other) return *this;
  Discard();
  fd_ = other.fd_;
  owns_fd_ = other.owns_fd_;
  committed_ = other.committed_;
  keep_mode_ = other.keep_mode_;
  target_mode_ = other.target_mode_;
  path_ = std::move(other.path_);
  target_ = std::move(other.target_);
  directory_ = std::move(other.directory_);
  other.fd_ = -1;
  other.committed_ = true;  // nothing left for it to remove
  return *this;
}

NewFileBeside::~NewFileBeside() {
  Discard();
}

void NewFileBeside::Discard() {
  // After Commit path_ names the target, so committed_ is what keeps this unlink from deleting the
  // saved file.
  if (!committed_ && !path_.empty()) unlink(path_.c_str());
  if (owns_fd_ && fd_ >= 0) close(fd_);
  fd_ = -1;
  path_.clear();
  committed_ = false;
}

int NewFileBeside::Create(const std::string& target, int flags) {
  Discard();
  struct stat st {};
  bool exists = false;
  if (int error = ResolveTarget(target, target_, st, exists); error != 0) return error;
  keep_mode_ = exists;
  // The mask keeps the permission bits alone: a set-user-ID file of mode 04755 gives 0755.
  target_mode_ = exists ? (st.st_mode & 0777) : 0666;
  directory_ = DirectoryOf(target_);
  TemporaryName::SweepLeftovers(directory_);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = directory_ == "/" ? "/" : directory_ + "/";
    path += TemporaryName::Make();
    int fd = open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                  target_mode_);
    if (fd >= 0) {
      fd_ = fd;
      owns_fd_ = true;
      committed_ = false;
      path_ = std::move(path);
      return 0;
    }
    // Only a taken name or an interrupted open is worth another random name; other errors would
    // come back each time.
    if (errno != EEXIST && errno != EINTR) return errno;
  }
  return EEXIST;
}

int NewFileBeside::WriteAll(const void* bytes, size_t count) {
  const auto* next = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t put = write(fd_, next, count);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    // Without this a write that takes nothing would loop forever, as count would never fall.
    if (put == 0) return ENOSPC;
    next += put;
    count -= static_cast<size_t>(put);
  }
  return 0;
}

int NewFileBeside::Commit() {
  if (fd_ < 0 || path_.empty() || committed_) return EBADF;
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file. EINVAL means the file does not support syncing, which is tolerated.
  if (fsync(fd_) != 0 && errno != EINVAL) return errno;
  // The umask may have cut bits the old file had; the new one gets exactly its permissions.
  if (keep_mode_ && fchmod(fd_, target_mode_) != 0) return errno;
  if (rename(path_.c_str(), target_.c_str()) != 0) return errno;
  committed_ = true;
  path_ = target_;
  // The rename itself reaches the disk with the directory.
  int dir_fd = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return 0;
}

}  // namespace sheetrun::host
