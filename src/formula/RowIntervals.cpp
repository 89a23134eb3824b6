/*
 * Sorts the intervals by first row and records the greatest last row of each halved span, so that
 * a lookup can drop whole spans.
 */
#include "formula/RowIntervals.h"

#include <algorithm>

namespace sheetrun::formula {

void RowIntervals::Finish() {
  std::stable_sort(intervals_.begin(), intervals_.end(),
                   [](const Interval& a, const Interval& b) { return a.first < b.first; });
  greatest_last_.assign(intervals_.size(), 0);
  Build(0, static_cast<uint32_t>(intervals_.size()));
}

int RowIntervals::Build(uint32_t lo, uint32_t hi) {
  if (lo >= hi) return INT32_MIN;
  // This midpoint must match the one in ForEachHolding, which reads greatest_last_ by it.
  const uint32_t mid = lo + (hi - lo) / 2;
  const int greatest = std::max({intervals_[mid].last, Build(lo, mid), Build(mid + 1, hi)});
  greatest_last_[mid] = greatest;
  return greatest;
}

}  // namespace sheetrun::formula
