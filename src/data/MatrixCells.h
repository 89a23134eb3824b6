#pragma once
// Matrices in worksheet cells: read from a range whose every cell is a number, and written as
// numbers at an output corner.
#include <optional>

#include "data/DataCells.h"
#include "data/MatrixMath.h"

namespace sheetrun::data {

// The values of a valid matrix range (every cell exists, is no label and holds no ERR or NA;
// an erased number reads 0), or nothing.
std::optional<Matrix> ReadMatrix(DataCells& cells, const cells::CellRange& range);
// The block of rows x columns at the corner, when it lies on the worksheet.
std::optional<cells::CellRange> BlockAt(const DataCells& cells, cells::CellRef corner, int rows,
                                        int columns);
// The values stored as numbers (a value that is not finite as ERR), row by row; the outcome of
// the first store that was refused.
entry::StoreOutcome WriteMatrix(DataCells& cells, cells::CellRef corner, const Matrix& m);

}  // namespace sheetrun::data
