#pragma once
// An expanded memory manager (interrupt 67h): logical 16 KB pages owned by handles, seen through
// four windows of the page frame. The statuses are the manager's own codes (0 = success).
#include <cstdint>
#include <span>

namespace sheetrun::host {

enum EmmStatus : uint8_t {
  kEmmOk = 0x00,
  kEmmSoftwareFault = 0x80,
  kEmmHardwareFault = 0x81,
  kEmmInvalidHandle = 0x83,
  kEmmNoHandles = 0x85,
  kEmmNotEnoughTotalPages = 0x87,
  kEmmNotEnoughFreePages = 0x88,
  kEmmZeroPages = 0x89,
  kEmmLogicalPageOutOfRange = 0x8A,
  kEmmPhysicalPageOutOfRange = 0x8B,
};

class ExpandedMemory {
 public:
  static constexpr int kPageBytes = 16384;
  static constexpr int kWindows = 4;

  virtual ~ExpandedMemory() = default;
  // The "EMMXXXX0" device is there.
  virtual bool Present() const = 0;
  // BCD version, 0x40 for 4.0 (function 46h).
  virtual uint8_t Version() const = 0;
  // Function 42h.
  virtual uint8_t PageCounts(int& free_pages, int& total_pages) const = 0;
  // Function 43h.
  virtual uint8_t Allocate(int pages, int& handle) = 0;
  // Function 44h: maps a logical page of a handle into a window (0-3).
  virtual uint8_t Map(int window, int handle, int logical_page) = 0;
  // Function 45h.
  virtual uint8_t Release(int handle) = 0;
  // The bytes a window shows now.
  virtual std::span<uint8_t, kPageBytes> Window(int window) = 0;
};

}  // namespace sheetrun::host
