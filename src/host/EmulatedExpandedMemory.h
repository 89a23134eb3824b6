#pragma once
// An expanded memory manager kept in host memory, with the statuses the real manager returns.
// Handles are 1..255 (0 belongs to the system on a real manager); 0 pages means no manager.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "host/ExpandedMemory.h"

namespace sheetrun::host {

class EmulatedExpandedMemory : public ExpandedMemory {
 public:
  static constexpr int kMaxHandles = 255;

  explicit EmulatedExpandedMemory(int total_pages = 0);

  bool Present() const override { return total_pages_ > 0; }
  uint8_t Version() const override { return Present() ? 0x40 : 0; }
  uint8_t PageCounts(int& free_pages, int& total_pages) const override;
  uint8_t Allocate(int pages, int& handle) override;
  // logical_page -1 (FFFFh) unmaps the window, as version 4.0 allows.
  uint8_t Map(int window, int handle, int logical_page) override;
  uint8_t Release(int handle) override;
  std::span<uint8_t, kPageBytes> Window(int window) override;

  int HandlesInUse() const { return static_cast<int>(handles_.size()); }

 private:
  using Page = std::vector<uint8_t>;
  struct Mapping {
    int handle = 0;
    int page = -1;  // -1: nothing mapped; the window shows its own scratch bytes
  };

  int total_pages_;
  int free_pages_;
  std::map<int, std::vector<Page>> handles_;
  std::array<Mapping, kWindows> windows_{};
  std::array<Page, kWindows> unmapped_;
};

}  // namespace sheetrun::host
