#pragma once
// What the benchmarks' cell stores share: a reporter that keeps store errors quiet (a benchmark
// that hits one is measuring the wrong thing anyway), and the worksheet of numbers and labels that
// the display benchmarks draw.
#include <string>
#include <string_view>

#include "cells/CellStore.h"

namespace sheetrun::bench {

class QuietReporter : public cells::StoreErrorReporter {
 public:
  std::string_view ErrorText(int) const override { return "store error"; }
  void ShowStoreError(int, std::string_view) override {}
  cells::RescueAnswer RescueOutOfMemory() override { return cells::RescueAnswer::kSaved; }
  void EndAfterStoreError(int, std::string_view) override {}
};

// Columns 2..columns of rows 1..rows hold numbers with thousands separators and two decimals;
// column 1 holds the labels "Item 1", "Item 2", ...
inline void FillNumberSheet(cells::CellStore& store, int columns, int rows) {
  const int index = store.FindOrAddAttributes(0, 0, 0x0012);
  store.FillRange(0x0800, 2, columns, 1, rows);
  for (int c = 2; c <= columns; ++c) {
    for (int r = 1; r <= rows; ++r) {
      store.FindCell(c, r);
      store.SetCellAttributes(index);
      cells::CellRecord record = store.FoundRecord();
      record.SetNumber(c * 1234.567 + r * 0.25);
      store.WriteRecordAt(store.Found().Position(), record);
    }
  }
  store.FillRange(0x0E00, 1, 1, 1, rows);
  for (int r = 1; r <= rows; ++r) {
    store.FindCell(1, r);
    store.StoreCellText("Item " + std::to_string(r));
  }
}

}  // namespace sheetrun::bench
