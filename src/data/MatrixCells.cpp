/*
 * Moves matrices between the worksheet and memory. ReadMatrix rejects the whole range at the first
 * unusable cell, and WriteMatrix stores without checking the sheet's bounds, which is what BlockAt
 * is for beforehand.
 */
#include "data/MatrixCells.h"

#include <cmath>

namespace sheetrun::data {

std::optional<Matrix> ReadMatrix(DataCells& cells, const cells::CellRange& given) {
  const cells::CellRange r = cells::NormalizeRange(given);
  // The matrix counts from 0, so the range's first row and column are subtracted from each cell's
  // address.
  Matrix m(r.last_row - r.first_row + 1, r.last_column - r.first_column + 1);
  for (int row = r.first_row; row <= r.last_row; ++row)
    for (int c = r.first_column; c <= r.last_column; ++c) {
      const CellContent cell = cells.Read(c, row);
      if (!cell.IsNumber() || cell.IsErr() || cell.IsNA() || !std::isfinite(cell.number))
        return std::nullopt;
      m.At(row - r.first_row, c - r.first_column) = cell.IsBlank() ? 0 : cell.number;
    }
  return m;
}

std::optional<cells::CellRange> BlockAt(const DataCells& cells, cells::CellRef corner, int rows,
                                        int columns) {
  // Worked out as int, so the ends are compared with the sheet's limits before they are narrowed
  // to 16 bits. Four columns from column 5 end at 5 + 4 - 1 = 8.
  const int last_column = corner.column + columns - 1;
  const int last_row = corner.row + rows - 1;
  if (corner.column < 1 || corner.row < 1 || last_column > cells.LastColumn() ||
      last_row > cells.LastRow())
    return std::nullopt;
  return cells::CellRange{corner.column, corner.row, static_cast<int16_t>(last_column),
                          static_cast<int16_t>(last_row)};
}

entry::StoreOutcome WriteMatrix(DataCells& cells, cells::CellRef corner, const Matrix& m) {
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.columns; ++j) {
      // The test against 0 turns a negative zero into a plain 0. Cells written before a refused
      // store keep their new values.
      const double v = m.At(i, j);
      const entry::StoreOutcome out =
          cells.StoreEntry(corner.column + j, corner.row + i,
                           std::isfinite(v) ? entry::EntryValue::Number(v == 0 ? 0.0 : v)
                                            : entry::EntryValue::Err());
      if (out != entry::StoreOutcome::kStored) return out;
    }
  return entry::StoreOutcome::kStored;
}

}  // namespace sheetrun::data
