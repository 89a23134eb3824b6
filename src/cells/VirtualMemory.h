#pragma once
// Virtual memory: the 16 KB pages of the cell store in three tiers. Conventional memory is
// reached directly; expanded memory through the four windows of the page frame; the disk file
// "VM.TMP" through 4 to 12 buffers taken from conventional pages. On this host the first two
// tiers are budgets of kilobytes, so that small budgets let the other tiers take part.
//
// Cell pages take page-table slots from 0 upward and prefer conventional memory; data pages
// (text chunks, result text, formula code) take slots from 2560 downward and prefer expanded
// memory, which keeps conventional memory for the pages looked at most.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cells/ConventionalMemory.h"
#include "cells/PageTable.h"
#include "cells/StoreErrors.h"
#include "host/DosFileSystem.h"
#include "host/ExpandedMemory.h"

namespace sheetrun::cells {

struct VmBudget {
  // Generous by default: everyday worksheets stay in conventional memory.
  int conventional_kb = 32 * 1024;
  int ems_kb = 16 * 1024;
};

class VirtualMemory {
 public:
  static constexpr int kWindows = 4;
  static constexpr int kMinDiskBuffers = 4;
  static constexpr int kMaxDiskBuffers = 12;
  static constexpr int kMaxEmsHandles = 51;
  static constexpr int kReadOnlyStep = 4;

  VirtualMemory(host::DosFileSystem& files, host::ExpandedMemory& emm, StoreErrorSink& errors,
                VmBudget budget = {});
  ~VirtualMemory();
  VirtualMemory(const VirtualMemory&) = delete;
  VirtualMemory& operator=(const VirtualMemory&) = delete;

  // vm_path: the VMPATH directory with its trailing backslash, or "" when the variable is unset.
  void StartVirtualMemory(std::string_view vm_path);
  // Closes and removes the swap files and gives back every EMS handle and every block.
  void StopVirtualMemory();
  bool Started() const { return started_; }

  // The page's first byte, made addressable. Never null: a failure is reported as a store error,
  // which ends the program. AccessPage treats the page as modified unless read-only mode is on.
  uint8_t* AccessPage(int slot) {
    PageSlot& s = slots_[slot];
    if (s.flags & page_flags::kConventional) return s.address;
    return AccessPaged(slot, false);
  }
  const uint8_t* AccessPageForReading(int slot) {
    PageSlot& s = slots_[slot];
    if (s.flags & page_flags::kConventional) return s.address;
    return AccessPaged(slot, true);
  }
  // A page in conventional memory, which stays there until pages are allocated, released or
  // paged; null for one that must be reached through AccessPage.
  uint8_t* ConventionalPage(int slot) const {
    const PageSlot& s = slots_[slot];
    return (s.flags & page_flags::kConventional) ? s.address : nullptr;
  }
  // What a successful lookup does to its page: clear the clean mark unless read-only.
  void MarkModified(int slot) {
    if (read_only_counter_ == 0) slots_[slot].flags &= ~page_flags::kClean;
  }

  // The new slot, or -1 after the failure was reported.
  int AllocateCellPage();
  int AllocateDataPage();
  void ReleaseDataPage(int slot);
  // A data page over the RemnantBlock for a small chunk page, once; -1 when there is none or it
  // is too small (19 paragraphs or less). bytes: its size.
  int TakeRemnantPage(int& bytes);

  void Lock(int slot) { slots_[slot].flags |= page_flags::kLocked; }
  void Unlock(int slot) { slots_[slot].flags &= ~page_flags::kLocked; }
  const PageSlot& Slot(int slot) const { return slots_[slot]; }

  // Readers add and subtract kReadOnlyStep around their lookups.
  uint16_t& ReadOnlyCounter() { return read_only_counter_; }

  // The store's FoundCell pointer: the window or buffer it points into is never reused.
  void WatchCurrentCell(const uint8_t* const* found_cell_pointer) {
    current_cell_ = found_cell_pointer;
  }

  // Around a system shell: every conventional block but the RemnantBlock goes to "SLASHS.TMP"
  // and its memory back to the system, then returns with the same bytes. False after a failure
  // was reported.
  bool SwapOutForShell();
  bool SwapInAfterShell();

