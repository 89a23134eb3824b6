/*
 * Hands out blocks one after another from a single mapping and charges them, in 16-byte
 * paragraphs, against a fixed budget. AllocateBlock and AllocateRemnant check the budget and leave
 * the placing to NewBlock, which maps the region on first use. A block's index stays valid until
 * FreeAll, as Release gives up only the contents.
 */
#include "cells/ConventionalMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>

namespace sheetrun::cells {

// A kilobyte is 64 paragraphs: a budget of 100 gives 6400, enough for six full blocks and a
// remnant of 256.
ConventionalMemory::ConventionalMemory(int budget_kb)
    : free_paragraphs_(static_cast<int64_t>(std::max(budget_kb, 0)) * 64) {}

ConventionalMemory::~ConventionalMemory() {
  FreeAll();
}

int ConventionalMemory::NewBlock(int paragraphs) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t bytes = static_cast<size_t>(paragraphs) * 16;
  bytes = (bytes + page - 1) / page * page;
  if (region_ == nullptr) {
    // What is left of the budget now is the most that the blocks can ever take.
    constexpr size_t kLargePage = size_t{2} << 20;
    // The extra page leaves room for rounding up a remnant that does not fill its last page.
    const size_t budget = static_cast<size_t>(free_paragraphs_) * 16 + page;
    const size_t reserve = (budget + kLargePage - 1) / kLargePage * kLargePage;
    void* p = mmap(nullptr, reserve, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return -1;
    // Only a hint: where the system keeps large pages for nobody, the blocks work as well.
    madvise(p, reserve, MADV_HUGEPAGE);
    region_ = static_cast<uint8_t*>(p);
    region_bytes_ = reserve;
  }
  if (bytes > region_bytes_ - region_used_) return -1;
  uint8_t* address = region_ + region_used_;
  region_used_ += bytes;
  blocks_.push_back({address, paragraphs, bytes});
  // The budget is charged what was asked for, not the bytes after rounding.
  free_paragraphs_ -= paragraphs;
  return static_cast<int>(blocks_.size()) - 1;
}

int ConventionalMemory::AllocateBlock() {
  if (free_paragraphs_ < kBlockParagraphs) return -1;
  return NewBlock(kBlockParagraphs);
}

int ConventionalMemory::LargestFreeParagraphs() const {
  return static_cast<int>(std::min<int64_t>(free_paragraphs_, 0x7FFF));
}

int ConventionalMemory::AllocateRemnant() {
  if (free_paragraphs_ <= 0) return -1;
  return NewBlock(static_cast<int>(std::min<int64_t>(free_paragraphs_, kBlockParagraphs - 1)));
}

int64_t ConventionalMemory::BytesInUse() const {
  int64_t total = 0;
  for (const Block& b : blocks_) total += static_cast<int64_t>(b.mapped_bytes);
  return total;
}

int64_t ConventionalMemory::BytesHeld() const {
  int64_t total = 0;
  for (const Block& b : blocks_) total += static_cast<int64_t>(b.paragraphs) * 16;
  return total;
}

void ConventionalMemory::Release(int block) {
  Block& b = blocks_[block];
  // The range is whole pages of this block alone, so its neighbours keep their contents.
  madvise(b.address, b.mapped_bytes, MADV_DONTNEED);
}

void ConventionalMemory::FreeAll() {
  // Added up before the list is cleared, so that the whole budget can be handed out again.
  for (Block& b : blocks_) free_paragraphs_ += b.paragraphs;
  blocks_.clear();
  if (region_ != nullptr) munmap(region_, region_bytes_);
  region_ = nullptr;
  region_bytes_ = region_used_ = 0;
}

}  // namespace sheetrun::cells
