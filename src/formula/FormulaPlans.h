#pragma once
// A second form of the bound code for the formulas most worksheets are made of: numbers and
// cells put together by arithmetic, comparisons, @IF and @ROUND. Each such formula becomes a
// short typed plan, and a recalculation that computes every formula runs the plan instead of
// interpreting the bytes: the same operations on the same values in the same order, without the
// value stack, the decoding or the dispatch of the general interpreter.
//
// A plan only ever computes what the interpreter would give. Whatever it does not model (a cell
// that holds text, ERR, NA or nothing, a result that is no finite number, an operand out of
// range) makes it give the formula back to the interpreter before anything is stored, so the
// interpreter stays the one definition of every result.
#include <cstdint>
#include <span>
#include <vector>

#include "formula/CellAccess.h"
#include "formula/CodeArea.h"

namespace sheetrun::formula {

class FormulaPlans {
 public:
  // Plans for the formulas of bound code (its prologues in position form); the others get none.
  void Build(const CodeArea& code);
  void Clear();
  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }

  // The plan of the formula whose prologue lies at (page, offset); `hint` is where the last
  // search ended, so that a walk through the code in its order finds each plan at once.
  bool Find(uint16_t page, size_t offset, size_t& hint) const;

  // Computes and stores, from entry i on, the formulas whose plans follow one another in the
  // code, one only when `one`; i ends at the first not run. A formula whose cell is overridden
  // is passed over as the interpreter passes it; the first that a plan cannot compute ends the
  // run, with nothing of it stored.
  struct Run {
    bool ran = false;        // at least one formula was computed or passed over
    uint16_t end = 0;        // where the last of them ends in its page
    uint32_t computed = 0;   // results stored
    bool unchanged = false;  // the last result stored left its record as it was
  };
  Run RunFrom(size_t& i, CellAccess& cells, bool one) const;

  // The deepest a plan's values go; the interpreter's stack must have room for as many.
  static constexpr int kMaxDepth = 8;

 private:
  // Where one formula's plan lies: its prologue's place in the code, where its body ends, its
  // bytes in the program (the steps, an end mark, the own cell's position), and how
  // many plans follow it directly in the code.
  struct Entry {
    uint16_t code_page = 0;
    uint16_t at = 0;        // the prologue's offset in its page
    uint16_t body_end = 0;  // where the next instruction lies
    uint32_t first = 0;
    uint32_t following = 0;
  };
  // The steps of one formula's body into `out` (at most kMaxLength bytes); false when the
  // formula is the interpreter's.
  static bool CompileBody(std::span<const uint8_t> body, bool implicit, uint8_t* out,
                          size_t& length);
  static constexpr size_t kMaxLength = 0xFF;

  std::vector<Entry> entries_;  // in the order of the code
  std::vector<uint8_t> program_;
  // The entries of each code page (index CodeArea::kFirstPage - page): first and one past last.
  std::vector<uint32_t> page_first_, page_end_;
};

}  // namespace sheetrun::formula
