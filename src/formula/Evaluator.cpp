/*
 * Runs compiled formula code on a value stack: a loop decodes each opcode through a table of
 * steps, and a formula's result stays on the stack until the next prologue or the End opcode
 * stores it. RunCodeArea goes through the stored formulas, while EvaluateExpression runs one body
 * by itself and leaves its value on the stack. The prologue decides whether a formula is computed
 * and sets the registers (own cell, body end, restart point) that storing, jumps and
 * AbandonFormula rely on. BindCode replaces cell addresses in the code by store positions, which
 * hold only for one generation of the cell store, and UnbindCode puts the addresses back.
 */
#include "formula/Evaluator.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formula/CellLocator.h"
#include "formula/CheckClasses.h"
#include "formula/CodeBytes.h"
#include "formula/FloatFault.h"
#include "formula/FunctionTable.h"
#include "formula/Opcodes.h"
#include "formula/TextFunctions.h"
#include "formula/ValueOps.h"

namespace sheetrun::formula {

using cells::ValueLevel;
using cells::ValueType;
using namespace values;

namespace {

using namespace code_bytes;

// What the run loop does with each opcode, decided once: its operand's size and whether it is a
// prologue, a control step, a fused step (pushing its operand, then a base step) or a plain one.
struct Step {
  enum Action : uint8_t {
    kExecute,
    kPrologue,
    kEnd,
    kLeave,
    kEof,
    kFusedConstant,
    kFusedCell,
    kFusedSwap,
  };
  uint8_t size = 0;  // operand bytes, or kVariableOperand
  Action action = kExecute;
  uint8_t need = 2;  // values the fused step's base step takes
  Decomposed fused;
};

const std::array<Step, op::Count>& Steps() {
  static const std::array<Step, op::Count> table = [] {
    std::array<Step, op::Count> t{};
    for (uint16_t o = 0; o < op::Count; ++o) {
      Step& s = t[o];
      s.size = kOperandBytes[o];
      switch (o) {
        case op::Prologue:
        case op::IntPrologue:
        case op::BoundPrologue:
        case op::BoundIntPrologue:
          s.action = Step::kPrologue;
          continue;
        case op::End:
          s.action = Step::kEnd;
          continue;
        case op::Leave:
          s.action = Step::kLeave;
          continue;
        case op::Eof:
          s.action = Step::kEof;
          continue;
        default:
          break;
      }
      if (o >= 256 && Decompose(o, s.fused)) {
        // What is neither a constant nor a cell pushes nothing: such a step works on values
        // already on the stack, swapped first when it is reversed.
        s.action = s.fused.source == Source::Constant ? Step::kFusedConstant
                   : s.fused.source == Source::Cell   ? Step::kFusedCell
                                                      : Step::kFusedSwap;
        // Neg and Not take one value, every other base step two; Run checks this count after the
        // fused operand has been pushed.
        s.need = (s.fused.base == op::Neg || s.fused.base == op::Not) ? 1 : 2;
      }
    }
    return t;
  }();
  return table;
}

// A constant from stored code that is no number (an infinity or NaN) is ERR.
void PushedReal(ValueLevel& l, double v) {
  if (std::isfinite(v))
    SetReal(l, v);
  else
    SetErr(l);
}

}  // namespace

Evaluator::Evaluator(cells::ValueStack& stack, CellAccess& cells, CodeArea& code,
                     EvalEnvironment env)
    : stack_(stack),
      cells_(cells),
      code_(code),
      env_(std::move(env)),
      check_classes_(CheckClasses()) {
  Steps();
}

// ---- stack helpers ------------------------------------------------------------------------

ValueLevel& Evaluator::PushLevel() {
  return stack_.Push();
}

// Texts lie packed in one area in level order, and the new one starts where the room for the next
// level begins. Everything is checked before the push, so a refusal leaves the stack as it was.
// The limit of 0x7FFF is there because the length is kept in a signed 16-bit word.
bool Evaluator::PushText(std::string_view text) {
  if (!CanPush()) return false;
  int start = stack_.RoomFor(stack_.Top() + 1);
  if (start + static_cast<int>(text.size()) > cells::ValueStack::kTextAreaSize ||
      text.size() > 0x7FFF)
    return false;
  ValueLevel& l = stack_.Push();
  l.type = ValueType::kText;
  l.start = static_cast<uint16_t>(start);
  l.word = static_cast<int16_t>(text.size());
  if (!text.empty()) std::memmove(stack_.Area().data() + start, text.data(), text.size());
  return true;
}

// Replaces a level by a text and drops the levels above it. The bytes are moved before the drop,
// and with memmove, because the text may itself lie in the stack's area, in one of the levels
// about to go.
bool Evaluator::SetText(int level, std::string_view text) {
  int start = stack_.RoomFor(level);
  if (start + static_cast<int>(text.size()) > cells::ValueStack::kTextAreaSize) return false;
  if (!text.empty()) std::memmove(stack_.Area().data() + start, text.data(), text.size());
  DropTo(level);
  ValueLevel& l = stack_.Level(level);
  l.type = ValueType::kText;
  l.start = static_cast<uint16_t>(start);
  l.word = static_cast<int16_t>(text.size());
  return true;
}

// Only ever lowers the top: a level at or above the present top changes nothing, and a negative
// one empties the stack.
void Evaluator::DropTo(int level) {
  if (level < 0) level = 0;
  if (stack_.Top() > level) stack_.SetTop(level);
}

// ---- running ------------------------------------------------------------------------------

void Evaluator::RunCodeArea(CodePosition start, EvalMode mode) {
  auto page = code_.Page(start.page);
  if (page.empty() || start.offset >= page.size()) return;
  Cursor c{page.data(), page.size(), start.offset, start.page, page.data()};
  mode_ = mode;
  // What the caller has on the stack stays below this level. With 3 levels in use a formula's
  // result takes level 4, and the run ends by dropping back to 3.
  base_level_ = stack_.Top() + 1;
  have_formula_cell_ = false;
  leave_ = false;
  running_ = true;
  in_expression_ = false;
  in_body_ = false;
  back_jumps_ = 0;
  range_work_ = 0;
  page_changes_ = 0;
  computed_ = 0;
  planned_ = 0;
  prologues_ = 0;
  int saved_offset = row_offset_;
  row_offset_ = 0;
  Run(c);
  // Whatever a corrupt code left behind goes; a pending result has been stored.
  DropTo(base_level_ - 1);
  row_offset_ = saved_offset;
  running_ = false;
  mode_ = EvalMode::ComputeAll;
}

void Evaluator::EvaluateExpression(std::span<const uint8_t> code) {
  // The registers of a run in progress (a data-base function's criteria) are kept.
  EvalMode saved_mode = mode_;
  int saved_base = base_level_;
  bool saved_leave = leave_, saved_in = in_expression_, saved_fault = expression_fault_;
  bool saved_have = have_formula_cell_;
  size_t saved_end = body_end_;
  // Run computes nothing in Check mode, so an expression needs a mode of its own whatever the
  // surrounding run is doing.
  mode_ = EvalMode::ComputeOne;
  base_level_ = stack_.Top() + 1;
  leave_ = false;
  in_expression_ = true;
  expression_fault_ = false;
  have_formula_cell_ = false;
  int saved_back = back_jumps_;
  back_jumps_ = 0;
  // Typed text is a formula of its own; criteria run inside one go on with its work.
  if (!running_ && !saved_in) range_work_ = 0;
  // Page 0xFFFF stands for no page at all: an Eof opcode met here ends the run instead of leading
  // into the code area.
  Cursor c{code.data(), code.size(), 0, 0xFFFF, nullptr};
  body_end_ = code.size();
  Run(c);
  // A sound expression leaves exactly one value. With base level 5, a top of 5 gives 1 result; a
  // top of 4 or 6 gives 0 or 2, and a single ERR takes their place. The caller therefore finds one
  // value above what it had, also after a fault.
  int results = stack_.Top() - base_level_ + 1;
  if (expression_fault_ || results != 1) {
    DropTo(base_level_ - 1);
    ValueLevel& l = stack_.Push();
    SetErr(l);
  }
  mode_ = saved_mode;
  base_level_ = saved_base;
  leave_ = saved_leave;
  in_expression_ = saved_in;
  expression_fault_ = saved_fault;
  have_formula_cell_ = saved_have;
  body_end_ = saved_end;
  back_jumps_ = saved_back;
}

// Gives up the formula at hand with ERR as its result. In a stored formula the ERR is left pending
// and the cursor goes to the body's end, so the next prologue stores it like any result. In an
// expression the run ends and EvaluateExpression pushes the ERR.
void Evaluator::AbandonFormula(Cursor& c) {
  DropTo(base_level_ - 1);
  if (in_expression_) {
    expression_fault_ = true;
    leave_ = true;
    return;
  }
  if (!in_body_ || c.page != body_page_ || body_end_ < c.pc - 2 || body_end_ > c.size) {
    // Code outside any formula's body: nothing sound to go on with.
    leave_ = true;
    return;
  }
  SetErr(stack_.Push());
  c.pc = body_end_;
  // Until the next prologue sets it again, another failure finds no body to leave and ends the
  // run.
  in_body_ = false;
}

void Evaluator::Run(Cursor& c) {
  const std::array<Step, op::Count>& steps = Steps();
  for (;;) {
    // Jumps and AbandonFormula end a run by setting this flag, which is looked at before each
    // opcode.
    if (leave_) return;
    const size_t at = c.pc;
    if (at + 2 > c.size) return;
    const uint16_t o = Word(c.base + at);
    if (o >= op::Count) {  // no operand, no effect
      c.pc = at + 2;
      continue;
    }
    const Step& step = steps[o];
    const uint8_t* operand = c.base + at + 2;
    if (step.action == Step::kPrologue) {
      // The prologue reads its own operands and places the cursor.
      if (in_expression_ || at + 7 > c.size) return;
      // Plans are tried only when everything is computed; otherwise each prologue must first ask
      // whether its formula reads a changed cell. When they decline, the cursor has not moved and
      // the prologue is interpreted as usual.
      if (mode_ == EvalMode::ComputeAll && !plans_.Empty() && RunPlans(c)) continue;
      if (!Prologue(c, o, at)) return;
      continue;
    }
    const size_t available = c.size - at - 2;
    size_t n = step.size;
    if (n == kVariableOperand)
      n = VariableOperandSize(o, operand, available);
    else if (n > available)
      n = SIZE_MAX;
    if (n == SIZE_MAX) return;  // code cut short: end the run
    // The cursor passes the operand before the step acts, so jump distances count from the next
    // opcode: a Jump at 100 with its 2 operand bytes and a distance of 6 lands at 110. A step that
    // jumps or abandons simply overwrites the cursor.
    c.pc = at + 2 + n;
    switch (step.action) {
      case Step::kEnd:
        // No prologue follows the last formula, so its pending result is stored here.
        if (!in_expression_) StorePending();
        return;
      case Step::kLeave:
        return;
      case Step::kEof: {
        // Counting the changes against the number of pages ends a run whose page words lead in a
        // circle.
        if (c.page == 0xFFFF || ++page_changes_ > code_.PageCount()) return;
        uint16_t next = Word(operand);
        auto page = code_.Page(next);
        if (page.empty()) return;
        c = Cursor{page.data(), page.size(), 0, next, page.data()};
        continue;
      }
      default:
        break;
    }
    if (mode_ == EvalMode::Check) continue;  // code outside a formula: nothing to compute
    if (step.action == Step::kExecute) {
      if (!Execute(c, o, operand, n)) return;
      continue;
    }
    const Decomposed& d = step.fused;
    if (step.action == Step::kFusedConstant) {
      if (!CanPush()) {
        AbandonFormula(c);
        continue;
      }
      if (d.operand == OperandKind::Text) {
        if (!PushText(
                std::string_view(reinterpret_cast<const char*>(operand + 2), Word(operand)))) {
          AbandonFormula(c);
          continue;
        }
      } else {
        ValueLevel& l = stack_.Push();
        if (d.operand == OperandKind::Real)
          PushedReal(l, Double(operand));
        else if (d.operand == OperandKind::Long)
          SetLong(l, Long32(operand));
        else
          SetInteger(l, Int16(operand));
      }
    } else if (step.action == Step::kFusedCell) {
      bool ok;
      // A position is unpacked as it stands. An address holds the column less one, so byte 2 means
      // column 3, and a relative row is counted from row_offset_.
      if (d.operand == OperandKind::CellPosition)
        ok = FetchPosition(UnpackPosition(operand[0], Word(operand + 1)), d.fetch);
      else
        ok = FetchAddress(
            operand[0] + 1,
            Int16(operand + 1) + (d.operand == OperandKind::RelativeRow ? row_offset_ : 0),
            d.fetch);
      if (!ok) {
        AbandonFormula(c);
        continue;
      }
    }
    // Checked after the operand was pushed: a step that takes two values needs only one from
    // before.
    if (!Need(step.need)) {
      AbandonFormula(c);
      continue;
    }
    // The operand was pushed last but belongs on the left. With 3 on the stack and a reversed Sub
    // of the constant 10, the swap makes it 10 - 3 = 7.
    if (d.reversed) SwapTop();
    if (d.base >= op::Add && d.base <= op::Pow) {
      // Only Abandon leaves the formula. After Resume, as for a division by zero in Real, the ERR
      // stays on the stack and the formula goes on with it.
      if (Arithmetic(d.base) == Fault::Abandon) AbandonFormula(c);
    } else if (d.base >= op::Eq && d.base <= op::Gt) {
      Compare(d.base);
    } else if (!Execute(c, d.base, operand, 0)) {
      return;
    }
  }
}

// Closes the formula before this one and opens the next. True means the run goes on at c.pc, which
// is the body when the formula is computed and its end when it is passed over; false ends the run.
bool Evaluator::Prologue(Cursor& c, uint16_t o, size_t at) {
  // This must come first: the formula about to start may read the result, and the registers still
  // describe the formula it belongs to.
  bool stored = StorePending();
  // In a single-formula run the second prologue is only reached to get the first formula's result
  // stored.
  if (single_formula_ && prologues_++ > 0) return false;
  if (mode_ == EvalMode::ComputeOne) {
    mode_ = EvalMode::Check;
    // The cell just computed joins the changed cells, so that later formulas reading it are found
    // by CheckBody. When the table does not take it, which formulas depend on it can no longer be
    // told, and the rest of the run computes everything.
    if (stored && have_formula_cell_) {
      uint32_t packed = PackPosition(formula_position_);
      KnowFormulaAddress();
      if (!changes_.Insert(formula_column_ - 1, formula_row_, packed)) mode_ = EvalMode::ComputeAll;
    }
  }
  have_formula_cell_ = false;
  // From this formula on nothing is checked any more, since a run does not go back from ComputeAll
  // to Check.
  if (mode_ != EvalMode::ComputeAll && c.page == always_compute_from_.page &&
      at == always_compute_from_.offset)
    mode_ = EvalMode::ComputeAll;
  restart_ = at;
  in_body_ = false;
  back_jumps_ = 0;
  range_work_ = 0;
  const uint8_t* operand = c.base + at + 2;
  uint16_t skip = Word(operand + 3);
  size_t body_start = at + 7;
  // The low 14 bits hold the body's length and the top two announce an implicit operand: a skip
  // word of 0x8014 means a body of 20 bytes that opens with a cell address.
  size_t body_end = body_start + (skip & 0x3FFF);
  if (body_end > c.size) return false;  // a formula longer than its page: corrupt code
  body_end_ = body_end;
  if (mode_ == EvalMode::Check) {
    if (!CheckBody(c, body_end)) {
      c.pc = body_end;
      return true;
    }
    // Holds for this one formula; the next prologue turns it back to Check.
    mode_ = EvalMode::ComputeOne;
  }
  integer_mode_ = (o == op::IntPrologue || o == op::BoundIntPrologue);
  CellRecordView r;
  StorePosition p;
  bool found;
  if (o == op::Prologue || o == op::IntPrologue) {
    formula_column_ = operand[0] + 1;
    formula_row_ = Int16(operand + 1);
    formula_address_known_ = true;
    found = cells_.Find(formula_column_, formula_row_, r, p);
  } else {
    // The own cell's address is only wanted now and then (a run that notes computed cells,
    // records that move meanwhile): it is looked up from the position when it is.
    p = UnpackPosition(operand[0], Word(operand + 1));
    formula_address_known_ = false;
    // Only the flags are taken from the record, since the test below needs nothing else of the own
    // cell.
    if (const uint8_t* bytes = cells_.Record(p)) {
      r.flags = cells::ReadU16(bytes);
      found = true;
    } else {
      found = cells_.At(p, r);
    }
  }
  // A cell that is not there or is marked Override keeps what it has. The body is skipped before
  // have_formula_cell_ is set, so nothing is pending for it.
  if (!found || (r.flags & cellflag::Override)) {
    c.pc = body_end;
    return true;
  }
  have_formula_cell_ = true;
  in_body_ = true;
  body_page_ = c.page;
  formula_position_ = p;
  // StoreFormulaResult compares this with the generation at that time to learn whether the
  // position still holds.
  formula_generation_ = cells_.CurrentGeneration();
  c.pc = body_start;
  // The implicit operand is the first value of the body and is pushed without an opcode: an
  // address under 0x8000, otherwise a position. The registers above must already be set, because
  // AbandonFormula needs them if the fetch fails.
  if (skip & 0xC000) {
    if (body_start + 3 > body_end) return false;
    const uint8_t* implicit = c.base + body_start;
    c.pc = body_start + 3;
    bool ok = (skip & 0x8000)
                  ? FetchAddress(implicit[0] + 1, Int16(implicit + 1), Fetch::General)
                  : FetchPosition(UnpackPosition(implicit[0], Word(implicit + 1)), Fetch::General);
    if (!ok) AbandonFormula(c);
  }
  return true;
}

bool Evaluator::RunPlans(Cursor& c) {
  // One formula of a single-formula run has been met: the prologue ends the run.
  if ((single_formula_ && prologues_ > 0) || !plans_.Find(c.page, c.pc, plan_hint_)) return false;
  // The plans keep no values on the stack, but they take room the interpreter would need.
  if (stack_.Top() + FormulaPlans::kMaxDepth > cells::ValueStack::kMaxLevel) return false;
  // What the prologue does first: the formula before this one gets its result, which this one
  // may read. The plans read the places the code was bound to, which that store may have moved.
  StorePending();
  // With the result stored and no formula open, the prologue that follows a refusal below finds
  // nothing left to store.
  have_formula_cell_ = false;
  in_body_ = false;
  // The plans read store positions, which are good only for the generation they were bound in.
  if (cells_.CurrentGeneration() != bound_generation_) return false;
  const FormulaPlans::Run run = plans_.RunFrom(plan_hint_, cells_, single_formula_);
  if (!run.ran) return false;
  c.pc = run.end;
  computed_ += run.computed;
  planned_ += run.computed;
  if (run.computed > 0) result_unchanged_ = run.unchanged;
  if (single_formula_) ++prologues_;
  return true;
}

bool Evaluator::OperandMatches(uint16_t o, const uint8_t* operand) {
  if (o >= op::Count) return false;
  switch (check_classes_[o]) {
    case CheckClass::kAddress:
      return changes_.HasAddress(operand[0], Int16(operand + 1));
    case CheckClass::kPosition:
      // Puts the byte and the word together as PackPosition's 24 bits, so a bound operand is
      // compared without looking up its address.
      return changes_.HasPosition((uint32_t{operand[0]} << 16) | Word(operand + 1));
    case CheckClass::kRange: {
      int16_t r[4];
      ReadRange(operand, r);
      return changes_.AnyInRange(r[0], r[1], r[2], r[3]);
    }
    case CheckClass::kVolatile:
      return true;
    default:
      return false;
  }
}

// Tells whether the formula reads anything that changed, by going through its operands without
// running them. Operands in a branch that would not be taken count too, so a formula may be
// computed without need but is not passed over because of a condition. The search ends at the
// first match, or with false at an operand that does not fit in the body.
bool Evaluator::CheckBody(Cursor& c, size_t body_end) {
  size_t pc = c.pc;
  const uint8_t* operand = c.base + restart_ + 2;
  uint16_t skip = Word(operand + 3);
  size_t body_start = restart_ + 7;
  if (skip & 0xC000) {
    if (body_start + 3 > body_end) return false;
    const uint8_t* implicit = c.base + body_start;
    if ((skip & 0x8000) ? changes_.HasAddress(implicit[0], Int16(implicit + 1))
                        : changes_.HasPosition((uint32_t{implicit[0]} << 16) | Word(implicit + 1)))
      return true;
    pc = body_start + 3;
  }
  while (pc + 2 <= body_end) {
    uint16_t o = Word(c.base + pc);
    const uint8_t* p = c.base + pc + 2;
    size_t n = OperandSize(o, p, body_end - pc - 2);
    if (n == SIZE_MAX) return false;
    if (o < op::Count && check_classes_[o] != CheckClass::kNone && OperandMatches(o, p))
      return true;
    pc += 2 + n;
  }
  return false;
}

// True when a value was waiting. With base level 1, a top of 0 means nothing is pending, 1 is a
// result to store, and 3 means the body left too much: the stack is cut back to level 1 and ERR is
// stored. A value that belongs to no formula cell is dropped.
bool Evaluator::StorePending() {
  if (stack_.Top() < base_level_) return false;
  if (stack_.Top() > base_level_) {
    DropTo(base_level_);
    SetErr(stack_.TopLevel());
  }
  if (have_formula_cell_) {
    StoreResult();
    ++computed_;
  } else {
    DropTo(base_level_ - 1);
  }
  return true;
}

// ---- results ------------------------------------------------------------------------------

namespace {

inline CellResult ResultOf(const cells::ValueStack& s) {
  CellResult v;
  if (s.Top() < 1) return v;
  const ValueLevel& l = s.TopLevel();
  switch (l.type) {
    case ValueType::kInteger:
      v.type = CellResult::Integer, v.whole = l.word;
      break;
    case ValueType::kLong:
      v.type = CellResult::Long, v.whole = l.long_value;
      break;
    case ValueType::kReal:
    case ValueType::kRealInRegister:
      v.real = RealOf(l);
      // A Real that overflowed or is not a number is stored as ERR, so no infinity or NaN gets
      // into a cell as a Real.
      v.type = std::isfinite(v.real) ? CellResult::Real : CellResult::Err;
      break;
    case ValueType::kText:
      v.type = CellResult::Text, v.text = s.Text(s.Top());
      break;
    case ValueType::kNA:
      v.type = CellResult::NA;
      break;
    default:
      v.type = CellResult::Err;
      break;
  }
  return v;
}

}  // namespace

void Evaluator::StoreResult() {
  // Only during a run does base_level_ tell whether the top value belongs to the formula; outside
  // one, whatever is on top is taken.
  const bool empty = stack_.Top() < base_level_ && running_;
  StoreFormulaResult(empty ? CellResult{} : ResultOf(stack_));
  // Popped after the store, so a text's bytes are still in place while it is written.
  if (!empty && stack_.Top() > 0) stack_.Pop();
}

// Writes the result to the own cell's position. If the store's generation has changed, the
// position may be stale and the cell is found again by its address; without an address, or when
// the cell is gone, nothing is stored.
void Evaluator::StoreFormulaResult(const CellResult& v) {
  result_unchanged_ = false;
  if (cells_.CurrentGeneration() != formula_generation_) {
    KnowFormulaAddress();
    CellRecordView r;
    if (!formula_address_known_ ||
        !cells_.Find(formula_column_, formula_row_, r, formula_position_))
      return;
    formula_generation_ = cells_.CurrentGeneration();
  }
  // A number is first tried in the record's own bytes, which also tells whether it came out as it
  // was. Whatever does not fit that way goes through the cell store, and result_unchanged_ then
  // stays false.
  uint8_t* bytes = cells_.WritableRecord(formula_position_);
  if (bytes == nullptr || !StoreNumberInPlace(bytes, v, &result_unchanged_))
    cells_.StoreResult(formula_position_, v);
}

void Evaluator::StoreResultAt(int column, int row) {
  ++stored_elsewhere_;
  // Creating a cell may move records: the bound code goes back to its address form first.
  if (code_.Bound()) UnbindCode();
  CellResult v = ResultOf(stack_);
  cells_.StoreResultAt(column, row, v);
  if (stack_.Top() > 0) stack_.Pop();
}

// ---- binding ------------------------------------------------------------------------------

void Evaluator::BindCode() {
  if (code_.Bound()) {
    if (cells_.CurrentGeneration() == bound_generation_) return;
    UnbindCode();
  }
  bound_.clear();
  const CellLocator cells(cells_);
  CodePosition at = code_.Start();
  auto page = code_.Page(at.page);
  size_t pc = 0;
  // As in a run, the code goes through each page at most once: page words that lead in a circle
  // end the walk instead of going round for ever.
  size_t page_changes = 0;
  while (!page.empty() && pc + 2 <= page.size()) {
    uint8_t* p = page.data() + pc;
    uint16_t o = Word(p);
    size_t n = OperandSize(o, p + 2, page.size() - pc - 2);
    if (n == SIZE_MAX || o == op::End) break;
    if (o == op::Eof) {
      if (++page_changes > code_.PageCount()) break;
      at.page = Word(p + 2);
      page = code_.Page(at.page);
      pc = 0;
      continue;
    }
    uint16_t b = BoundForm(o);
    OperandKind k = KindOf(o);
    if (b && (k == OperandKind::CellAddress || k == OperandKind::Prologue)) {
      StorePosition sp;
      bool run;
      int col = p[2] + 1;
      int16_t row = Int16(p + 3);
      // A cell that is not found, or that lies in a run, keeps its address form and is looked up
      // at each fetch.
      if (cells.Find(col, row, sp, run) && !run) {
        // The address must be noted before the lines below write over its bytes.
        bound_.push_back({at.page, static_cast<uint32_t>(pc), p[2], row, false});
        PutWord(p, b);
        // The 24 bits fit where the address was, high byte for column and low word for row, so the
        // code keeps its length: 0x012345 becomes byte 0x01 and word 0x2345.
        uint32_t packed = PackPosition(sp);
        p[2] = static_cast<uint8_t>(packed >> 16);
        PutWord(p + 3, static_cast<uint16_t>(packed));
      }
    }
    if (k == OperandKind::Prologue && (Word(p + 5) & 0x8000)) {
      uint8_t* implicit = p + 7;
      StorePosition sp;
      bool run;
      int16_t row = Int16(implicit + 1);
      if (cells.Find(implicit[0] + 1, row, sp, run) && !run) {
        bound_.push_back({at.page, static_cast<uint32_t>(pc), implicit[0], row, true});
        // The flag changes from address to position and the length stays: 0x8014 becomes 0x4014.
        PutWord(p + 5, static_cast<uint16_t>((Word(p + 5) & 0x3FFF) | 0x4000));
        uint32_t packed = PackPosition(sp);
        implicit[0] = static_cast<uint8_t>(packed >> 16);
        PutWord(implicit + 1, static_cast<uint16_t>(packed));
      }
    }
    pc += 2 + n;
  }
  code_.SetBound(true);
  bound_generation_ = cells_.CurrentGeneration();
  // The plans read the bound operands' places, so they are made from the bound code.
  if (use_plans_) plans_.Build(code_);
  // The hint points into the plans just replaced, so the search starts over.
  plan_hint_ = 0;
}

bool Evaluator::BoundAddressAt(uint16_t page, uint32_t at, bool implicit, uint8_t& column_byte,
                               int16_t& row) const {
  // Binding walks the code in its order, so the list is in that order: pages downward, places
  // upward, a prologue's own cell before its implicit operand.
  const auto order = [](uint16_t p, uint32_t a, bool i) {
    // One number gives the whole order: pages from bit 33, the place in bits 1 to 32, the implicit
    // operand in bit 0. On the first page a prologue at 8 gives 16 for its own cell and 17 for its
    // implicit operand.
    return (uint64_t{static_cast<uint16_t>(CodeArea::kFirstPage - p)} << 33) | (uint64_t{a} << 1) |
           (i ? 1u : 0u);
  };
  const uint64_t wanted = order(page, at, implicit);
  auto it = std::lower_bound(
      bound_.begin(), bound_.end(), wanted,
      [&](const BoundOperand& b, uint64_t w) { return order(b.page, b.at, b.skip_word) < w; });
  if (it == bound_.end() || order(it->page, it->at, it->skip_word) != wanted) return false;
  column_byte = it->column;
  row = it->row;
  return true;
}

// Looks the own cell's address up from its position, which works only while that position is still
// good; hence the calls before records move.
void Evaluator::KnowFormulaAddress() {
  if (formula_address_known_) return;
  formula_address_known_ = cells_.AddressOf(formula_position_, formula_column_, formula_row_);
}

void Evaluator::UnbindCode() {
  // Records may be about to move: the formula being computed keeps its address, which its
  // position would no longer tell.
  if (have_formula_cell_) KnowFormulaAddress();
  for (const BoundOperand& b : bound_) {
    auto page = code_.Page(b.page);
    // An implicit operand ends 10 bytes after the prologue's start and a plain one 5 bytes after
    // its opcode's; an entry reaching beyond its page is passed over.
    if (b.at + (b.skip_word ? 10 : 5) > page.size()) continue;
    uint8_t* p = page.data() + b.at;
    if (b.skip_word) {
      PutWord(p + 5, static_cast<uint16_t>((Word(p + 5) & 0x3FFF) | 0x8000));
      p[7] = b.column;
      PutWord(p + 8, static_cast<uint16_t>(b.row));
    } else {
      uint16_t u = UnboundForm(Word(p));
      if (u) PutWord(p, u);
      p[2] = b.column;
      PutWord(p + 3, static_cast<uint16_t>(b.row));
    }
  }
  bound_.clear();
  // The plans were made from the positions just removed, so they cannot outlive them.
  plans_.Clear();
  code_.SetBound(false);
}

// ---- cells --------------------------------------------------------------------------------

void Evaluator::ReadRange(const uint8_t* operand, int16_t r[4]) const {
  // The last row is asked for at each reading, so a range measured from it follows the worksheet
  // as it is now.
  ReadRangeOperand(operand, cells_.LastRow(), r);
}

bool Evaluator::FetchAddress(int column, int row, Fetch fetch) {
  // Row 0: the referenced cell's row was deleted.
  if (row == 0) {
    if (!CanPush()) return false;
    SetErr(stack_.Push());
    return true;
  }
  CellRecordView r;
  StorePosition p;
  // A negative row, which a relative reference can reach, is not looked up and counts as a cell
  // that is not there, giving Integer 0 instead of ERR.
  bool found = row >= 1 && cells_.Find(column, row, r, p);
  return FetchRecord(found, r, p, fetch);
}

bool Evaluator::FetchPosition(StorePosition p, Fetch fetch) {
  CellRecordView r;
  if (const uint8_t* bytes = cells_.Record(p)) {
    // The single comparison below accepts a record with no state set and kind 0 or 1, which works
    // as long as the state bits lie above the kind bits. Logical fetches take the longer way, and
    // so does a full stack, which FetchRecord then refuses.
    const uint16_t flags = cells::ReadU16(bytes);
    // The common case first: a plain number or long integer, fetched as a number.
    if ((flags & (cellflag::StateMask | cellflag::KindMask)) <= (1u << cellflag::KindShift) &&
        fetch != Fetch::Logical && CanPush()) {
      ValueLevel& l = stack_.Push();
      if ((flags & cellflag::KindMask) == 0) {
        PushedReal(l, cells::ReadF64(bytes + 4));
        if (integer_mode_) ToLong(l);
      } else {
        SetLong(l, cells::ReadI32(bytes + 4));
      }
      return true;
    }
    // The record is laid out as flags word, row word, then payload from byte 4; it is unpacked
    // here so that FetchRecord handles it like one found by address.
    r.flags = flags;
    r.row = cells::ReadI16(bytes + 2);
    std::memcpy(r.payload, bytes + 4, sizeof r.payload);
    return FetchRecord(true, r, p, fetch);
  }
  bool found = cells_.At(p, r);
  return FetchRecord(found, r, p, fetch);
}

bool Evaluator::FetchCellValue(int column, int row) {
  return FetchAddress(column, row, Fetch::General);
}

// Turns a cell into one stack value, with states tested before kinds: ERR and NA win over any
// content, then blank cells and runs, then the stored value. It returns false only for want of
// room, which makes the callers abandon the formula; a cell that is not there is simply Integer 0.
bool Evaluator::FetchRecord(bool found, const CellRecordView& r, StorePosition p, Fetch fetch) {
  if (!CanPush()) return false;
  if (!found) {
    SetInteger(stack_.Push(), 0);
    return true;
  }
  ValueState state = r.State();
  if (state == ValueState::Err) {
    SetErr(stack_.Push());
    return true;
  }
  if (state == ValueState::NA) {
    SetNA(stack_.Push());
    return true;
  }
  // In integer mode a numeric fetch behaves like a general one, so a text cell is pushed as text
  // and not as 0.
  if (fetch == Fetch::Numeric && integer_mode_) fetch = Fetch::General;
  CellKind kind = r.Kind();
  bool text = kind == CellKind::Text || kind == CellKind::InlineText;
  if (state == ValueState::Blank || r.IsRun()) {
    // A blank cell of a text kind is an empty text to a general fetch and 0 to the other two.
    if (fetch == Fetch::General && text) return PushText({});
    SetInteger(stack_.Push(), 0);
    return true;
  }
  switch (fetch) {
    case Fetch::Logical: {
      ValueLevel& l = stack_.Push();
      if (kind == CellKind::Number) {
        // Tests the exponent and the top mantissa bits without the sign, so 0.0 and -0.0 are false
        // and 0.5 is true. A number too small to set any of these bits counts as false as well.
        uint64_t bits = std::bit_cast<uint64_t>(r.Number());
        SetInteger(l, ((bits >> 48) & 0x7FFF) != 0);
      } else if (kind == CellKind::LongInteger) {
        SetInteger(l, r.LongValue() != 0);
      } else {
        SetInteger(l, 0);
      }
      return true;
    }
    case Fetch::Numeric:
      if (text) {
        SetInteger(stack_.Push(), 0);
        return true;
      }
      [[fallthrough]];
    case Fetch::General:
      if (kind == CellKind::Number) {
        ValueLevel& l = stack_.Push();
        PushedReal(l, r.Number());
        if (integer_mode_) ToLong(l);
      } else if (kind == CellKind::LongInteger) {
        SetLong(stack_.Push(), r.LongValue());
      } else {
        scratch_.clear();
        cells_.ReadText(r, p, scratch_);
        return PushText(scratch_);
      }
      return true;
  }
  return true;
}

// ---- operators ----------------------------------------------------------------------------

void Evaluator::SwapTop() {
  int t = stack_.Top();
  ValueLevel& a = stack_.Level(t - 1);
  ValueLevel& b = stack_.Level(t);
  if (a.IsText() && b.IsText()) {
    // Exchange the bytes too, so that the texts stay packed in level order.
    char* area = stack_.Area().data();
    int la = a.Length(), lb = b.Length();
    // The left text is put aside because the right one is moved over it. With "ab" at 10 and "xyz"
    // at 12, the area ends up with "xyz" at 10 and "ab" at 13.
    scratch2_.assign(area + a.start, la);
    std::memmove(area + a.start, area + b.start, lb);
    std::memcpy(area + a.start + lb, scratch2_.data(), la);
    a.word = static_cast<int16_t>(lb);
    b.start = static_cast<uint16_t>(a.start + lb);
    b.word = static_cast<int16_t>(la);
    return;
  }
  // At most one of the two is a text here, so after the levels change places only that text's
  // start may need setting.
  std::swap(a, b);
  int room = stack_.RoomFor(t - 1);
  ValueLevel& na = stack_.Level(t - 1);
  ValueLevel& nb = stack_.Level(t);
  if (na.IsText() && na.start != room) {
    std::memmove(stack_.Area().data() + room, stack_.Area().data() + na.start, na.Length());
    na.start = static_cast<uint16_t>(room);
  }
  if (nb.IsText()) nb.start = static_cast<uint16_t>(stack_.RoomFor(t));
  (void)nb;
}

// Computes from the two top values into the left one's level and pops the right one. The returned
// fault tells the caller whether to go on with the value or to leave the formula.
Evaluator::Fault Evaluator::Arithmetic(uint16_t o) {
  int t = stack_.Top();
  ValueLevel& a = stack_.Level(t - 1);
  const ValueLevel& b = stack_.Level(t);
  Fault fault = Fault::None;
  // Two numbers, at least one of them a Real: the common case of worksheet formulas, done in
  // Real as below without going through the tests for the other types.
  constexpr uint32_t kReals = (1u << 6) | (1u << 8);
  constexpr uint32_t kNumbers = kReals | (1u << 0) | (1u << 2);
  // Each type becomes one bit, so a single mask test covers several types; the & 31 keeps the
  // shift within the word.
  const uint32_t ta = 1u << (static_cast<unsigned>(a.type) & 31),
                 tb = 1u << (static_cast<unsigned>(b.type) & 31);
  if (o != op::Pow && (ta & kNumbers) && (tb & kNumbers) && ((ta | tb) & kReals)) {
    const double x = NumberOf(a), y = NumberOf(b);
    const double r = o == op::Add ? x + y : o == op::Sub ? x - y : o == op::Mul ? x * y : x / y;
    if (std::isfinite(r)) {
      SetReal(a, r);
    } else {
      SetErr(a);
      // An overflow such as 1e308 * 10.0 abandons the formula, while a division that is not
      // finite, such as 1.5 / 0.0, leaves its ERR as an ordinary value.
      fault = (o == op::Div) ? Fault::Resume : Fault::Abandon;
    }
    stack_.Pop();
    return fault;
  }
  // The order of these tests sets the precedence: ERR with NA gives ERR, and NA with a range gives
  // NA.
  if (a.type == ValueType::kERR || b.type == ValueType::kERR)
    SetErr(a);
  else if (a.type == ValueType::kNA || b.type == ValueType::kNA)
    SetNA(a);
  else if (a.type == ValueType::kRange || b.type == ValueType::kRange)
    SetErr(a);
  else if (o == op::Pow) {
    double x = NumberOf(a), y = NumberOf(b);
    // The watch has to exist before pow is called, so that it also notices a fault behind a result
    // that looks finite.
    FaultWatch watch;
    double r = std::pow(x, y);
    if (!std::isfinite(r) || watch.Faulted()) {
      SetErr(a);
    } else {
      SetReal(a, r);
      if (integer_mode_) ToLong(a);
    }
  } else if (!IsReal(a) && !IsReal(b)) {
    // Text counts as Integer 0.
    int64_t x = a.type == ValueType::kText ? 0 : WholeOf(a);
    int64_t y = b.type == ValueType::kText ? 0 : WholeOf(b);
    bool both_integer = (a.type != ValueType::kLong) && (b.type != ValueType::kLong);
    // Taken in 64 bits, so nothing overflows here: even two Longs of -2147483648 multiply to 2^62.
    int64_t r = 0;
    switch (o) {
      case op::Add:
        r = x + y;
        break;
      case op::Sub:
        r = x - y;
        break;
      case op::Mul:
        r = x * y;
        break;
      default:  // op::Div
        // Among whole numbers a zero divisor is caught before dividing. Otherwise the quotient is
        // a Real, 7 / 2 = 3.5, except in integer mode, where it is cut towards zero: 7 / 2 = 3 and
        // -7 / 2 = -3.
        if (y == 0) {
          SetErr(a);
          stack_.Pop();
          return Fault::None;
        }
        if (!integer_mode_) {
          SetReal(a, static_cast<double>(x) / static_cast<double>(y));
          stack_.Pop();
          return Fault::None;
        }
        r = x / y;
        break;
    }
    // Once a Long takes part, the result stays Long while it fits. The Longs 2000000000 +
    // 2000000000 exceed 2147483647 and give the Real 4000000000, or ERR in integer mode. Division
    // needs no case in the Real expression, as it gets this far only in integer mode.
    if (both_integer || FitsLong(r)) {
      if (both_integer)
        SetWhole(a, r);
      else
        SetLong(a, static_cast<int32_t>(r));
    } else if (integer_mode_) {
      SetErr(a);
    } else {
      double dx = static_cast<double>(x), dy = static_cast<double>(y);
      SetReal(a, o == op::Add ? dx + dy : o == op::Sub ? dx - dy : dx * dy);
    }
  } else {
    double x = NumberOf(a), y = NumberOf(b), r;
    switch (o) {
      case op::Add:
        r = x + y;
        break;
      case op::Sub:
        r = x - y;
        break;
      case op::Mul:
        r = x * y;
        break;
      default:
        r = x / y;
        break;
    }
    if (!std::isfinite(r)) {
      SetErr(a);
      fault = (o == op::Div) ? Fault::Resume : Fault::Abandon;
    } else {
      SetReal(a, r);
    }
  }
  stack_.Pop();
  return fault;
}

void Evaluator::Negate() {
  ValueLevel& a = stack_.TopLevel();
  switch (a.type) {
    case ValueType::kText:
      SetInteger(a, 0);
      break;
    case ValueType::kInteger:
      // Negated in 64 bits, because the opposite of -32768 does not fit in a word.
      SetWhole(a, -int64_t{a.word});
      break;
    case ValueType::kLong:
      // The one Long whose opposite is not a Long: 2147483648 needs a Real, or becomes ERR in
      // integer mode.
      if (a.long_value == INT32_MIN) {
        if (integer_mode_)
          SetErr(a);
        else
          SetReal(a, 2147483648.0);
      } else {
        SetLong(a, -a.long_value);
      }
      break;
    case ValueType::kReal:
    case ValueType::kRealInRegister:
      SetReal(a, -RealOf(a));
      break;
    case ValueType::kNA:
    case ValueType::kERR:
      break;
    default:
      SetErr(a);
      break;
  }
}

// Reduces both values to an order of -1, 0 or 1 and lets the opcode read its answer from that,
// leaving Integer 1 or 0. ERR and ranges are tested before NA and so win over it.
void Evaluator::Compare(uint16_t o) {
  int t = stack_.Top();
  ValueLevel& a = stack_.Level(t - 1);
  const ValueLevel& b = stack_.Level(t);
  int cmp;
  if (a.type == ValueType::kERR || b.type == ValueType::kERR || a.type == ValueType::kRange ||
      b.type == ValueType::kRange) {
    SetErr(a);
    stack_.Pop();
    return;
  }
  if (a.type == ValueType::kNA || b.type == ValueType::kNA) {
    SetNA(a);
    stack_.Pop();
    return;
  }
  if (a.IsText() && b.IsText()) {
    cmp = CompareTexts(stack_.Text(t - 1), stack_.Text(t));
  } else if (!IsReal(a) && !IsReal(b)) {
    int64_t x = WholeOf(a), y = WholeOf(b);
    // Whole numbers are compared as such and go through Real only when one side is a Real.
    cmp = x < y ? -1 : x > y ? 1 : 0;
  } else {
    double x = NumberOf(a), y = NumberOf(b);
    cmp = x < y ? -1 : x > y ? 1 : 0;
  }
  bool r = false;
  switch (o) {
    case op::Eq:
      r = cmp == 0;
      break;
    case op::Ne:
      r = cmp != 0;
      break;
    case op::Le:
      r = cmp <= 0;
      break;
    case op::Ge:
      r = cmp >= 0;
      break;
    case op::Lt:
      r = cmp < 0;
      break;
    default:
      r = cmp > 0;
      break;
  }
  stack_.Pop();
  // After the pop the left operand's level is the top one, and the answer replaces it.
  SetInteger(stack_.TopLevel(), r);
}

// Both sides have been computed by now, so an ERR on either side shows even when the other side
// would settle the answer: true or ERR is ERR. After ToTruth the remaining words are 0 or 1, which
// is why the bitwise operators will do.
void Evaluator::Logic(uint16_t o) {
  if (o == op::Not) {
    ValueLevel& a = stack_.TopLevel();
    ToTruth(a);
    if (a.type == ValueType::kInteger) SetInteger(a, a.word == 0);
    return;
  }
  int t = stack_.Top();
  ValueLevel& a = stack_.Level(t - 1);
  ValueLevel& b = stack_.Level(t);
  ToTruth(a);
  ToTruth(b);
  if (a.type == ValueType::kERR || b.type == ValueType::kERR)
    SetErr(a);
  else if (a.type == ValueType::kNA || b.type == ValueType::kNA)
    SetNA(a);
  else if (o == op::And)
    SetInteger(a, a.word & b.word);
  else
    SetInteger(a, a.word | b.word);
  stack_.Pop();
}

void Evaluator::Concat() {
  int t = stack_.Top();
  ValueLevel& a = stack_.Level(t - 1);
  const ValueLevel& b = stack_.Level(t);
  if (a.IsText() && b.IsText()) {
    int len = a.Length() + b.Length();
    // Joined texts may have 240 characters at most: 200 and 41 make 241 and give ERR.
    if (len > 240)
      SetErr(a);
    else
      a.word = static_cast<int16_t>(len);  // the right text's bytes follow the left one's
  } else if (a.type == ValueType::kERR || b.type == ValueType::kERR) {
    SetErr(a);
  } else if (a.type == ValueType::kNA || b.type == ValueType::kNA) {
    SetNA(a);
  } else {
    SetErr(a);
  }
  stack_.Pop();
}

// ---- the instruction switch ---------------------------------------------------------------

bool Evaluator::Execute(Cursor& c, uint16_t o, const uint8_t* operand, size_t size) {
  auto need = [&](int n) {
    if (Need(n)) return true;
    AbandonFormula(c);
    return false;
  };
  auto push = [&]() -> ValueLevel* {
    if (!CanPush()) {
      AbandonFormula(c);
      return nullptr;
    }
    return &stack_.Push();
  };
  auto jump = [&](int64_t distance) {
    int64_t target = static_cast<int64_t>(c.pc) + distance;
    // Each jump back is counted and also spends range work, so a loop in the code comes to an end
    // even if its condition never does.
    if (distance < 0 && (++back_jumps_ > kMaxBackJumps || !SpendRangeWork(1))) {
      AbandonFormula(c);
      return;
    }
    // A jump stays inside the formula it belongs to.
    int64_t lo = 0, hi = static_cast<int64_t>(c.size);
    if (!in_expression_) {
      if (!in_body_ || c.page != body_page_) {
        leave_ = true;
        return;
      }
      // The target may be any place from just after the prologue up to and including the body's
      // end, where the formula is finished. A prologue at 100 with a body of 20 bytes allows 107
      // to 127.
      lo = static_cast<int64_t>(restart_) + 7;
      hi = static_cast<int64_t>(body_end_);
    }
    if (target < lo || target > hi) {
      AbandonFormula(c);
      return;
    }
    c.pc = static_cast<size_t>(target);
  };
  switch (o) {
    case op::Real:
      if (auto* l = push()) PushedReal(*l, Double(operand));
      return true;
    case op::Int:
      if (auto* l = push()) SetInteger(*l, Int16(operand));
      return true;
    case op::Long:
      if (auto* l = push()) SetLong(*l, Long32(operand));
      return true;
    case op::Str:
      if (!PushText(std::string_view(reinterpret_cast<const char*>(operand + 2), Word(operand))))
        AbandonFormula(c);
      return true;
    case op::Cell: {
      int row = Int16(operand + 1);
      if (row > 32000) {
        if (auto* l = push()) SetErr(*l);
      } else if (!FetchAddress(operand[0] + 1, row, Fetch::General)) {
        AbandonFormula(c);
      }
      return true;
    }
    case op::BoundCell:
      if (!FetchPosition(UnpackPosition(operand[0], Word(operand + 1)), Fetch::General))
        AbandonFormula(c);
      return true;
    case op::RelativeCell:
      if (!FetchAddress(operand[0] + 1, Int16(operand + 1) + row_offset_, Fetch::General))
        AbandonFormula(c);
      return true;
    case op::LogicalCell:
      if (!FetchAddress(operand[0] + 1, Int16(operand + 1), Fetch::Logical)) AbandonFormula(c);
      return true;
    case op::BoundLogicalCell:
      if (!FetchPosition(UnpackPosition(operand[0], Word(operand + 1)), Fetch::Logical))
        AbandonFormula(c);
      return true;
    case op::NumericCell:
      if (!FetchAddress(operand[0] + 1, Int16(operand + 1), Fetch::Numeric)) AbandonFormula(c);
      return true;
    case op::BoundNumericCell:
      if (!FetchPosition(UnpackPosition(operand[0], Word(operand + 1)), Fetch::Numeric))
        AbandonFormula(c);
      return true;
    case op::CellErr:
      if (auto* l = push()) SetErr(*l);
      return true;
    // The range opcodes push nothing; they fill a register that stays set until the next load.
    // PushRange below puts the corners on the stack as a value instead.
    case op::Range:
    case op::BoundRange:
      ReadRange(operand, range_);
      return true;
    case op::InputRange:
    case op::BoundInputRange:
      ReadRange(operand, input_range_);
      return true;
    case op::CriteriaRange:
    case op::BoundCriteriaRange:
      ReadRange(operand, criteria_range_);
      return true;
    case op::PushRange:
      if (auto* l = push()) {
        int16_t r[4];
        ReadRange(operand, r);
        l->type = ValueType::kRange;
        l->SetRangeWords({r[0], r[1], r[2], r[3]});
      }
      return true;
    case op::Neg:
      if (need(1)) Negate();
      return true;
    case op::Add:
    case op::Sub:
    case op::Mul:
    case op::Div:
    case op::Pow:
      if (need(2)) {
        Fault f = Arithmetic(o);
        if (f == Fault::Abandon) AbandonFormula(c);
      }
      return true;
    case op::Eq:
    case op::Ne:
    case op::Le:
    case op::Ge:
    case op::Lt:
    case op::Gt:
      if (need(2)) Compare(o);
      return true;
    case op::And:
    case op::Or:
      if (need(2)) Logic(o);
      return true;
    case op::Not:
      if (need(1)) Logic(o);
      return true;
    case op::Concat:
      if (need(2)) Concat();
      return true;
    case op::TextToRange:
    case op::TextToInputRange:
    case op::TextToCriteriaRange: {
      if (!need(1)) return true;
      // These corners stand when the value is not a text or does not parse as a location. The
      // general range register is set in all three cases, the input or criteria one in addition.
      int16_t r[4] = {-99, 0, -99, 0};
      if (stack_.TopLevel().IsText()) {
        int16_t parsed[4];
        if (cells_.ParseLocation(stack_.TopText(), parsed)) std::memcpy(r, parsed, sizeof r);
      }
      stack_.Pop();
      std::memcpy(range_, r, sizeof r);
      if (o == op::TextToInputRange) std::memcpy(input_range_, r, sizeof r);
      if (o == op::TextToCriteriaRange) std::memcpy(criteria_range_, r, sizeof r);
      return true;
    }
    case op::Jump:
      jump(Word(operand));
      return true;
    case op::JumpBack:
      jump(-static_cast<int64_t>(Word(operand)));
      return true;
    // A false condition jumps to the target and a true one goes on, both with the condition
    // popped. ERR or NA stays on the stack and lands 4 bytes before the target: a distance of 20
    // becomes 16. When a 4-byte Jump closes the true part, that Jump runs next and leads past the
    // false part, with the ERR or NA as the result.
    case op::BranchIf: {
      if (!need(1)) return true;
      ValueLevel& l = stack_.TopLevel();
      ToTruth(l);
      if (IsSpecial(l)) {
        jump(static_cast<int64_t>(Word(operand)) - 4);
      } else {
        bool t = l.word != 0;
        stack_.Pop();
        if (!t) jump(Word(operand));
      }
      return true;
    }
    case op::NextTest:
    // The two are mirror images, with NA counting as true. NextTest pops a true value and goes on,
    // or jumps and keeps 0 at the first false one; NextRow pops a false value and goes on, or
    // jumps and keeps 1 at the first true one.
    case op::NextRow: {
      if (!need(1)) return true;
      ValueLevel& l = stack_.TopLevel();
      ToTruth(l);
      bool t = l.type == ValueType::kNA || (l.type == ValueType::kInteger && l.word != 0);
      SetInteger(l, t);
      if ((o == op::NextTest) == t)
        stack_.Pop();
      else
        jump(Word(operand));
      return true;
    }
    case op::Truth475: {
      if (!need(1)) return true;
      ValueLevel& l = stack_.TopLevel();
      ToTruth(l);
      SetInteger(l, l.type == ValueType::kNA || (l.type == ValueType::kInteger && l.word != 0));
      return true;
    }
    case op::PatternTest: {
      if (!need(2)) return true;
      int t = stack_.Top();
      bool match = false;
      if (stack_.Level(t - 1).IsText() && stack_.Level(t).IsText()) {
        std::string_view text = stack_.Text(t - 1), pattern = stack_.Text(t);
        // A leading ~ turns the answer round, so "~a*" is true for "bc". An empty text or an empty
        // pattern gives 0, even after ~.
        bool negate = !pattern.empty() && pattern[0] == '~';
        if (negate) pattern.remove_prefix(1);
        if (!text.empty() && !pattern.empty()) {
          size_t i = 0, j = 0;
          match = true;
          for (; j < pattern.size(); ++j, ++i) {
            // Everything from here on matches, so the text counts as used up and what follows the
            // star is not looked at: "a*z" matches "abc".
            if (pattern[j] == '*') {
              i = text.size();
              j = pattern.size();
              break;
            }
            if (i >= text.size() ||
                (pattern[j] != '?' && UpperChar(text[i]) != UpperChar(pattern[j]))) {
              match = false;
              break;
            }
          }
          // Without a star the lengths must agree too: "a?" matches "ab" but not "abc".
          if (match && i != text.size()) match = false;
          if (negate) match = !match;
        }
      }
      stack_.Pop();
      SetInteger(stack_.TopLevel(), match);
      return true;
    }
    // The two store opcodes write the top value to a cell other than the formula's own and pop it,
    // so it is not left as the formula's result.
    case op::StoreTarget:
      if (need(1)) StoreResultAt(target_column_, target_row_);
      return true;
    case op::StoreAt:
      if (need(1)) StoreResultAt(operand[0] + 1, Int16(operand + 1));
      return true;
    case op::ToTruth:
      if (need(1)) values::ToTruth(stack_.TopLevel());
      return true;
    case op::ToLong:
      if (need(1)) values::ToLong(stack_.TopLevel());
      return true;
    case op::ToReal:
      if (need(1)) values::ToRealValue(stack_.TopLevel());
      return true;
    case op::ToInteger:
      if (need(1)) values::ToInteger(stack_.TopLevel());
      return true;
    default:
      break;
  }
  if ((o >= op::FirstFunction && o <= op::LastFunction) ||
      (o >= op::AccStart && o <= op::ValueVar)) {
    if (CallFunction(c, o, operand) == Fault::Abandon) AbandonFormula(c);
    return true;
  }
  (void)size;
  return true;  // every other opcode does nothing
}

}  // namespace sheetrun::formula
