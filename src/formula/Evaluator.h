#pragma once
// The interpreter of compiled formula code. It runs the whole CodeArea during a recalculation,
// computing the formulas that need it and storing their results into their cells, and it runs
// short pieces of code compiled from typed text. Values live on the shared ValueStack.
//
// Arithmetic faults are found by testing the results (and the floating-point flags) of the
// operations that can fault: the ten operations that keep a resume position give ERR as their
// own result and the formula goes on; any other fault makes the whole formula ERR and the run
// goes on with the next formula.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cells/ValueStack.h"
#include "formula/CellAccess.h"
#include "formula/ChangedCells.h"
#include "formula/CheckClasses.h"
#include "formula/CodeArea.h"
#include "formula/FormulaPlans.h"
#include "formula/Number.h"
#include "formula/Opcodes.h"
#include "formula/Readers.h"

namespace sheetrun::formula {

// What the functions need from outside the worksheet.
struct EvalEnvironment {
  ReaderSettings readers;
  // The system date and time for @NOW and for dates typed without a year.
  std::function<void(int& year, int& month, int& day, int& hour, int& minute, int& second)> now;
  // A uniformly distributed number in [0, 1).
  std::function<double()> random;
  // @STRING's number formatting: x with n decimals (n = 0: no decimal point).
  std::function<void(double x, int decimals, std::string& out)> format_fixed;
};

enum class EvalMode : int8_t { Check = 0, ComputeOne = 1, ComputeAll = -1 };

class Evaluator {
 public:
  Evaluator(cells::ValueStack& stack, CellAccess& cells, CodeArea& code, EvalEnvironment env = {});

  // Runs the CodeArea from a position until opcode 259 or 508.
  void RunCodeArea(CodePosition start, EvalMode mode);
  // Runs code compiled from typed text (ending with 508) and leaves its one result on top of
  // the stack; more or fewer values than one give ERR.
  void EvaluateExpression(std::span<const uint8_t> code);

  // Address operands become position operands where the cell exists and is not a run.
  void BindCode();
  void UnbindCode();
  // The code area is being emptied: the places of its bound operands mean nothing in the code
  // that comes next, so they are dropped without being written back.
  void ForgetBinding() {
    bound_.clear();
    plans_.Clear();
    code_.SetBound(false);
  }
  // The address a bound operand was bound from: the operand whose opcode word lies at (page, at),
  // or with `implicit` the implicit operand of the prologue there. False when it is not bound.
  bool BoundAddressAt(uint16_t page, uint32_t at, bool implicit, uint8_t& column_byte,
                      int16_t& row) const;

  // The criteria of the data-base functions, for the records of an input range taken one by
  // one (Data Query): the criteria range compiled for the input range's records into `code`;
  // false when they cannot be prepared. Ranges as four words: first column, first row, last
  // column, last row; the input range's first row holds the field names.
  bool CompileRecordCriteria(const int16_t input[4], const int16_t criteria[4],
                             std::vector<uint8_t>& code);
  // Whether the record `offset` rows below the input range's first record meets the criteria.
  bool RecordMatches(std::span<const uint8_t> code, int offset);

  // Stores the top value into the current formula cell and drops it.
  void StoreResult();
  // Stores the top value into a cell, creating it when missing, and drops it.
  void StoreResultAt(int column, int row);

