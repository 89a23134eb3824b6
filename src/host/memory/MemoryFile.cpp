/*
 * Reads, writes, cuts and locks the bytes of a node that several handles may share, with DOS error
 * results. Position and open mode belong to the handle; bytes, locks and the list of opens belong
 * to the node. Read, Write and Truncate go through Check before they touch the bytes, and growth
 * is first asked of the file system, which keeps count of the disk's space.
 */
#include "host/memory/MemoryFile.h"

#include <algorithm>
#include <cstring>

#include "host/memory/MemoryFileSystem.h"

namespace sheetrun::host {

MemoryFile::MemoryFile(MemoryFileSystem& system, std::shared_ptr<MemoryNode> node, int drive,
                       OpenMode mode)
    : system_(system), node_(std::move(node)), drive_(drive), mode_(mode) {
  node_->opens.push_back(MemoryOpen{this, mode_});
}

MemoryFile::~MemoryFile() {
  // Opens and locks are found by the handle's address, so they must go with it; a lock left behind
  // would bar other handles from its region.
  std::erase_if(node_->opens, [this](const MemoryOpen& open) { return open.owner == this; });
  std::erase_if(node_->locks, [this](const MemoryLock& lock) { return lock.owner == this; });
}

// Tests in turn the open mode, a failure set up in the file system, write protection and locks. A
// count of 0 skips the locks.
DosError MemoryFile::Check(bool writing, int64_t count) {
  if (writing ? !AccessWrites(mode_.access) : !AccessReads(mode_.access)) {
    return DosError::kAccessDenied;
  }
  CriticalCode code;
  if (system_.TakeFailure(writing ? MemoryOperation::kWrite : MemoryOperation::kRead, code)) {
    return system_.Critical(code);
  }
  if (writing && system_.WriteProtected(drive_))
    return system_.Critical(CriticalCode::kWriteProtected);
  // A region another handle has locked cannot be read or written: DOS raises a critical error
  // whose extended error is the sharing violation.
  if (count > 0 && node_->LockedByOther(this, position_, count)) {
    return system_.Critical(CriticalCode::kGeneralFailure, DosError::kSharingViolation);
  }
  return DosError::kNone;
}

IoResult MemoryFile::Read(std::span<uint8_t> buffer) {
  if (node_->device) {
    if (DosError error = Check(false, 0); error != DosError::kNone) return IoResult{0, error};
    // A device fills the whole buffer with zeros and has no end; the position stays.
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    return IoResult{static_cast<int64_t>(buffer.size()), DosError::kNone};
  }
  int64_t size = Size();
  // At or past the end nothing is available, and the read gives 0 bytes without an error.
  int64_t available = position_ < size ? size - position_ : 0;
  int64_t count = std::min<int64_t>(available, static_cast<int64_t>(buffer.size()));
  if (DosError error = Check(false, count); error != DosError::kNone) return IoResult{0, error};
  if (count > 0)
    std::memcpy(buffer.data(), node_->bytes.data() + position_, static_cast<size_t>(count));
  position_ += count;
  return IoResult{count, DosError::kNone};
}

IoResult MemoryFile::Write(std::span<const uint8_t> bytes) {
  int64_t wanted = static_cast<int64_t>(bytes.size());
  if (DosError error = Check(true, wanted); error != DosError::kNone) return IoResult{0, error};
  if (wanted == 0) return IoResult{0, DosError::kNone};
  int64_t size = Size();
  int64_t end = position_ + wanted;
  int64_t growth = end > size ? end - size : 0;
  int64_t granted = static_cast<int64_t>(system_.Grow(drive_, static_cast<uint64_t>(growth)));
  // A full disk takes what fits; the short count is how DOS says so.
  int64_t count = wanted - (growth - granted);
  // After a seek past the end the gap needs space too and may use up the grant. Nothing is written
  // then, and the grant is given back.
  if (count <= 0) {
    system_.Shrink(drive_, static_cast<uint64_t>(granted));
    return IoResult{0, DosError::kNone};
  }
  // The resize also fills a gap between the old end and the position with zeros.
  if (position_ + count > size) node_->bytes.resize(static_cast<size_t>(position_ + count), 0);
  std::memcpy(node_->bytes.data() + position_, bytes.data(), static_cast<size_t>(count));
  position_ += count;
  node_->modified = system_.Now();
  node_->attributes |= kArchive;
  return IoResult{count, DosError::kNone};
}

// A position past the end is allowed and leaves the size alone until Write or Truncate.
DosError MemoryFile::Seek(int64_t offset) {
  if (offset < 0) return DosError::kInvalidFunction;
  position_ = offset;
  return DosError::kNone;
}

// Makes the position the new end, so it can lengthen a file as well as cut it.
DosError MemoryFile::Truncate() {
  if (DosError error = Check(true, 0); error != DosError::kNone) return error;
  int64_t size = Size();
  if (position_ > size) {
    uint64_t growth = static_cast<uint64_t>(position_ - size);
    uint64_t granted = system_.Grow(drive_, growth);
    // Unlike a write, lengthening is all or nothing: a partial grant is returned.
    if (granted < growth) {
      system_.Shrink(drive_, granted);
      return DosError::kDiskFull;
    }
  } else {
    system_.Shrink(drive_, static_cast<uint64_t>(size - position_));
  }
  node_->bytes.resize(static_cast<size_t>(position_), 0);
  node_->modified = system_.Now();
  node_->attributes |= kArchive;
  return DosError::kNone;
}

DosError MemoryFile::Lock(int64_t offset, int64_t length) {
  if (offset < 0 || length <= 0) return DosError::kInvalidFunction;
  for (const MemoryLock& lock : node_->locks) {
    // The handle's own locks count as well, so it cannot lock an overlapping region twice.
    if (lock.Overlaps(offset, length)) return DosError::kLockViolation;
  }
  node_->locks.push_back(MemoryLock{this, offset, length});
  return DosError::kNone;
}

// Offset and length must match a lock of this handle exactly; part of a region cannot be released.
DosError MemoryFile::Unlock(int64_t offset, int64_t length) {
  auto found = std::find_if(node_->locks.begin(), node_->locks.end(), [&](const MemoryLock& lock) {
    return lock.owner == this && lock.offset == offset && lock.length == length;
  });
  if (found == node_->locks.end()) return DosError::kLockViolation;
  node_->locks.erase(found);
  return DosError::kNone;
}

}  // namespace sheetrun::host
