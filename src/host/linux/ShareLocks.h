#pragma once
// DOS file sharing between processes, kept as open file description locks (F_OFD_SETLK) on bytes
// far beyond any real data, so every open of the file, in this process or another, sees them:
//
//   kShareBase + 0  held by each open that reads      + 2  held by each open that denies reading
//   kShareBase + 1  held by each open that writes     + 3  held by each open that denies writing
//
// An open takes its bytes (shared read locks), then looks for another description's lock on the
// bytes it conflicts with; on a conflict it drops its bytes again. Two opens racing can then both
// be refused but never both admitted; a refused open retries a few times so that such a race
// does not refuse anyone for long.
//
// DOS byte-range locks are exclusive, but a read-only descriptor cannot hold a write lock. They
// are kept the same way as shared read locks on a shadow of the data range at kRangeBase plus the
// offset, each one checked against the other descriptions' locks after it is taken.
#include <cstdint>

#include "host/DosSharing.h"

namespace sheetrun::host {

class ShareLocks {
 public:
  static constexpr int64_t kShareBase = 0x7FFF'FFFF'FFFF'0000LL;
  static constexpr int64_t kRangeBase = 0x4000'0000'0000'0000LL;
  static constexpr int64_t kRangeLimit = 0x1000'0000'0000'0000LL;  // largest offset + length

  // lock_fd must be open for reading. kNone or kSharingViolation.
  static DosError Acquire(int lock_fd, const OpenMode& mode);
  // Whether any description (other than fd's own) holds the file open with sharing bytes.
  static bool OpenElsewhere(int fd);
  // An exclusive DOS lock of [offset, offset + length). kNone or kLockViolation.
  static DosError LockRange(int lock_fd, int64_t offset, int64_t length);
  static void UnlockRange(int lock_fd, int64_t offset, int64_t length);
  // Whether another description has locked part of the data range.
  static bool RangeLockedElsewhere(int fd, int64_t offset, int64_t length);

 private:
  static bool Set(int fd, short type, int64_t start, int64_t length);
  static bool HeldElsewhere(int fd, int64_t start, int64_t length);
};

}  // namespace sheetrun::host
