/*
 * Carries out DOS handle calls on a POSIX descriptor. Read and Write check the access mode, then
 * ranges locked by others, then repeat the system call until the buffer is done or nothing more
 * moves. The position belongs to this object and not to the kernel, so Seek makes no system call
 * and Truncate cuts at position_. Fail sends device failures to the critical error handler of the
 * file system.
 */
#include "host/linux/LinuxFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/linux/ErrnoMapping.h"
#include "host/linux/LinuxFileSystem.h"
#include "host/linux/ShareLocks.h"

namespace sheetrun::host {

// Takes over both descriptors. A lock_fd equal to fd is stored as -1, so that the destructor does
// not close one descriptor twice.
LinuxFile::LinuxFile(LinuxFileSystem& system, int fd, int lock_fd, OpenMode mode, bool device)
    : system_(system),
      fd_(fd),
      lock_fd_(lock_fd == fd ? -1 : lock_fd),
      mode_(mode),
      device_(device) {}

LinuxFile::~LinuxFile() {
  if (lock_fd_ >= 0) close(lock_fd_);
  close(fd_);
}

DosError LinuxFile::Fail(int error_number) {
  if (auto code = CriticalOfErrno(error_number)) return system_.Critical(*code);
  return DosErrorOfErrno(error_number);
}

IoResult LinuxFile::Read(std::span<uint8_t> buffer) {
  if (!AccessReads(mode_.access)) return IoResult{0, DosError::kAccessDenied};
  if (ShareLocks::RangeLockedElsewhere(LockFd(), position_, static_cast<int64_t>(buffer.size()))) {
    // The handler is told of a general failure, while the caller gets the sharing violation.
    return IoResult{0,
                    system_.Critical(CriticalCode::kGeneralFailure, DosError::kSharingViolation)};
  }
  int64_t total = 0;
  while (total < static_cast<int64_t>(buffer.size())) {
    // Devices and pipes have no positions to read at.
    ssize_t got = device_
                      ? read(fd_, buffer.data() + total, buffer.size() - static_cast<size_t>(total))
                      : pread(fd_, buffer.data() + total,
                              buffer.size() - static_cast<size_t>(total), position_ + total);
    if (got < 0) {
      if (errno == EINTR) continue;
      return IoResult{total, Fail(errno)};
    }
    // End of the data: a short count without an error.
    if (got == 0) break;
    total += got;
  }
  position_ += total;
  return IoResult{total, DosError::kNone};
}

IoResult LinuxFile::Write(std::span<const uint8_t> bytes) {
  if (!AccessWrites(mode_.access)) return IoResult{0, DosError::kAccessDenied};
  if (ShareLocks::RangeLockedElsewhere(LockFd(), position_, static_cast<int64_t>(bytes.size()))) {
    return IoResult{0,
                    system_.Critical(CriticalCode::kGeneralFailure, DosError::kSharingViolation)};
  }
  int64_t total = 0;
  while (total < static_cast<int64_t>(bytes.size())) {
    ssize_t put = device_
                      ? write(fd_, bytes.data() + total, bytes.size() - static_cast<size_t>(total))
                      : pwrite(fd_, bytes.data() + total, bytes.size() - static_cast<size_t>(total),
                               position_ + total);
    if (put < 0) {
      if (errno == EINTR) continue;
      // A full disk is a short count without error, as DOS reports it.
      if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) break;
      // Bytes already written count, so position_ moves past them before the error is returned.
      position_ += total;
      return IoResult{total, Fail(errno)};
    }
    if (put == 0) break;
    total += put;
  }
  position_ += total;
  return IoResult{total, DosError::kNone};
}

DosError LinuxFile::Seek(int64_t offset) {
  if (offset < 0) return DosError::kInvalidFunction;
  position_ = offset;
  return DosError::kNone;
}

int64_t LinuxFile::Size() const {
  struct stat st {};
  // A failed fstat reads as size 0.
  if (fstat(fd_, &st) != 0) return 0;
  return st.st_size;
}

DosError LinuxFile::Truncate() {
  if (!AccessWrites(mode_.access)) return DosError::kAccessDenied;
  // The new length is position_, so a position past the end makes the file longer.
  while (ftruncate(fd_, position_) != 0) {
    if (errno != EINTR) return Fail(errno);
  }
  return DosError::kNone;
}

DosError LinuxFile::Sync() {
  // EINVAL means that the descriptor cannot be synced, as with a pipe, and counts as done.
  if (fsync(fd_) != 0 && errno != EINVAL) return Fail(errno);
  return DosError::kNone;
}

DosError LinuxFile::Lock(int64_t offset, int64_t length) {
  if (offset < 0 || length <= 0) return DosError::kInvalidFunction;
  // Ranges are half open: with offset 0, length 10 held, offset 9, length 5 overlaps (9 < 10 and 0
  // < 14), while offset 10 does not.
  for (const auto& [start, count] : locks_) {
    if (offset < start + count && start < offset + length) return DosError::kLockViolation;
  }
  DosError error = ShareLocks::LockRange(LockFd(), offset, length);
  if (error == DosError::kNone) locks_.emplace_back(offset, length);
  return error;
}

DosError LinuxFile::Unlock(int64_t offset, int64_t length) {
  // Only a pair exactly as given to Lock is found; a part of a range is a lock violation.
  auto found = std::find(locks_.begin(), locks_.end(), std::make_pair(offset, length));
  if (found == locks_.end()) return DosError::kLockViolation;
  ShareLocks::UnlockRange(LockFd(), offset, length);
  locks_.erase(found);
  return DosError::kNone;
}

}  // namespace sheetrun::host
