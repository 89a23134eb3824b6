#pragma once
// Turns compiled formula code back into formula text that compiles to the same code: the lister
// of the maker shows an application's formulas this way. Code that the compiler never produces
// (the criteria and store opcodes, conversions) is refused.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sheetrun::formula {

struct FormulaReference {
  int16_t range[4];  // first column, first row, last column, last row (key columns)
  bool is_range;     // a range argument rather than one cell
};

class Decompiler {
 public:
  // A stored formula: prologue and body. False when the code does not read back.
  bool DecompileFormula(std::span<const uint8_t> code, std::string& text, int* column = nullptr,
                        int* row = nullptr, bool* integer_formula = nullptr);
  // An expression: a body, with or without a closing 508.
  bool DecompileBody(std::span<const uint8_t> code, std::string& text);

  // The cells and ranges a formula's code reads (address form), for ordering formulas.
  static bool References(std::span<const uint8_t> code, std::vector<FormulaReference>& out);

 private:
  struct Entry {
    Entry() = default;
    explicit Entry(std::string t) : text(std::move(t)) {}
    std::string text;
    int level = 9;  // precedence of the outermost operator; 9 for an atom
    bool accumulator = false;
    std::vector<std::string> items;  // an aggregate's arguments so far
  };
  bool Run(const uint8_t* code, size_t size, std::vector<Entry>& stack);
  bool ApplyBase(uint16_t base, std::vector<Entry>& stack, const uint8_t* operand);
  bool Function(uint16_t fn, std::vector<Entry>& stack, const uint8_t* operand);

  std::vector<std::string> ranges_;  // range loads not yet taken by a function
  std::string input_, criteria_;
};

// Cell and range texts as the compiler reads them.
std::string AddressText(int column, int row);
std::string RangeText(const int16_t range[4]);

}  // namespace sheetrun::formula
