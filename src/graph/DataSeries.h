#pragma once
// One data range read point by point: down its first column, then down the next, so that point k
// (from 0) lies in column first + k div rows, row first + k mod rows. Counts are 64-bit: a range
// may hold millions of cells. A point past the range's end reads as a missing cell.
#include <cstdint>

#include "cells/CellTypes.h"
#include "graph/GraphCells.h"

namespace sheetrun::graph {

class DataSeries {
 public:
  DataSeries() = default;
  explicit DataSeries(const cells::CellRange& range);

  bool Set() const { return count_ > 0; }
  int64_t Count() const { return count_; }
  GraphCell Point(GraphCells& cells, int64_t k) const;
  std::string ShownText(GraphCells& cells, int64_t k) const;
  // The cell of point k: false past the end.
  bool CellOf(int64_t k, int& column, int& row) const;

 private:
  cells::CellRange range_{};
  int64_t rows_ = 0;
  int64_t count_ = 0;
};

}  // namespace sheetrun::graph
