#pragma once
// The page table of virtual memory: where each 16 KB page of the store lives now.
#include <cstdint>

namespace sheetrun::cells {

namespace page_flags {
inline constexpr uint8_t kConventional = 0x01;  // location: the block ("segment") of its own
inline constexpr uint8_t kExpanded = 0x02;      // location: logical EMS page, 1-based
inline constexpr uint8_t kDisk = 0x04;          // location: slot of the disk file, 1-based
inline constexpr uint8_t kLocked = 0x10;        // stays addressable: not unmapped or evicted
inline constexpr uint8_t kClean = 0x20;         // disk: the buffer holds the file's bytes
inline constexpr uint8_t kTierMask = 0x07;
}  // namespace page_flags

struct PageSlot {
  uint8_t flags = 0;
  // The EMS window or disk buffer showing the page now, -1 when none.
  int8_t holder = -1;
  uint16_t location = 0;
  // Where the page can be reached now: always for conventional pages, while mapped or buffered
  // for the others. Kept here so that reaching a resident page costs one test.
  uint8_t* address = nullptr;
};

inline constexpr int kPageTableSlots = 2561;
inline constexpr int kTopDataSlot = 2560;

}  // namespace sheetrun::cells
