#pragma once
// The arithmetic of Data Matrix and Data Regression on matrices held in memory (row-major
// squares of doubles): inversion by LU decomposition with scaled partial pivoting, and the
// product of two matrices. A pivot that is tiny beside the rest of its row makes the matrix
// singular: rounding leaves [[1,2,3],[4,5,6],[7,8,9]] a last pivot near 1e-16, not 0.
#include <optional>
#include <vector>

namespace sheetrun::data {

struct Matrix {
  int rows = 0;
  int columns = 0;
  std::vector<double> values;  // row-major

  Matrix() = default;
  Matrix(int r, int c) : rows(r), columns(c), values(static_cast<size_t>(r) * c, 0.0) {}
  double& At(int r, int c) { return values[static_cast<size_t>(r) * columns + c]; }
  double At(int r, int c) const { return values[static_cast<size_t>(r) * columns + c]; }
};

// The inverse of a square matrix, or nothing when it is singular (or the arithmetic faulted).
std::optional<Matrix> Invert(const Matrix& m);
// The product; values that overflow are left as infinities for the caller to give as ERR.
Matrix Multiply(const Matrix& a, const Matrix& b);

}  // namespace sheetrun::data