  ChangedCells& Changes() { return changes_; }
  void SetAlwaysComputeFrom(CodePosition p) { always_compute_from_ = p; }
  CodePosition AlwaysComputeFrom() const { return always_compute_from_; }
  // Formulas computed in the last run (each stored result counts once).
  uint64_t ComputedCount() const { return computed_; }
  // Whether the last result stored left its record as it was: a number or error written in
  // place over the same flags and value.
  bool LastResultUnchanged() const { return result_unchanged_; }
  // How many results went into cells other than the formulas' own, ever.
  uint64_t StoredElsewhere() const { return stored_elsewhere_; }
  // A run for one formula only (the range recalculation of macros, a recalculation that computes
  // only the formulas that depend on changes) ends where the next formula starts, whether the
  // formula gave a result or was skipped.
  void SetSingleFormula(bool single) { single_formula_ = single; }
  bool IntegerMode() const { return integer_mode_; }
  void SetIntegerMode(bool on) { integer_mode_ = on; }
  EvalEnvironment& Environment() { return env_; }
  CellAccess& Cells() { return cells_; }
  cells::ValueStack& Stack() { return stack_; }
  // Whether a run that computes every formula runs the typed plans of the formulas that have one
  // (on by default); off, every formula is interpreted.
  void UsePlans(bool on) {
    if (on && !use_plans_ && code_.Bound()) plans_.Build(code_);
    if (!on) plans_.Clear();
    use_plans_ = on;
    plan_hint_ = 0;
  }
  size_t PlanCount() const { return plans_.Count(); }
  // How many of the last run's results its plans computed.
  uint64_t PlannedCount() const { return planned_; }
  // Where the target registers of opcode 504 point.
  void SetStoreTarget(int column, int row) { target_column_ = column, target_row_ = row; }

 private:
  struct Cursor {
    const uint8_t* base = nullptr;
    size_t size = 0;
    size_t pc = 0;
    uint16_t page = 0xFFFF;  // 0xFFFF: not a page of the CodeArea
    uint8_t* writable = nullptr;
  };
  enum class Fault { None, Resume, Abandon };

  void Run(Cursor& c);
  bool Prologue(Cursor& c, uint16_t opcode, size_t at);
  // From the prologue at the cursor, the formulas that have plans, one after the other; false
  // when the first of them is the interpreter's.
  bool RunPlans(Cursor& c);
  bool CheckBody(Cursor& c, size_t body_end);
  bool StorePending();
  // Stores a value into the current formula cell.
  void StoreFormulaResult(const CellResult& v);
  void AbandonFormula(Cursor& c);
  bool Execute(Cursor& c, uint16_t o, const uint8_t* operand, size_t size);

  // Stack helpers; every push is checked against the 50 levels and the text area.
  bool CanPush(int n = 1) const { return stack_.Top() + n <= cells::ValueStack::kMaxLevel; }
  cells::ValueLevel& PushLevel();
  bool PushText(std::string_view text);
  bool SetText(int level, std::string_view text);  // the level becomes this text; levels above go
  void DropTo(int level);
  bool Need(int n) const { return stack_.Top() - n >= base_level_ - 1; }

  // Cells.
  bool FetchAddress(int column, int row, Fetch fetch);
  bool FetchPosition(StorePosition p, Fetch fetch);
  bool FetchRecord(bool found, const CellRecordView& r, StorePosition p, Fetch fetch);
  bool FetchCellValue(int column, int row);  // general fetch, integer mode respected
  void ReadRange(const uint8_t* operand, int16_t range[4]) const;
  bool OperandMatches(uint16_t o, const uint8_t* operand);

  // Operators (on the two top levels or the top).
  Fault Arithmetic(uint16_t op);
  void Negate();
  void Compare(uint16_t op);
  void Logic(uint16_t op);
  void Concat();
  void SwapTop();
  Fault CallFunction(Cursor& c, uint16_t fn, const uint8_t* operand);
  Fault CallTextFunction(uint16_t fn);
  Fault CallDateFunction(uint16_t fn);
  Fault CallLookup(uint16_t fn);
  Fault CallFinancial(uint16_t fn);
  Fault CallDatabase(uint16_t fn);
  bool FinishReal(int level, std::optional<double> v);

