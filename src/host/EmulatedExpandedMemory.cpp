/*
 * Keeps expanded memory pages in ordinary vectors grouped by handle, with a small table recording
 * which page each window shows. Allocate creates zeroed pages, Map only records a choice, and
 * Window looks that choice up on each call, so no bytes are copied when a mapping changes.
 */
#include "host/EmulatedExpandedMemory.h"

namespace sheetrun::host {

EmulatedExpandedMemory::EmulatedExpandedMemory(int total_pages)
    : total_pages_(total_pages < 0 ? 0 : total_pages), free_pages_(total_pages_) {
  // Each window needs a full-size page of its own because Window returns a fixed-length span even
  // when nothing is mapped.
  for (Page& page : unmapped_) page.assign(kPageBytes, 0);
}

uint8_t EmulatedExpandedMemory::PageCounts(int& free_pages, int& total_pages) const {
  if (!Present()) return kEmmSoftwareFault;
  free_pages = free_pages_;
  total_pages = total_pages_;
  return kEmmOk;
}

uint8_t EmulatedExpandedMemory::Allocate(int pages, int& handle) {
  if (!Present()) return kEmmSoftwareFault;
  if (pages <= 0) return kEmmZeroPages;
  // The total is tested first: with 64 pages and 10 free, asking for 65 gives 87h and asking for
  // 20 gives 88h.
  if (pages > total_pages_) return kEmmNotEnoughTotalPages;
  if (pages > free_pages_) return kEmmNotEnoughFreePages;
  int chosen = 0;
  // Takes the lowest unused number, so a released handle can be given out again.
  for (int candidate = 1; candidate <= kMaxHandles; ++candidate) {
    if (!handles_.contains(candidate)) {
      chosen = candidate;
      break;
    }
  }
  if (chosen == 0) return kEmmNoHandles;
  handles_[chosen].assign(static_cast<size_t>(pages), Page(kPageBytes, 0));
  free_pages_ -= pages;
  handle = chosen;
  return kEmmOk;
}

uint8_t EmulatedExpandedMemory::Map(int window, int handle, int logical_page) {
  if (!Present()) return kEmmSoftwareFault;
  auto found = handles_.find(handle);
  if (found == handles_.end()) return kEmmInvalidHandle;
  if (window < 0 || window >= kWindows) return kEmmPhysicalPageOutOfRange;
  if (logical_page == -1 || logical_page == 0xFFFF) {
    windows_[window] = Mapping{};
    return kEmmOk;
  }
  if (logical_page < 0 || logical_page >= static_cast<int>(found->second.size())) {
    return kEmmLogicalPageOutOfRange;
  }
  windows_[window] = Mapping{handle, logical_page};
  return kEmmOk;
}

uint8_t EmulatedExpandedMemory::Release(int handle) {
  if (!Present()) return kEmmSoftwareFault;
  auto found = handles_.find(handle);
  if (found == handles_.end()) return kEmmInvalidHandle;
  free_pages_ += static_cast<int>(found->second.size());
  handles_.erase(found);
  // Windows still showing the released pages must be unmapped, or Window would look up a handle
  // that is gone.
  for (Mapping& mapping : windows_) {
    if (mapping.handle == handle) mapping = Mapping{};
  }
  return kEmmOk;
}

std::span<uint8_t, ExpandedMemory::kPageBytes> EmulatedExpandedMemory::Window(int window) {
  if (window < 0 || window >= kWindows) window = 0;
  const Mapping& mapping = windows_[window];
  Page& page = mapping.page < 0 ? unmapped_[window]
                                : handles_[mapping.handle][static_cast<size_t>(mapping.page)];
  return std::span<uint8_t, kPageBytes>(page.data(), kPageBytes);
}

}  // namespace sheetrun::host
