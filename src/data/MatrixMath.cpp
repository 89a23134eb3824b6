#include "data/MatrixMath.h"

#include <cfloat>
#include <cmath>

#include "formula/FloatFault.h"

namespace sheetrun::data {

std::optional<Matrix> Invert(const Matrix& m) {
  const int n = m.rows;
  if (n == 0 || m.columns != n) return std::nullopt;
  formula::FaultWatch watch;
  Matrix a = m;
  std::vector<double> scale(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r) {
    double s = 0;
    for (int c = 0; c < n; ++c) s += std::fabs(a.At(r, c));
    if (s == 0 || !std::isfinite(s)) return std::nullopt;
    scale[static_cast<size_t>(r)] = s;
  }
  // A pivot this small beside its row's scale is what rounding leaves of a zero.
  const double tiny = 16.0 * n * DBL_EPSILON;
  std::vector<int> order;  // the pivot rows, in pivot order
  std::vector<bool> used(static_cast<size_t>(n), false);
  for (int k = 0; k < n; ++k) {
    int pivot = -1;
    double best = 0;
    for (int r = 0; r < n; ++r) {
      if (used[static_cast<size_t>(r)]) continue;
      const double v = std::fabs(a.At(r, k)) / scale[static_cast<size_t>(r)];
      if (v > best) best = v, pivot = r;
    }
    if (pivot < 0 || best <= tiny) return std::nullopt;
    used[static_cast<size_t>(pivot)] = true;
    order.push_back(pivot);
    const double p = a.At(pivot, k);
    for (int r = 0; r < n; ++r) {
      if (used[static_cast<size_t>(r)]) continue;
      const double f = a.At(r, k) / p;
      a.At(r, k) = f;
      if (f == 0) continue;
      for (int c = k + 1; c < n; ++c) a.At(r, c) -= f * a.At(pivot, c);
    }
  }
  // The factors in pivot order: L unit lower (the multipliers), U upper.
  Matrix lu(n, n);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < n; ++c) lu.At(i, c) = a.At(order[static_cast<size_t>(i)], c);
  // Column j of the inverse solves A x = e_j; A's row order[i] is LU's row i.
  Matrix inverse(n, n);
  std::vector<double> y(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      double s = order[static_cast<size_t>(i)] == j ? 1.0 : 0.0;
      for (int c = 0; c < i; ++c) s -= lu.At(i, c) * y[static_cast<size_t>(c)];
      y[static_cast<size_t>(i)] = s;
    }
    for (int i = n - 1; i >= 0; --i) {
      double s = y[static_cast<size_t>(i)];
      for (int c = i + 1; c < n; ++c) s -= lu.At(i, c) * inverse.At(c, j);
      inverse.At(i, j) = s / lu.At(i, i);
    }
  }
  if (watch.Faulted()) return std::nullopt;
  for (double v : inverse.values)
    if (!std::isfinite(v)) return std::nullopt;
  return inverse;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out(a.rows, b.columns);
  for (int i = 0; i < a.rows; ++i)
    for (int j = 0; j < b.columns; ++j) {
      double s = 0;
      for (int k = 0; k < a.columns; ++k) s += a.At(i, k) * b.At(k, j);
      out.At(i, j) = s;
    }
  return out;
}

}  // namespace sheetrun::data
