#pragma once
// Conventional memory as DOS hands it out, over a budget of kilobytes: 16 KB blocks while the
// budget lasts, then whatever is left as one smaller block. A block keeps its address for the
// whole run; its memory can be given back to the system and taken again (while a shell runs)
// without the address changing, as the same segment came back under DOS.
//
// The blocks lie one after another in a single reservation of the whole budget, which the system
// is asked to back with large pages: a recalculation walks every page of a big worksheet, and
// one translation for each 2 MB instead of each 4 KB keeps it from waiting on the page tables
// (on a virtual machine, on two levels of them). The system gives memory only to what is used.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sheetrun::cells {

class ConventionalMemory {
 public:
  static constexpr int kBlockParagraphs = 1024;  // 16 KB

  explicit ConventionalMemory(int budget_kb);
  ~ConventionalMemory();
  ConventionalMemory(const ConventionalMemory&) = delete;
  ConventionalMemory& operator=(const ConventionalMemory&) = delete;

  // A new 16 KB block (its index, the "segment" of this program), or -1 when DOS refuses.
  int AllocateBlock();
  // The largest block DOS could give now, in paragraphs (the answer to a request of 7FFFh).
  int LargestFreeParagraphs() const;
  // The rest of the budget as one block, or -1 when nothing is left.
  int AllocateRemnant();

  uint8_t* Address(int block) const { return blocks_[block].address; }
  int Paragraphs(int block) const { return blocks_[block].paragraphs; }
  int BlockCount() const { return static_cast<int>(blocks_.size()); }
  int64_t BytesInUse() const;
  // The budget as DOS would count it: what the blocks hold, and what is left to hand out.
  int64_t BytesHeld() const;
  int64_t FreeBytes() const { return free_paragraphs_ * 16; }

  // The block's memory goes back to the system; its bytes read as zero until written again.
  void Release(int block);
  void FreeAll();

 private:
  struct Block {
    uint8_t* address = nullptr;
    int paragraphs = 0;
    size_t mapped_bytes = 0;
  };
  int NewBlock(int paragraphs);

  int64_t free_paragraphs_;
  std::vector<Block> blocks_;
  uint8_t* region_ = nullptr;
  size_t region_bytes_ = 0;
  size_t region_used_ = 0;
};

}  // namespace sheetrun::cells
