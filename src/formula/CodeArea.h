#pragma once
// The compiled code of every formula, back to back in calculation order, in data pages of up to
// 16380 bytes. A formula never straddles two pages: when the next one does not fit, opcode 3
// with the number of the next page ends the page. The whole area ends with opcode 259.
#include <cstdint>
#include <span>
#include <vector>

namespace sheetrun::formula {

struct CodePosition {
  uint16_t page = 0;
  uint16_t offset = 0;
  bool operator==(const CodePosition&) const = default;
};

class CodeArea {
 public:
  static constexpr size_t kPageSize = 16380;
  static constexpr uint16_t kFirstPage = 2559;  // data pages are numbered downward

  CodeArea() { Clear(); }

  void Clear();
  // Appends one formula's code (prologue and body); returns where it starts, or false when it
  // can never fit a page.
  bool Append(std::span<const uint8_t> code, CodePosition& where);
  // Ends the area with opcode 259 (done once, after the last formula).
  void Finish();

  CodePosition Start() const { return CodePosition{kFirstPage, 0}; }
  // The end of the area: the position of its opcode 259.
  CodePosition End() const { return end_; }
  bool Empty() const { return formulas_ == 0; }
  size_t FormulaCount() const { return formulas_; }

  // The bytes of a page (empty for an unknown number).
  std::span<uint8_t> Page(uint16_t number);
  std::span<const uint8_t> Page(uint16_t number) const;

  size_t PageCount() const { return pages_.size(); }
  bool Bound() const { return bound_; }
  void SetBound(bool b) { bound_ = b; }

 private:
  std::vector<std::vector<uint8_t>> pages_;  // pages_[i] is page kFirstPage - i
  CodePosition end_;
  size_t formulas_ = 0;
  bool finished_ = false;
  bool bound_ = false;
};

}  // namespace sheetrun::formula
