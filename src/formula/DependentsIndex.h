#pragma once
// Which formulas read which cells, taken once from the code area: for every formula in
// calculation order its start and its own cell, and for every cell the formulas whose cell
// operands name it or whose range operands hold it, beside the formulas that call a volatile
// function. A recalculation after a few entries asks it for the formulas to compute instead of
// walking every formula's code.
//
// It reads the code exactly as the check-mode pass does (the same check classes, the same range
// rules, a body's operands up to the first that does not hold together), so the two agree on
// what a formula depends on. Bound operands are read through the addresses they were bound
// from. It describes the code of one moment: whatever changes the code (loading, rows inserted or
// deleted) builds it again.
#include <cstdint>
#include <functional>
#include <vector>

#include "formula/CodeArea.h"
#include "formula/RowIntervals.h"

namespace sheetrun::formula {

class DependentsIndex {
 public:
  // The address a bound operand was bound from: the operand's opcode word at (page, at), or
  // the implicit operand after the prologue at (page, at). False when it is not bound.
  using BoundAddress = std::function<bool(uint16_t page, uint32_t at, bool implicit,
                                          uint8_t& column_byte, int16_t& row)>;

  // False (and an empty index) when the code does not hold together as a run would read it.
  bool Build(const CodeArea& code, const BoundAddress& bound);
  bool Built() const { return built_; }
  void Clear();

  struct Formula {
    CodePosition start;
    uint32_t own;  // the own cell as a changed-cells address key (column byte, row word)
  };
  const std::vector<Formula>& Formulas() const { return formulas_; }
  const std::vector<uint32_t>& Volatile() const { return volatile_; }
  // Whether every formula that reads a formula's cell comes after it in the calculation order
  // (no circle, no formula ahead of what it reads). Then every formula was last computed after
  // what it reads, and a result that comes out as it was needs none of its readers computed.
  bool ReadersAllComeLater() const { return readers_come_later_; }
  // The formula that starts at a position; Formulas().size() when none does.
  uint32_t FormulaAt(CodePosition p) const;

  // Calls visit(formula) for every formula that reads the cell (column byte 0..255, row as the
  // changed-cells table keeps it), once or more; `last_row` is what a stored range's last row
  // of 0 or less means now.
  template <typename F>
  void ForEachReader(int column_byte, int row, int last_row, F&& visit) const {
    const uint64_t key = AddressKeyOf(column_byte, row);
    auto it = LowerBound(key << 32);
    for (; it != cell_readers_.end() && (*it >> 32) == key; ++it) visit(static_cast<uint32_t>(*it));
    ForEachRangeReader(column_byte, row, last_row, visit);
  }

  // The same for the own cell of formula `g`: its direct readers are kept beside it, so a run
  // through a long chain asks no search for each link.
  template <typename F>
  void ForEachReaderOfFormula(uint32_t g, int last_row, F&& visit) const {
    const uint32_t own = formulas_[g].own;
    if (own == kNoCell) return;
    for (uint32_t i = own_readers_start_[g]; i < own_readers_start_[g + 1]; ++i)
      visit(own_readers_[i]);
    ForEachRangeReader(static_cast<int>(own >> 16), static_cast<int>(own & 0xFFFF), last_row,
                       visit);
  }

  static constexpr uint32_t kNoCell = 0xFFFFFFFFu;

  static uint32_t AddressKeyOf(int column_byte, int row) {
    return (static_cast<uint32_t>(column_byte & 0xFF) << 16) | static_cast<uint16_t>(row);
  }

 private:
  // The formulas whose range operands hold the cell.
  template <typename F>
  void ForEachRangeReader(int column_byte, int row, int last_row, F& visit) const {
    const int column = (column_byte & 0xFF) + 1;
    const int signed_row = static_cast<int16_t>(row);
    ranges_[column].ForEachHolding(signed_row, visit);
    for (const LastRowRange& r : last_row_ranges_)
      if (r.Holds(column, signed_row, last_row)) visit(r.formula);
  }

  // A range whose rows depend on the worksheet's last row (a last row of 0 or less, a first row
  // below 0): read again at every question.
  struct LastRowRange {
    uint8_t operand[6];
    uint32_t formula;
    bool Holds(int column, int row, int last_row) const;
  };
  std::vector<uint64_t>::const_iterator LowerBound(uint64_t v) const;
  void AddRange(const uint8_t* operand, uint32_t formula);
  // Sorts (key << 32 | formula) entries by key, then formula, for keys of 24 bits.
  static void SortByKey(std::vector<uint64_t>& entries);
  void KeepOwnReaders();
  bool CheckReadersComeLater() const;

  bool built_ = false;
  bool readers_come_later_ = false;
  std::vector<Formula> formulas_;
  std::vector<uint32_t> volatile_;
  // (address key << 32 | formula), sorted.
  std::vector<uint64_t> cell_readers_;
  // For each formula, the formulas that name its own cell (cell_readers_ regrouped).
  std::vector<uint32_t> own_readers_start_;
  std::vector<uint32_t> own_readers_;
  std::vector<RowIntervals> ranges_ = std::vector<RowIntervals>(258);  // by key column
  std::vector<LastRowRange> last_row_ranges_;
};

}  // namespace sheetrun::formula
