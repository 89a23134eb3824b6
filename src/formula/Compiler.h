#pragma once
// Turns formula text into the stack code the evaluator runs: tokens, precedence, the ordering of
// operands by the stack depth their code needs, range arguments, the aggregate protocol and the
// @CHOOSE tables. Typed entries are compiled into an expression that ends with opcode 508; the
// maker compiles an application's formulas into their stored form, prologue and all.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/CellAccess.h"
#include "formula/Readers.h"

namespace sheetrun::formula {

class Compiler {
 public:
  // The deepest value-stack use and the largest text a compiled formula may have; deeper
  // formulas are refused, so that nothing is ever written past the stack or the text area.
  static constexpr int kMaxDepth = 40;
  static constexpr int kMaxTextConstant = 240;
  static constexpr size_t kMaxCode = 16000;

  Compiler(CellAccess& cells, const ReaderSettings& settings)
      : cells_(cells), settings_(settings) {}

  // Compiles text into an expression (ending with 508). Returns 0 on success, else the 1-based
  // position at which reading stopped.
  int CompileText(std::string_view text, std::vector<uint8_t>& code);

  // Compiles the formula of a cell (key column 1..256, row) into its stored form: prologue 257
  // (or 258 for an integer formula) with the cell and the skip word, then the body, with address
  // operands only. Returns 0 or the error position as CompileText does.
  int CompileFormula(std::string_view text, int column, int row, bool integer_formula,
                     std::vector<uint8_t>& code);

  // The deepest stack use of the last compiled code.
  int Depth() const { return last_depth_; }

 private:
  struct Operand {
    std::vector<uint8_t> code;
    int depth = 1;
    bool reference = false;
    int16_t range[4] = {0, 0, 0, 0};  // a reference's range (key columns)
    bool single = false;              // a reference written as one cell
    // A constant or one cell that a fused opcode can take as its operand.
    enum Simple : uint8_t { None, Real, Long, Integer, Text, Cell } simple = None;
  };
  struct Pending {
    uint16_t token;  // operator or function opcode, op::Close for "("
    bool unary = false;
    int allowance = 0;
    int args = 0;  // arguments given so far (functions)
    size_t operand_base = 0;
    int position = 0;
  };

  int Compile(std::string_view text, Operand& result);
  bool Reduce(const Pending& p);
  bool ReduceFunction(const Pending& p);
  void ValueCode(Operand& o) const;  // a reference becomes a fetch of its top-left cell
  Operand Binary(uint16_t op, Operand left, Operand right) const;

  CellAccess& cells_;
  const ReaderSettings& settings_;
  std::vector<Operand> operands_;
  std::vector<Pending> operators_;
  int last_depth_ = 0;
};

}  // namespace sheetrun::formula