  // Looking inside (tests, benchmarks, the status screen).
  int CellPageCount() const { return next_cell_slot_; }
  int NextDataSlot() const { return next_data_slot_; }
  int PagesIn(uint8_t tier) const;
  int DiskBufferCount() const { return static_cast<int>(buffers_.size()); }
  bool DiskUnusable() const { return disk_unusable_; }
  const std::string& DiskFilePath() const { return disk_path_; }
  const std::string& SwapFilePath() const { return swap_path_; }
  int UsableEmsPages() const { return ems_usable_; }
  int FreeDataPageCount() const { return static_cast<int>(free_data_pages_.size()); }
  int64_t ResidentBytes() const;
  int ConventionalBlocks() const { return conventional_.BlockCount(); }
  // The tiers as the status screen counts them: conventional memory held and left, the expanded
  // pages handed out (of UsableEmsPages), the disk file's slots in use, and where the disk file
  // goes (the VMPATH directory, empty for the current one).
  int64_t ConventionalHeldBytes() const { return conventional_.BytesHeld(); }
  int64_t ConventionalFreeBytes() const { return conventional_.FreeBytes(); }
  int EmsPagesHandedOut() const { return ems_handed_out_; }
  int DiskSlotsUsed() const { return disk_slots_used_; }
  const std::string& VmPath() const { return vm_path_; }

 private:
  struct EmsHandle {
    int handle = 0;
    int pages = 0;
  };
  struct DiskBuffer {
    int block = -1;  // the conventional block that serves as the buffer
    uint8_t* address = nullptr;
    int slot = -1;  // page-table slot of the page it holds, -1 for none
    uint16_t stamp = 0;
  };

  uint8_t* AccessPaged(int slot, bool for_reading);
  uint8_t* MapIntoWindow(int slot);
  uint8_t* ReadIntoBuffer(int slot, bool for_reading);
  void StampBuffer(int buffer);
  bool HoldsCurrentCell(const uint8_t* page) const;
  bool Fail(StoreError code);

  // Placing a new page in a tier; false when that tier has no room.
  bool PlaceConventional(PageSlot& s);
  bool PlaceExpanded(PageSlot& s);
  bool PlaceOnDisk(PageSlot& s);
  bool AllocateEmsBatch();
  enum class DiskGrowth { kGrown, kNoRoom, kReported };
  DiskGrowth StartDiskFile();
  DiskGrowth ExtendDiskFile();
  bool WriteDiskSlot(int disk_slot, const uint8_t* bytes);
  bool ReadDiskSlot(int disk_slot, uint8_t* bytes);
  void ClearPage(int slot);
  void ResetState();

  host::DosFileSystem& files_;
  host::ExpandedMemory& emm_;
  StoreErrorSink& errors_;
  VmBudget budget_;
  ConventionalMemory conventional_;
  bool started_ = false;
  std::string vm_path_;

  std::array<PageSlot, kPageTableSlots> slots_{};
  int next_cell_slot_ = 0;
  int next_data_slot_ = kTopDataSlot;
  std::vector<int> free_data_pages_;
  uint16_t read_only_counter_ = 0;
  const uint8_t* const* current_cell_ = nullptr;

  // Conventional memory.
  bool dos_exhausted_ = false;
  bool asked_largest_ = false;
  int largest_free_paragraphs_ = 0;
  int remnant_block_ = -1;
  bool remnant_taken_ = false;

  // Expanded memory.
  int ems_usable_ = 0;
  int ems_allocated_ = 0;
  int ems_handed_out_ = 0;
  std::vector<EmsHandle> ems_handles_;
  std::array<int, kWindows> window_slot_{};
  std::array<uint8_t*, kWindows> window_address_{};
  int next_window_ = 0;

  // The disk file.
  std::unique_ptr<host::DosFile> disk_file_;
  std::string disk_path_;
  int disk_slots_ = 0;
  int disk_slots_used_ = 0;
  bool disk_unusable_ = false;
  std::vector<DiskBuffer> buffers_;
  uint16_t stamp_counter_ = 0;

  // The shell's swap file.
  std::unique_ptr<host::DosFile> swap_file_;
  std::string swap_path_;
  std::vector<uint8_t> zero_block_;
};

// Raises the read-only counter for the lifetime of a lookup section.
class ReadOnlySection {
 public:
  explicit ReadOnlySection(VirtualMemory& vm) : counter_(vm.ReadOnlyCounter()) {
    counter_ += VirtualMemory::kReadOnlyStep;
  }
  ~ReadOnlySection() { counter_ -= VirtualMemory::kReadOnlyStep; }
  ReadOnlySection(const ReadOnlySection&) = delete;
  ReadOnlySection& operator=(const ReadOnlySection&) = delete;

 private:
  uint16_t& counter_;
};

// Keeps a page in place while two pages are worked on together.
class PageLock {
 public:
  PageLock(VirtualMemory& vm, int slot)
      : vm_(vm), slot_(slot), was_locked_(vm.Slot(slot).flags & page_flags::kLocked) {
    vm_.Lock(slot_);
  }
  ~PageLock() {
    if (!was_locked_) vm_.Unlock(slot_);
  }
  PageLock(const PageLock&) = delete;
  PageLock& operator=(const PageLock&) = delete;

 private:
  VirtualMemory& vm_;
  int slot_;
  bool was_locked_;
};

}  // namespace sheetrun::cells
