#pragma once
// A worksheet of 1,000,000 values (100 columns of 10,000 rows) kept in a vector of doubles: a
// stand-in for the cell store, for the benchmarks of the record layer alone, and the writer of the
// data file that the real runs load.
#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "files/WorksheetCells.h"
#include "files/WorksheetSaver.h"
#include "files/WorksheetStream.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::bench {

inline constexpr int kDenseColumns = 100;
inline constexpr int kDenseRows = 10000;  // 1,000,000 values

// Column-major dense values: whole numbers and fractions mixed, as a data file holds them.
class DenseSheet : public files::WorksheetCells {
 public:
  DenseSheet() : values_(static_cast<size_t>(kDenseColumns) * kDenseRows) {
    for (size_t i = 0; i < values_.size(); ++i) {
      values_[i] = (i % 3 == 0) ? static_cast<double>(i % 30000) : i * 0.37 + 0.5;
    }
  }
  int LastColumn() const override { return 256; }
  int LastRow() const override { return 32000; }
  std::vector<files::NamedBlock> RangeNames() override { return {}; }
  void VisitCells(const files::CellBlock& block,
                  const std::function<void(const files::SaveCell&)>& visit) override {
    files::SaveCell cell;
    cell.content = files::SaveCell::Content::kNumber;
    for (int c = block.first_column; c <= std::min(block.last_column, kDenseColumns); ++c) {
      for (int r = block.first_row; r <= std::min(block.last_row, kDenseRows); ++r) {
        cell.column = c;
        cell.row = r;
        cell.number = values_[Index(c, r)];
        visit(cell);
      }
    }
  }
  files::TargetCell Target(int, int) override { return {}; }
  void EraseEntry(int, int) override {}
  void MarkOverridden(int, int) override {}
  bool StoreLoaded(int c, int r, const files::LoadValue& v, bool) override {
    if (c <= kDenseColumns && r <= kDenseRows) values_[Index(c, r)] = v.number;
    return true;
  }
  int16_t GlobalProtection() const override { return 0; }
  void SetGlobalProtection(int16_t) override {}
  bool ParseAddress(std::string_view, files::CellBlock&) override { return false; }

 private:
  static size_t Index(int c, int r) { return static_cast<size_t>(c - 1) * kDenseRows + (r - 1); }
  std::vector<double> values_;
};

inline const files::CellBlock kWhole{1, 1, 256, 32000};

inline std::shared_ptr<std::vector<uint8_t>> SaveToMemory(DenseSheet& sheet, bool packed) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  bytes->reserve(16 << 20);
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  files::WorksheetOutput out(file, packed);
  out.Start();
  files::WorksheetRecordWriter writer(out);
  files::WorksheetSaver::WriteRecords(writer, sheet, kWhole, files::SaveMode::kInput);
  out.Finish();
  return bytes;
}

}  // namespace sheetrun::bench
