/*
 * Divides the plot width among n groups of r bars in integer units of 1/p pixel, which keeps
 * fractions that whole pixels would lose.
 */
#include "graph/BarGeometry.h"

#include <algorithm>

namespace sheetrun::graph {

std::optional<BarGeometry> BarGeometry::Compute(int64_t n, int left, int right, int64_t r) {
  if (n <= 0 || r <= 0) return std::nullopt;
  BarGeometry g;
  const int64_t m = kMargin;
  const int64_t p = std::min<int64_t>(n / 24 + 1, 10);
  g.precision = p;
  g.bars_per_group = r;
  g.group = (right - 2 * m - left + 1) * p / n;
  const int64_t q = r == 1 ? 3 : r;
  // A share of 1/(q + 1) is kept back as gap: group 90 with r = 2 gives bar 30 and gap 30.
  g.bar = (g.group - g.group / (q + 1)) / r;
  g.gap = g.group - r * g.bar;
  if (r == 1 && g.bar < p && (p - g.bar) + p < g.gap) {
    g.gap -= p - g.bar;
    g.bar = p;
  }
  const int64_t used =
      ((g.gap + p - 1) * (n - 1)) / p + ((g.bar + p - 1) / p) * r * n + 2 * m + left;
  if (used <= right) {
    if (n == 1) return std::nullopt;
    g.gap += (right - used) / (n - 1);
  }
  g.start = (m + left) * p;
  return g;
}

}  // namespace sheetrun::graph
