/*
 * Maps a point number to a worksheet cell and reads it, with both readers going through CellOf's
 * bounds check.
 */
#include "graph/DataSeries.h"

namespace sheetrun::graph {

DataSeries::DataSeries(const cells::CellRange& range) {
  // On these early returns count_ stays 0, so CellOf refuses each k before it divides by rows_,
  // which is 0 too.
  if (range.first_column == 0) return;
  range_ = cells::NormalizeRange(range);
  if (range_.first_column < 1 || range_.first_row < 1) return;
  rows_ = static_cast<int64_t>(range_.last_row) - range_.first_row + 1;
  const int64_t columns = static_cast<int64_t>(range_.last_column) - range_.first_column + 1;
  count_ = rows_ > 0 && columns > 0 ? rows_ * columns : 0;
}

bool DataSeries::CellOf(int64_t k, int& column, int& row) const {
  if (k < 0 || k >= count_) return false;
  // With rows 3 to 5, k = 4 gives the second column and row 4.
  column = static_cast<int>(range_.first_column + k / rows_);
  row = static_cast<int>(range_.first_row + k % rows_);
  return true;
}

GraphCell DataSeries::Point(GraphCells& cells, int64_t k) const {
  int column = 0, row = 0;
  if (!CellOf(k, column, row)) return {};
  return cells.Read(column, row);
}

std::string DataSeries::ShownText(GraphCells& cells, int64_t k) const {
  int column = 0, row = 0;
  if (!CellOf(k, column, row)) return {};
  return cells.ShownText(column, row);
}

}  // namespace sheetrun::graph