  // Aggregates: the accumulator of a level.
  struct Accumulator {
    double real_sum = 0, squares = 0, real_candidate = 0;
    int64_t long_sum = 0, long_candidate = 0;
    int32_t count = 0;
    uint8_t seen = 0;     // @MIN/@MAX: 0 nothing, 1 integers only, 2 a real seen
    uint8_t special = 0;  // 0, or ERR / NA
    bool active = false;
    bool long_set = false, real_set = false;
  };
  enum : uint8_t { kNoSpecial = 0, kSpecialNA = 1, kSpecialErr = 2 };
  void AccumulateValue(Accumulator& a, uint16_t role, const cells::ValueLevel& v);
  void AccumulateNumber(Accumulator& a, uint16_t role, bool is_long, int64_t whole, double real);
  void AccumulateCell(Accumulator& a, uint16_t role, int column, int row);
  void AccumulateRange(Accumulator& a, uint16_t role, const int16_t range[4]);
  void AccumulateSpecial(Accumulator& a, uint8_t special);
  void FinishAggregate(int level, uint16_t fn, const Accumulator& a);
  bool CompileCriteria();
  bool CriterionFormula(int column, int row, int first_record_row);

  cells::ValueStack& stack_;
  CellAccess& cells_;
  CodeArea& code_;
  EvalEnvironment env_;
  const std::array<CheckClass, op::Count>& check_classes_;  // what check mode tests, by opcode
  ChangedCells changes_;

  EvalMode mode_ = EvalMode::ComputeAll;
  int base_level_ = 1;
  bool integer_mode_ = false;
  int row_offset_ = 0;
  bool single_formula_ = false;
  int prologues_ = 0;  // prologues met by the present run
  bool leave_ = false;
  bool running_ = false;
  bool in_expression_ = false;
  bool expression_fault_ = false;
  CodePosition always_compute_from_{0xFFFF, 0xFFFF};
  uint64_t computed_ = 0;
  bool result_unchanged_ = false;
  uint64_t stored_elsewhere_ = 0;

  // The formula being computed.
  bool have_formula_cell_ = false;
  int formula_column_ = 0, formula_row_ = 0;
  bool formula_address_known_ = true;
  void KnowFormulaAddress();
  StorePosition formula_position_;
  uint64_t formula_generation_ = 0;
  size_t body_end_ = 0;
  uint16_t body_page_ = 0xFFFF;
  bool in_body_ = false;
  // Stored code may jump backward; a formula gets a bounded number of such jumps, a run a
  // bounded number of page changes, so that no code can loop for ever.
  static constexpr int kMaxBackJumps = 4096;
  int back_jumps_ = 0;
  // The backward jumps multiply whatever the formula does in between, and the criteria of a
  // data-base function run once for each record, each run with jumps of its own. So a formula
  // also gets a bounded amount of such work (every backward jump, criterion cell compiled and
  // record tested), counted over everything it runs, nested criteria included; when it is spent
  // the formula is ERR. No formula without backward jumps comes near it.
  static constexpr uint64_t kMaxRangeWork = uint64_t{1} << 23;
  uint64_t range_work_ = 0;
  bool SpendRangeWork(uint64_t units) {
    range_work_ += units;
    return range_work_ <= kMaxRangeWork;
  }
  bool RangeWorkLeft() const { return range_work_ <= kMaxRangeWork; }
  size_t page_changes_ = 0;
  size_t restart_ = 0;

  int target_column_ = 1, target_row_ = 1;
  int16_t range_[4] = {0, 0, 0, 0};
  int16_t input_range_[4] = {0, 0, 0, 0};
  int16_t criteria_range_[4] = {0, 0, 0, 0};

  // Binding: every bound operand's place in the code and its address, so that the code can be
  // returned to its address form whatever happened to the records since.
  struct BoundOperand {
    uint16_t page;
    uint32_t at;  // offset of the opcode word
    uint8_t column;
    int16_t row;
    bool skip_word;  // the implicit operand after a prologue
  };
  std::vector<BoundOperand> bound_;
  uint64_t bound_generation_ = 0;

  // The plans of the bound code, made when it is bound and dropped when it is not.
  FormulaPlans plans_;
  size_t plan_hint_ = 0;
  uint64_t planned_ = 0;
  bool use_plans_ = true;

  std::array<Accumulator, cells::ValueStack::kMaxLevel + 1> acc_{};
  std::vector<uint8_t> criteria_code_;
  std::string scratch_, scratch2_, scratch3_;
  std::vector<double> flows_;
};

}  // namespace sheetrun::formula
