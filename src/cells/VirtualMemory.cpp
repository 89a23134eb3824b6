/*
 * Hands out fixed-size pages by slot number and keeps each in conventional memory, expanded memory
 * or a disk file. Cell pages take slots upward from 0 and data pages downward from kTopDataSlot
 * until the two ranges meet. Expanded and disk pages are reached through AccessPaged, which maps
 * them into a window or reads them into a buffer and may displace another page. An address
 * obtained earlier can therefore go stale, unless its page is locked or holds the current cell.
 * When the disk file starts, conventional pages already handed out become its buffers.
 */
#include "cells/VirtualMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "cells/PrivateTempFile.h"
#include "program/InternalError.h"

namespace sheetrun::cells {

namespace {
constexpr int kPageBytes = host::ExpandedMemory::kPageBytes;
constexpr int kClearedBytes = 16380;
constexpr size_t kMaxDiskPathDirectory = 33;
constexpr int kRemnantMinParagraphs = 20;
}  // namespace

VirtualMemory::VirtualMemory(host::DosFileSystem& files, host::ExpandedMemory& emm,
                             StoreErrorSink& errors, VmBudget budget)
    : files_(files),
      emm_(emm),
      errors_(errors),
      budget_(budget),
      conventional_(budget.conventional_kb),
      zero_block_(kPageBytes, 0) {
  ResetState();
}

VirtualMemory::~VirtualMemory() {
  StopVirtualMemory();
}

// Only forgets the bookkeeping and releases nothing, so handles, blocks and files have to be given
// back before it runs on a store in use.
void VirtualMemory::ResetState() {
  slots_.fill(PageSlot{});
  next_cell_slot_ = 0;
  next_data_slot_ = kTopDataSlot;
  free_data_pages_.clear();
  read_only_counter_ = 0;
  dos_exhausted_ = false;
  asked_largest_ = false;
  largest_free_paragraphs_ = 0;
  remnant_block_ = -1;
  remnant_taken_ = false;
  ems_usable_ = 0;
  ems_allocated_ = 0;
  ems_handed_out_ = 0;
  ems_handles_.clear();
  window_slot_.fill(-1);
  window_address_.fill(nullptr);
  next_window_ = 0;
  disk_slots_ = 0;
  disk_slots_used_ = 0;
  disk_unusable_ = false;
  buffers_.clear();
  stamp_counter_ = 0;
}

void VirtualMemory::StartVirtualMemory(std::string_view vm_path) {
  if (started_) StopVirtualMemory();
  ResetState();
  vm_path_ = std::string(vm_path);
  // Set before the checks below: without usable expanded memory the store still runs, and
  // ems_usable_ at 0 makes PlaceExpanded refuse at once.
  started_ = true;
  // Expanded memory is used only from a manager of version 3.0 on that answers without error.
  if (!emm_.Present() || emm_.Version() < 0x30) return;
  int free_pages = 0;
  int total_pages = 0;
  if (emm_.PageCounts(free_pages, total_pages) != host::kEmmOk) return;
  // The budget is in KB and a page counts as 16 of them: 100 free pages with a budget of 1024 KB
  // give 64 usable pages.
  ems_usable_ = std::max(0, std::min(free_pages, budget_.ems_kb / 16));
}

// Also runs from the destructor and before a restart. Each file is closed before its path is
// deleted, and the handles are released before ResetState clears their list. Page contents are
// dropped, not saved.
void VirtualMemory::StopVirtualMemory() {
  if (disk_file_) {
    disk_file_.reset();
    files_.Delete(disk_path_);
  }
  if (swap_file_) {
    swap_file_.reset();
    files_.Delete(swap_path_);
  }
  for (const EmsHandle& h : ems_handles_) emm_.Release(h.handle);
  conventional_.FreeAll();
  ResetState();
  disk_path_.clear();
  swap_path_.clear();
  started_ = false;
}

bool VirtualMemory::Fail(StoreError code) {
  errors_.ReportStoreError(code);
  return false;
}

// Keeps the window and buffer searches from displacing the page the current cell pointer points
// into. The pointer is read anew on each call, and the end is exclusive: an address exactly
// kPageBytes past the base belongs to another page.
bool VirtualMemory::HoldsCurrentCell(const uint8_t* page) const {
  if (current_cell_ == nullptr || *current_cell_ == nullptr || page == nullptr) return false;
  const auto p = reinterpret_cast<uintptr_t>(*current_cell_);
  const auto base = reinterpret_cast<uintptr_t>(page);
  return p >= base && p < base + kPageBytes;
}

// ---- Reaching a page ----

uint8_t* VirtualMemory::AccessPaged(int slot, bool for_reading) {
  PageSlot& s = slots_[slot];
  if (s.flags & page_flags::kExpanded) {
    // A holder of 0 or more is the window, or for disk pages the buffer, that has the page now; -1
    // means it must be fetched.
    if (s.holder >= 0) return s.address;
    return MapIntoWindow(slot);
  }
  if (s.flags & page_flags::kDisk) {
    if (s.holder >= 0) {
      // A write access marks the page as changed so that its eviction writes it back. While
      // read_only_counter_ is nonzero, even such an access leaves the mark alone.
      if (!for_reading && read_only_counter_ == 0) s.flags &= ~page_flags::kClean;
      StampBuffer(s.holder);
      return s.address;
    }
    return ReadIntoBuffer(slot, for_reading);
  }
  throw program::InternalError("CELLFUNC", "AccessPage");
}

// Takes windows in turn from next_window_, passing over those whose page is locked or holds the
// current cell. The displaced page needs no copy, since its bytes stay in expanded memory.
uint8_t* VirtualMemory::MapIntoWindow(int slot) {
  PageSlot& s = slots_[slot];
  for (int i = 0; i < kWindows; ++i) {
    const int w = (next_window_ + i) % kWindows;
    const int held = window_slot_[w];
    if (held >= 0 && (slots_[held].flags & page_flags::kLocked)) continue;
    if (HoldsCurrentCell(window_address_[w])) continue;
    // Logical pages are numbered across the handles in the order they were allocated.
    int logical = s.location - 1;
    // With handles of 10 and 5 pages, location 12 becomes logical page 11, which is page 1 of the
    // second handle.
    size_t h = 0;
    while (h < ems_handles_.size() && logical >= ems_handles_[h].pages) {
      logical -= ems_handles_[h].pages;
      ++h;
    }
    if (h == ems_handles_.size() || emm_.Map(w, ems_handles_[h].handle, logical) != host::kEmmOk) {
      Fail(StoreError::kUnexpectedEmmError);
      return nullptr;
    }
    // The old page loses its window only after the mapping succeeded; until then its recorded
    // address stays valid.
    if (held >= 0) {
      slots_[held].holder = -1;
      slots_[held].address = nullptr;
    }
    window_slot_[w] = slot;
    window_address_[w] = emm_.Window(w).data();
    s.holder = static_cast<int8_t>(w);
    s.address = window_address_[w];
    next_window_ = (w + 1) % kWindows;
    return s.address;
  }
  Fail(StoreError::kAllEmsBuffersLocked);
  return nullptr;
}

// Evicts the least recently used buffer, the one with the lowest stamp, among those not locked and
// not holding the current cell. Returns nullptr after reporting the error if there is none or if
// the disk fails.
uint8_t* VirtualMemory::ReadIntoBuffer(int slot, bool for_reading) {
  PageSlot& s = slots_[slot];
  int best = -1;
  for (int b = 0; b < static_cast<int>(buffers_.size()); ++b) {
    const DiskBuffer& buf = buffers_[b];
    if (buf.slot >= 0 && (slots_[buf.slot].flags & page_flags::kLocked)) continue;
    if (HoldsCurrentCell(buf.address)) continue;
    if (best < 0 || buf.stamp < buffers_[best].stamp) best = b;
  }
  if (best < 0) {
    Fail(StoreError::kAllVmBuffersLocked);
    return nullptr;
  }
  DiskBuffer& buf = buffers_[best];
  if (buf.slot >= 0) {
    PageSlot& old = slots_[buf.slot];
    // A page whose write-back fails stays in its buffer: its bytes are not given up.
    if (!(old.flags & page_flags::kClean) && !WriteDiskSlot(old.location, buf.address)) {
      Fail(StoreError::kDiskError);
      return nullptr;
    }
    // Detached before the read, which overwrites the buffer: even if that read fails, the old page
    // no longer claims these bytes and is read from disk again when next needed.
    old.holder = -1;
    old.address = nullptr;
    buf.slot = -1;
  }
  if (!ReadDiskSlot(s.location, buf.address)) {
    Fail(StoreError::kDiskError);
    return nullptr;
  }
  buf.slot = slot;
  s.holder = static_cast<int8_t>(best);
  s.address = buf.address;
  // A page fetched for reading matches its disk copy and can later be dropped without a write.
  if (for_reading || read_only_counter_ != 0) {
    s.flags |= page_flags::kClean;
  } else {
    s.flags &= ~page_flags::kClean;
  }
  StampBuffer(best);
  return s.address;
}

void VirtualMemory::StampBuffer(int buffer) {
  // Before the 16-bit counter would wrap, all stamps are renumbered by buffer index. Four buffers
  // get 3, 2, 1, 0 and the counter goes on from 3, so later stamps stay larger than these.
  if (stamp_counter_ == 0xFFFF) {
    const int n = static_cast<int>(buffers_.size());
    for (int i = 0; i < n; ++i) buffers_[i].stamp = static_cast<uint16_t>(n - 1 - i);
    stamp_counter_ = static_cast<uint16_t>(n - 1);
    return;
  }
  buffers_[buffer].stamp = ++stamp_counter_;
}

bool VirtualMemory::WriteDiskSlot(int disk_slot, const uint8_t* bytes) {
  if (disk_file_->Seek(static_cast<int64_t>(disk_slot) * kPageBytes) != host::DosError::kNone) {
    return false;
  }
  host::IoResult r = disk_file_->Write(std::span<const uint8_t>(bytes, kPageBytes));
  // A short write without an error code also counts as failure, as on a full disk.
  return r.error == host::DosError::kNone && r.count == kPageBytes;
}

bool VirtualMemory::ReadDiskSlot(int disk_slot, uint8_t* bytes) {
  if (disk_file_->Seek(static_cast<int64_t>(disk_slot) * kPageBytes) != host::DosError::kNone) {
    return false;
  }
  host::IoResult r = disk_file_->Read(std::span<uint8_t>(bytes, kPageBytes));
  return r.error == host::DosError::kNone && r.count == kPageBytes;
}

// ---- Allocating pages ----

void VirtualMemory::ClearPage(int slot) {
  std::memset(AccessPage(slot), 0, kClearedBytes);
}

// Prefers conventional memory, then expanded memory, then disk. Returns the slot, or -1 on
// failure. The new page is cleared through AccessPage, so it may displace another page from its
// window or buffer.
int VirtualMemory::AllocateCellPage() {
  if (!started_) StartVirtualMemory("");
  // Equal indexes still leave one free slot; the table is full only once they have crossed.
  if (next_cell_slot_ > next_data_slot_) {
    Fail(StoreError::kSegmentTableFull);
    return -1;
  }
  PageSlot& s = slots_[next_cell_slot_];
  s = PageSlot{};
  if (!PlaceConventional(s) && !PlaceExpanded(s) && !PlaceOnDisk(s)) return -1;
  // The index moves only after a place was found, so a failed attempt leaves the slot unused for
  // the next one.
  const int slot = next_cell_slot_++;
  ClearPage(slot);
  return slot;
}

// Tries expanded memory before conventional, the reverse of cell pages. A released page is reused
// first, the latest one first, and comes back with its old contents, so callers cannot count on
// zeros.
int VirtualMemory::AllocateDataPage() {
  if (!started_) StartVirtualMemory("");
  if (!free_data_pages_.empty()) {
    const int slot = free_data_pages_.back();
    free_data_pages_.pop_back();
    return slot;
  }
  if (next_data_slot_ < next_cell_slot_) {
    Fail(StoreError::kSegmentTableFull);
    return -1;
  }
  PageSlot& s = slots_[next_data_slot_];
  s = PageSlot{};
  if (!PlaceExpanded(s) && !PlaceConventional(s) && !PlaceOnDisk(s)) return -1;
  return next_data_slot_--;
}

// The page keeps its slot and its place in memory or on disk. Slots outside the data range handed
// out so far are ignored, and so is a second release, which would otherwise give one page to two
// owners.
void VirtualMemory::ReleaseDataPage(int slot) {
  // Every released page is kept for reuse, not only the first ten.
  if (slot <= next_data_slot_ || slot > kTopDataSlot) return;
  if (std::find(free_data_pages_.begin(), free_data_pages_.end(), slot) != free_data_pages_.end()) {
    return;
  }
  free_data_pages_.push_back(slot);
}

// Hands out the leftover conventional block once, as a data page of odd size. At the minimum of 20
// paragraphs `bytes` becomes 320; on a return of -1 it is left untouched.
int VirtualMemory::TakeRemnantPage(int& bytes) {
  if (remnant_block_ < 0 || remnant_taken_) return -1;
  if (conventional_.Paragraphs(remnant_block_) < kRemnantMinParagraphs) return -1;
  if (next_data_slot_ < next_cell_slot_) return -1;
  remnant_taken_ = true;
  PageSlot& s = slots_[next_data_slot_];
  s = PageSlot{};
  s.flags = page_flags::kConventional;
  s.location = static_cast<uint16_t>(remnant_block_);
  s.address = conventional_.Address(remnant_block_);
  bytes = conventional_.Paragraphs(remnant_block_) * 16;
  return next_data_slot_--;
}

bool VirtualMemory::PlaceConventional(PageSlot& s) {
  if (dos_exhausted_) return false;
  if (!asked_largest_) {
    asked_largest_ = true;
    largest_free_paragraphs_ = conventional_.LargestFreeParagraphs();
  }
  const int block = conventional_.AllocateBlock();
  // The first refusal ends conventional allocation until the next reset, and whatever memory
  // remains is taken as the remnant for TakeRemnantPage.
  if (block < 0) {
    dos_exhausted_ = true;
    if (conventional_.LargestFreeParagraphs() > 0) remnant_block_ = conventional_.AllocateRemnant();
    return false;
  }
  s.flags = page_flags::kConventional;
  s.location = static_cast<uint16_t>(block);
  s.address = conventional_.Address(block);
  return true;
}

// Hands out pages already allocated and asks for another batch when they run out. The loop ends
// because a failed batch returns and a successful one adds at least one page. Locations count from
// 1, and no window is assigned until the first access.
bool VirtualMemory::PlaceExpanded(PageSlot& s) {
  while (ems_handed_out_ < ems_usable_) {
    if (ems_handed_out_ < ems_allocated_) {
      s.flags = page_flags::kExpanded;
      s.location = static_cast<uint16_t>(++ems_handed_out_);
      s.address = nullptr;
      s.holder = -1;
      return true;
    }
    if (!AllocateEmsBatch()) return false;
  }
  return false;
}

bool VirtualMemory::AllocateEmsBatch() {
  int request = ems_usable_ - ems_allocated_;
  // Asks for half of what is left while that exceeds 8: with 20 usable pages the batches are 10, 5
  // and 5.
  if (request > 8) request /= 2;
  if (request < 1) request = 8;
  if (static_cast<int>(ems_handles_.size()) >= kMaxEmsHandles) {
    ems_usable_ = ems_allocated_;
    return false;
  }
  int handle = 0;
  int got = request;
  uint8_t status = emm_.Allocate(request, handle);
  // The manager has fewer pages than requested, so the request is repeated with what it reports as
  // free.
  if (status == host::kEmmNotEnoughTotalPages || status == host::kEmmNotEnoughFreePages) {
    int free_pages = 0;
    int total_pages = 0;
    got = 0;
    if (emm_.PageCounts(free_pages, total_pages) == host::kEmmOk && free_pages > 0) {
      got = std::min(free_pages, request);
      status = emm_.Allocate(got, handle);
    }
  }
  if (status != host::kEmmOk || got <= 0) {
    ems_usable_ = ems_allocated_;
    return false;
  }
  ems_handles_.push_back({handle, got});
  ems_allocated_ += got;
  // A smaller grant lowers the limit to what is held, so later pages go elsewhere without asking
  // the manager again.
  if (got < request) ems_usable_ = ems_allocated_;
  return true;
}

// Uses up the slots in the file before growing it. kNoRoom is reported here, whereas kReported
// means StartDiskFile has already told the sink, so the user does not get two errors.
bool VirtualMemory::PlaceOnDisk(PageSlot& s) {
  if (disk_slots_used_ == disk_slots_) {
    const DiskGrowth growth = ExtendDiskFile();
    if (growth == DiskGrowth::kNoRoom) Fail(StoreError::kOutOfMemory);
    if (growth != DiskGrowth::kGrown) return false;
  }
  s.flags = page_flags::kDisk;
  s.location = static_cast<uint16_t>(++disk_slots_used_);
  s.address = nullptr;
  s.holder = -1;
  return true;
}

// Adds one zeroed page at the end of the file, creating the file on first use. A failure sets
// disk_unusable_, and later calls then return at once.
VirtualMemory::DiskGrowth VirtualMemory::ExtendDiskFile() {
  if (disk_unusable_) return DiskGrowth::kNoRoom;
  if (!disk_file_) {
    const DiskGrowth started = StartDiskFile();
    if (started != DiskGrowth::kGrown) return started;
  }
  const int64_t end = disk_file_->Size();
  host::IoResult r{};
  if (disk_file_->Seek(end) == host::DosError::kNone) r = disk_file_->Write(zero_block_);
  if (r.error != host::DosError::kNone || r.count != kPageBytes) {
    disk_unusable_ = true;
    return DiskGrowth::kNoRoom;
  }
  ++disk_slots_;
  return DiskGrowth::kGrown;
}

// Creates the file and turns conventional pages into its buffers. An empty or too long vm_path_,
// or a failed attempt there, falls back to an empty directory argument.
VirtualMemory::DiskGrowth VirtualMemory::StartDiskFile() {
  PrivateTempFile created;
  if (!vm_path_.empty() && vm_path_.size() <= kMaxDiskPathDirectory) {
    created = CreatePrivateTempFile(files_, vm_path_, "VM", ".TMP");
  }
  if (!created.file) created = CreatePrivateTempFile(files_, "", "VM", ".TMP");
  if (!created.file) {
    disk_unusable_ = true;
    return DiskGrowth::kNoRoom;
  }
  disk_file_ = std::move(created.file);
  disk_path_ = std::move(created.path);

  // The buffers are conventional pages already held: data pages first, newest first, then cell
  // pages, newest first; never the RemnantBlock.
  std::vector<int> taken;
  auto consider = [&](int slot) {
    const PageSlot& s = slots_[slot];
    // Without a remnant, remnant_block_ is -1, which no unsigned location can equal.
    if (taken.size() < kMaxDiskBuffers && (s.flags & page_flags::kConventional) &&
        s.location != remnant_block_) {
      taken.push_back(slot);
    }
  };
  for (int slot = next_data_slot_ + 1; slot <= kTopDataSlot; ++slot) consider(slot);
  for (int slot = next_cell_slot_ - 1; slot >= 0; --slot) consider(slot);
  if (taken.size() < kMinDiskBuffers) {
    disk_unusable_ = true;
    Fail(StoreError::kNotEnoughVmBuffers);
    return DiskGrowth::kReported;
  }
  for (size_t i = 0; i < taken.size(); ++i) {
    PageSlot& s = slots_[taken[i]];
    DiskBuffer buf;
    buf.block = s.location;
    buf.address = s.address;
    buf.slot = taken[i];
    buf.stamp = static_cast<uint16_t>(i + 1);
    buffers_.push_back(buf);
    // The page becomes a disk page that already sits in its buffer, so its address does not
    // change. A lock is kept, and kClean stays off because the file does not have its bytes yet.
    // The first page taken has stamp 1 and is thus the first candidate for eviction.
    s.flags = static_cast<uint8_t>((s.flags & page_flags::kLocked) | page_flags::kDisk);
    s.location = static_cast<uint16_t>(i + 1);
    s.holder = static_cast<int8_t>(i);
  }
  stamp_counter_ = static_cast<uint16_t>(taken.size());
  // The file covers slot 0 (never used) and the slots of the pages just taken; their bytes are
  // written when their buffers are first reused.
  for (size_t i = 0; i <= taken.size(); ++i) {
    host::IoResult r = disk_file_->Write(zero_block_);
    if (r.error != host::DosError::kNone || r.count != kPageBytes) {
      disk_unusable_ = true;
      return DiskGrowth::kNoRoom;
    }
  }
  disk_slots_ = disk_slots_used_ = static_cast<int>(taken.size());
  return DiskGrowth::kGrown;
}

// ---- Around a system shell ----

bool VirtualMemory::SwapOutForShell() {
  if (!started_) return true;
  const std::string directory =
      (!vm_path_.empty() && vm_path_.size() <= 40) ? vm_path_ : std::string();
  PrivateTempFile created = CreatePrivateTempFile(files_, directory, "SLASHS", ".TMP");
  if (!created.file) return Fail(StoreError::kDiskError);
  swap_file_ = std::move(created.file);
  swap_path_ = std::move(created.path);
  for (int b = conventional_.BlockCount() - 1; b >= 0; --b) {
    if (b == remnant_block_) continue;
    const int bytes = conventional_.Paragraphs(b) * 16;
    host::IoResult r = swap_file_->Write(std::span<const uint8_t>(conventional_.Address(b), bytes));
    if (r.error != host::DosError::kNone || r.count != bytes) return Fail(StoreError::kDiskError);
    conventional_.Release(b);
  }
  return true;
}

bool VirtualMemory::SwapInAfterShell() {
  if (!swap_file_) return true;
  // Each block kept its address while its memory was away, as the same segment came back.
  if (swap_file_->Seek(0) != host::DosError::kNone) return Fail(StoreError::kUnexpectedError);
  // The file has no index, so blocks must be read in the order SwapOutForShell wrote them: highest
  // first, skipping the remnant.
  for (int b = conventional_.BlockCount() - 1; b >= 0; --b) {
    if (b == remnant_block_) continue;
    const int bytes = conventional_.Paragraphs(b) * 16;
    host::IoResult r = swap_file_->Read(std::span<uint8_t>(conventional_.Address(b), bytes));
    if (r.error != host::DosError::kNone || r.count != bytes) {
      return Fail(StoreError::kUnexpectedError);
    }
  }
  swap_file_.reset();
  files_.Delete(swap_path_);
  swap_path_.clear();
  return true;
}

// ---- Looking inside ----

int VirtualMemory::PagesIn(uint8_t tier) const {
  int n = 0;
  for (int slot = 0; slot < next_cell_slot_; ++slot) n += (slots_[slot].flags & tier) ? 1 : 0;
  for (int slot = next_data_slot_ + 1; slot <= kTopDataSlot; ++slot) {
    n += (slots_[slot].flags & tier) ? 1 : 0;
  }
  return n;
}

// Expanded pages count when handed out, not when merely allocated. Disk pages add nothing
// themselves; their buffers are conventional blocks.
int64_t VirtualMemory::ResidentBytes() const {
  return conventional_.BytesInUse() + static_cast<int64_t>(ems_handed_out_) * kPageBytes +
         static_cast<int64_t>(sizeof(*this));
}

}  // namespace sheetrun::cells
