#pragma once
// One file or directory of the in-memory file system, with the opens and byte-range locks that
// every handle of it must respect.
#include <cstdint>
#include <string>
#include <vector>

#include "host/Clock.h"
#include "host/DosSharing.h"

namespace sheetrun::host {

struct MemoryOpen {
  const void* owner;  // the handle
  OpenMode mode;
};

struct MemoryLock {
  const void* owner;
  int64_t offset;
  int64_t length;
  bool Overlaps(int64_t start, int64_t count) const {
    return start < offset + length && offset < start + count;
  }
};

struct MemoryNode {
  std::string name;  // the last component, as created
  bool directory = false;
  bool device = false;  // reads as an endless run of zero bytes, as /dev/zero does
  uint8_t attributes = 0;
  std::vector<uint8_t> bytes;
  DateTime modified;
  uint64_t order = 0;  // creation order: the order of a DOS directory listing
  std::vector<MemoryOpen> opens;
  std::vector<MemoryLock> locks;

  // Whether another handle's lock covers part of the range.
  bool LockedByOther(const void* owner, int64_t start, int64_t count) const {
    for (const MemoryLock& lock : locks) {
      if (lock.owner != owner && lock.Overlaps(start, count)) return true;
    }
    return false;
  }
};

}  // namespace sheetrun::host
