#pragma once
// The row intervals that the range operands of formulas cover in one key column, each with the
// formula it belongs to. Once finished, the formulas whose interval holds a given row are found
// by walking only the part of a tree that can hold it: intervals sorted by first row, each node
// of the implicit tree over them knowing the greatest last row below it.
#include <cstdint>
#include <vector>

namespace sheetrun::formula {

class RowIntervals {
 public:
  void Add(int first, int last, uint32_t formula) { intervals_.push_back({first, last, formula}); }
  void Finish();
  bool Empty() const { return intervals_.empty(); }

  // Calls visit(formula) for every interval with first <= row <= last.
  template <typename F>
  void ForEachHolding(int row, F&& visit) const {
    struct Part {
      uint32_t lo, hi;
    };
    Part parts[64];
    int depth = 0;
    parts[depth++] = {0, static_cast<uint32_t>(intervals_.size())};
    while (depth > 0) {
      const Part p = parts[--depth];
      if (p.lo >= p.hi) continue;
      const uint32_t mid = p.lo + (p.hi - p.lo) / 2;
      if (greatest_last_[mid] < row) continue;  // nothing below reaches the row
      parts[depth++] = {p.lo, mid};
      const Interval& i = intervals_[mid];
      if (i.first > row) continue;  // neither this one nor any after it starts early enough
      if (i.last >= row) visit(i.formula);
      parts[depth++] = {mid + 1, p.hi};
    }
  }

 private:
  struct Interval {
    int first;
    int last;
    uint32_t formula;
  };
  int Build(uint32_t lo, uint32_t hi);

  std::vector<Interval> intervals_;
  std::vector<int> greatest_last_;  // over the part of the tree whose middle is this entry
};

}  // namespace sheetrun::formula
