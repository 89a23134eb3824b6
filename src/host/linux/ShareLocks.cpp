/*
 * Turns DOS share modes and range locks into open file description locks. Acquire and LockRange
 * both take their shared locks first and look for others' second; in the reverse order two racing
 * opens could each see nothing and both succeed. On a conflict they unlock, pause and try again,
 * up to kAttempts times. Nothing is stored here: the state is in the kernel and goes when the
 * description is closed.
 */
#include "host/linux/ShareLocks.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace sheetrun::host {
namespace {

constexpr int kAttempts = 4;

void BackOff(int attempt) {
  // Different processes wake at different moments: the pid spreads them.
  long microseconds = 500L * (attempt + 1) + (getpid() % 7) * 150L;
  timespec pause{0, microseconds * 1000L};
  nanosleep(&pause, nullptr);
}

}  // namespace

bool ShareLocks::Set(int fd, short type, int64_t start, int64_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  // The kernel rejects these lock commands with EINVAL unless l_pid is 0.
  lock.l_pid = 0;
  while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool ShareLocks::HeldElsewhere(int fd, int64_t start, int64_t length) {
  struct flock lock {};
  // Asking about a write lock finds shared locks too, as it conflicts with both kinds. Nothing is
  // taken, and locks of fd's own description do not count.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  lock.l_pid = 0;
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

DosError ShareLocks::Acquire(int lock_fd, const OpenMode& mode) {
  const bool holds[4] = {AccessReads(mode.access), AccessWrites(mode.access),
                         ShareDeniesRead(mode.share), ShareDeniesWrite(mode.share)};
  // What each held byte conflicts with: reading with "denies reading" and so on.
  const int opposite[4] = {2, 3, 0, 1};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    for (int i = 0; i < 4; ++i) {
      if (holds[i]) Set(lock_fd, F_RDLCK, kShareBase + i, 1);
    }
    bool conflict = false;
    for (int i = 0; i < 4 && !conflict; ++i) {
      conflict = holds[i] && HeldElsewhere(lock_fd, kShareBase + opposite[i], 1);
    }
    if (!conflict) return DosError::kNone;
    Set(lock_fd, F_UNLCK, kShareBase, 4);
    if (attempt + 1 < kAttempts) BackOff(attempt);
  }
  return DosError::kSharingViolation;
}

bool ShareLocks::OpenElsewhere(int fd) {
  return HeldElsewhere(fd, kShareBase, 4);
}

DosError ShareLocks::LockRange(int lock_fd, int64_t offset, int64_t length) {
  // The limit keeps the shadow range at or below 0x5000'0000'0000'0000, well clear of the bytes at
  // kShareBase.
  if (offset < 0 || length <= 0 || offset + length > kRangeLimit) return DosError::kInvalidFunction;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (!Set(lock_fd, F_RDLCK, kRangeBase + offset, length)) return DosError::kLockViolation;
    if (!HeldElsewhere(lock_fd, kRangeBase + offset, length)) return DosError::kNone;
    Set(lock_fd, F_UNLCK, kRangeBase + offset, length);
    if (attempt + 1 < kAttempts) BackOff(attempt);
  }
  return DosError::kLockViolation;
}

void ShareLocks::UnlockRange(int lock_fd, int64_t offset, int64_t length) {
  Set(lock_fd, F_UNLCK, kRangeBase + offset, length);
}

bool ShareLocks::RangeLockedElsewhere(int fd, int64_t offset, int64_t length) {
  if (length <= 0 || offset < 0 || offset >= kRangeLimit) return false;
  // A range that crosses the limit is trimmed, not refused: 100 bytes starting 10 below it are
  // checked as 10.
  if (offset + length > kRangeLimit) length = kRangeLimit - offset;
  return HeldElsewhere(fd, kRangeBase + offset, length);
}

}  // namespace sheetrun::host
