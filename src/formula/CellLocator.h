#pragma once
// Where the records of the worksheet's columns lie, taken in one walk through them. Binding a
// whole code area looks up every cell operand once; against this table a lookup is a few
// comparisons in one array instead of a search through the store's pages, so a worksheet of
// hundreds of thousands of formulas binds in a few milliseconds. It is a picture of one moment:
// any change that moves records makes it wrong, so it lives only as long as one binding.
#include <array>
#include <cstdint>
#include <vector>

#include "cells/CellTypes.h"
#include "formula/CellAccess.h"

namespace sheetrun::formula {

class CellLocator {
 public:
  explicit CellLocator(CellAccess& cells);

  // What CellAccess::Find says of a worksheet cell (key columns 1..256): false when there is no
  // record; otherwise the record's position, and whether it is a run covering the row.
  bool Find(int column, int row, StorePosition& position, bool& run) const;

 private:
  struct Entry {
    int16_t row;
    int16_t last_row;  // a run's last row; the row itself for any other record
    bool run;
    StorePosition position;
  };
  // Entries of key column k lie in [first_[k], first_[k + 1]), in row order.
  std::array<uint32_t, cells::kLastWorksheetKey + 2> first_{};
  std::vector<Entry> entries_;
};

}  // namespace sheetrun::formula
