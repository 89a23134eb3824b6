#pragma once
// Where each key column lies in the RecordSequence: entry k is the position of the first record
// of key column k, entry k + 1 the position just past its last; entry 799 is the end of the whole
// sequence. Kept as the two arrays the program file stores (pages, then offsets).
#include <array>
#include <cstdint>

#include "cells/CellTypes.h"

namespace sheetrun::cells {

struct ColumnIndex {
  std::array<int16_t, kColumnIndexEntries> pages{};
  std::array<int16_t, kColumnIndexEntries> offsets{};

  StorePosition At(int k) const { return {pages[k], offsets[k]}; }
  void Set(int k, StorePosition p) {
    pages[k] = p.page;
    offsets[k] = p.offset;
  }
  int32_t Linear(int k) const { return LinearIndex(At(k)); }
  void SetLinear(int k, int32_t linear) { Set(k, PositionOf(linear)); }
  // Entries first..800 move by delta records (the columns behind an insertion or removal).
  void ShiftFrom(int first, int32_t delta) {
    for (int k = first; k < kColumnIndexEntries; ++k) SetLinear(k, Linear(k) + delta);
  }
  int32_t End() const { return Linear(kSequenceEndEntry); }
  void Clear() {
    pages.fill(0);
    offsets.fill(0);
  }
};

}  // namespace sheetrun::cells
