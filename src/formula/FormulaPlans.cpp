#include "formula/FormulaPlans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "formula/CodeBytes.h"
#include "formula/MathFunctions.h"
#include "formula/Opcodes.h"
#include "formula/ValueOps.h"

namespace sheetrun::formula {

using namespace code_bytes;

namespace {

enum : uint8_t { kInteger, kLong, kReal };
// A plan's instruction byte: bits 0-2 what is pushed, bit 3 a swap, bits 4-7 what is applied.
enum : uint8_t { kNoPush, kPushInteger, kPushLong, kPushReal, kPushCell, kPushMask = 7 };
enum : uint8_t { kSwap = 8, kApplyShift = 4 };
enum : uint8_t {
  kNothing,
  kAdd,
  kSub,
  kMul,
  kDiv,
  kEq,
  kNe,
  kLe,
  kGe,
  kLt,
  kGt,
  kNeg,
  kIf,
  kRound
};

// The plan's operation for a base opcode of the interpreter, and how many values it takes.
bool OperationOf(uint16_t base, uint8_t& operation, int& takes) {
  if (base >= op::Add && base <= op::Div) {
    operation = static_cast<uint8_t>(kAdd + (base - op::Add));
    takes = 2;
  } else if (base >= op::Eq && base <= op::Gt) {
    operation = static_cast<uint8_t>(kEq + (base - op::Eq));
    takes = 2;
  } else if (base == op::Neg) {
    operation = kNeg;
    takes = 1;
  } else if (base == fn::IF) {
    operation = kIf;
    takes = 3;
  } else if (base == fn::ROUND) {
    operation = kRound;
    takes = 2;
  } else {
    return false;
  }
  return true;
}

// What an opcode of a formula's body becomes in a plan, decided once for every opcode.
struct Form {
  bool planned = false;
  uint8_t push = kNoPush;
  bool swap = false;
  uint8_t apply = kNothing;
  int8_t takes = 0;     // values the operation takes
  uint8_t operand = 0;  // operand bytes in the code
};

const std::array<Form, op::Count>& Forms() {
  static const std::array<Form, op::Count> table = [] {
    std::array<Form, op::Count> t{};
    for (uint16_t o = 0; o < op::Count; ++o) {
      Form& f = t[o];
      OperandKind pushed = OperandKind::None;
      uint16_t base = 0;
      Decomposed d;
      if (o == op::Real || o == op::Int || o == op::Long) {
        pushed = KindOf(o);
      } else if (o == op::BoundCell || o == op::BoundNumericCell) {
        pushed = OperandKind::CellPosition;
      } else if ((o >= op::Neg && o <= op::Div) || (o >= op::Eq && o <= op::Gt) || o == fn::IF ||
                 o == fn::ROUND) {
        base = o;
      } else if (o >= 256 && Decompose(o, d)) {
        if (d.source == Source::Cell &&
            (d.operand != OperandKind::CellPosition || d.fetch == Fetch::Logical))
          continue;
        if (d.source != Source::None) pushed = d.operand;
        f.swap = d.reversed;
        base = d.base;
        if (base == 0) continue;
      } else {
        continue;
      }
      switch (pushed) {
        case OperandKind::None:
          break;
        case OperandKind::Real:
          f.push = kPushReal;
          break;
        case OperandKind::Long:
          f.push = kPushLong;
          break;
        case OperandKind::Integer:
          f.push = kPushInteger;
          break;
        case OperandKind::CellPosition:
          f.push = kPushCell;
          break;
        default:
          continue;
      }
      int takes = 0;
      if (base != 0 && !OperationOf(base, f.apply, takes)) continue;
      if (base == 0 && f.swap) continue;
      f.takes = static_cast<int8_t>(takes);
      f.operand = kOperandBytes[o];
      f.planned = f.operand != kVariableOperand;
    }
    return t;
  }();
  return table;
}

}  // namespace

void FormulaPlans::Clear() {
  entries_.clear();
  program_.clear();
  page_first_.clear();
  page_end_.clear();
}

void FormulaPlans::Build(const CodeArea& code) {
  Clear();
  // A plan takes no more bytes than its formula's code.
  entries_.reserve(code.FormulaCount());
  program_.reserve(code.PageCount() * CodeArea::kPageSize);
  CodePosition at = code.Start();
  auto page = code.Page(at.page);
  size_t pc = 0;
  std::vector<bool> visited;
  // Each page is walked once, as the interpreter walks it; false for a page seen before.
  auto note_page = [&](uint16_t number) {
    const size_t index = static_cast<size_t>(CodeArea::kFirstPage - number);
    if (index >= page_first_.size()) {
      page_first_.resize(index + 1, 0);
      page_end_.resize(index + 1, 0);
      visited.resize(index + 1, false);
    }
    if (visited[index]) return false;
    visited[index] = true;
    page_first_[index] = page_end_[index] = static_cast<uint32_t>(entries_.size());
    return true;
  };
  if (at.page > CodeArea::kFirstPage || !note_page(at.page)) return;
  while (!page.empty() && pc + 2 <= page.size()) {
    const uint8_t* p = page.data() + pc;
    const uint16_t o = Word(p);
    const size_t n = OperandSize(o, p + 2, page.size() - pc - 2);
    if (n == SIZE_MAX || o == op::End) break;
    if (o == op::Eof) {
      at.page = Word(p + 2);
      if (at.page > CodeArea::kFirstPage || !note_page(at.page)) break;
      page = code.Page(at.page);
      pc = 0;
      continue;
    }
    if (KindOf(o) == OperandKind::Prologue) {
      const uint16_t skip = Word(p + 5);
      const size_t body_start = pc + 7, body_end = body_start + (skip & 0x3FFF);
      if (pc + 7 > page.size() || body_end > page.size()) break;
      if (o == op::BoundPrologue && !(skip & 0x8000)) {
        // The formula's own cell and the length of its steps lead them in the program, so that
        // a run of plans reads one stream of bytes.
        uint8_t plan[kHeaderBytes + kMaxLength];
        size_t length = 0;
        if (CompileBody(page.subspan(body_start, body_end - body_start), (skip & 0x4000) != 0,
                        plan + kHeaderBytes, length)) {
          const StorePosition own = UnpackPosition(p[2], Word(p + 3));
          cells::WriteU16(plan, own.page);
          cells::WriteU16(plan + 2, own.offset);
          plan[4] = static_cast<uint8_t>(length);
          const uint32_t first = static_cast<uint32_t>(program_.size());
          program_.insert(program_.end(), plan, plan + kHeaderBytes + length);
          entries_.push_back(
              Entry{at.page, static_cast<uint16_t>(pc), static_cast<uint16_t>(body_end), first, 0});
          page_end_[static_cast<size_t>(CodeArea::kFirstPage - at.page)] =
              static_cast<uint32_t>(entries_.size());
        }
      }
      pc = body_end;
      continue;
    }
    pc += 2 + n;
  }
  // How many plans follow each one directly in the code, which a run goes through without
  // looking at the entries.
  for (size_t i = entries_.size(); i-- > 1;) {
    const Entry& e = entries_[i - 1];
    const Entry& next = entries_[i];
    if (next.code_page == e.code_page && next.at == e.body_end)
      entries_[i - 1].following = next.following + 1;
  }
}

bool FormulaPlans::CompileBody(std::span<const uint8_t> body, bool implicit, uint8_t* out,
                               size_t& length) {
  // Each instruction of the code becomes one byte (what it pushes, whether it swaps, what it
  // applies) and the bytes of what it pushes: a plan takes no more room than its code.
  const std::array<Form, op::Count>& forms = Forms();
  size_t at = 0;
  auto room = [&](size_t n) { return at + n <= kMaxLength; };
  auto put_cell = [&](const uint8_t* operand) {
    const StorePosition p = UnpackPosition(operand[0], Word(operand + 1));
    cells::WriteU16(out + at, p.page);
    cells::WriteU16(out + at + 2, p.offset);
    at += 4;
  };
  int depth = 0;
  size_t pc = 0;
  if (implicit) {
    if (body.size() < 3) return false;
    out[at++] = kPushCell;
    put_cell(body.data());
    depth = 1;
    pc = 3;
  }
  while (pc < body.size()) {
    if (pc + 2 > body.size()) return false;
    const uint16_t o = Word(body.data() + pc);
    if (o >= op::Count) return false;
    const Form& f = forms[o];
    if (!f.planned || pc + 2 + f.operand > body.size() || !room(1 + 8)) return false;
    const uint8_t* operand = body.data() + pc + 2;
    pc += 2 + f.operand;
    // A constant that is no number is ERR, which the interpreter gives.
    if (f.push == kPushReal && !std::isfinite(Double(operand))) return false;
    if (f.push != kNoPush && ++depth > kMaxDepth) return false;
    if (f.apply != kNothing) {
      if (depth < f.takes || (f.swap && depth < 2)) return false;
      depth -= f.takes - 1;
    }
    out[at++] = static_cast<uint8_t>(f.push | (f.swap ? kSwap : 0) | (f.apply << kApplyShift));
    switch (f.push) {
      case kPushReal:
        std::memcpy(out + at, operand, 8);
        at += 8;
        break;
      case kPushLong:
        std::memcpy(out + at, operand, 4);
        at += 4;
        break;
      case kPushInteger:
        std::memcpy(out + at, operand, 2);
        at += 2;
        break;
      case kPushCell:
        put_cell(operand);
        break;
      default:
        break;
    }
  }
  length = at;
  // More or fewer results than one are the interpreter's to make ERR of.
  return depth == 1;
}

bool FormulaPlans::Find(uint16_t page, size_t offset, size_t& hint) const {
  if (hint < entries_.size()) {
    const Entry& e = entries_[hint];
    if (e.code_page == page) {
      if (e.at == offset) return true;
      // Walking in the code's order, the next plan lies ahead of the prologue at hand.
      if (e.at > offset &&
          (hint == 0 || entries_[hint - 1].code_page != page || entries_[hint - 1].at < offset))
        return false;
    }
  }
  if (page > CodeArea::kFirstPage) return false;
  const size_t index = static_cast<size_t>(CodeArea::kFirstPage - page);
  if (index >= page_first_.size()) return false;
  const auto first = entries_.begin() + page_first_[index];
  const auto last = entries_.begin() + page_end_[index];
  const auto found =
      std::lower_bound(first, last, offset, [](const Entry& e, size_t o) { return e.at < o; });
  hint = static_cast<size_t>(found - entries_.begin());
  return found != last && found->at == offset;
}

namespace {

// A typed number as the interpreter's stack levels hold them (left uninitialised by default: a
// plan's stack is set up for each formula it computes).
struct Number {
  double real;
  int32_t whole;
  uint8_t type;  // kInteger, kLong or kReal
};

inline double ValueOf(const Number& x) {
  return x.type == kReal ? x.real : static_cast<double>(x.whole);
}

// One step of a plan, made for each combination of what it pushes, whether it swaps and what it
// applies, so that a step costs one jump: the interpreter's operations on numbers
// (Evaluator::FetchPosition, Arithmetic, Compare, Negate, @IF and @ROUND outside integer mode),
// for the cases that give a finite number; false for every other case, which is the
// interpreter's.
template <uint8_t kPush, bool kSwapped, uint8_t kApply>
[[gnu::always_inline]] inline bool PlanStep(const uint8_t*& p, Number*& top, CellAccess& cells) {
  if constexpr (kPush == kPushInteger) {
    ++top;
    top->whole = cells::ReadI16(p);
    top->type = kInteger;
    p += 2;
  } else if constexpr (kPush == kPushLong) {
    ++top;
    top->whole = cells::ReadI32(p);
    top->type = kLong;
    p += 4;
  } else if constexpr (kPush == kPushReal) {
    ++top;
    top->real = cells::ReadF64(p);
    top->type = kReal;
    p += 8;
  } else if constexpr (kPush == kPushCell) {
    const StorePosition cell{cells::ReadU16(p), cells::ReadU16(p + 2)};
    p += 4;
    const uint8_t* bytes = cells.Record(cell);
    if (bytes == nullptr) return false;
    const uint16_t flags = cells::ReadU16(bytes);
    // A plain number or long integer; every other kind and state is the interpreter's.
    if ((flags & (cellflag::StateMask | cellflag::KindMask)) > (1u << cellflag::KindShift))
      return false;
    ++top;
    if ((flags & cellflag::KindMask) == 0) {
      top->real = cells::ReadF64(bytes + 4);
      top->type = kReal;
      if (!std::isfinite(top->real)) return false;
    } else {
      top->whole = cells::ReadI32(bytes + 4);
      top->type = kLong;
    }
  }
  if constexpr (kSwapped) std::swap(top[-1], top[0]);
  if constexpr (kApply >= kAdd && kApply <= kDiv) {
    Number& a = top[-1];
    const Number& b = top[0];
    --top;
    if (a.type == kReal || b.type == kReal || kApply == kDiv) {
      if (kApply == kDiv && a.type != kReal && b.type != kReal && b.whole == 0) return false;
      const double x = ValueOf(a), y = ValueOf(b);
      const double r = kApply == kAdd   ? x + y
                       : kApply == kSub ? x - y
                       : kApply == kMul ? x * y
                                        : x / y;
      a.real = r;
      a.type = kReal;
      return std::isfinite(r);
    }
    const int64_t x = a.whole, y = b.whole;
    const int64_t r = kApply == kAdd ? x + y : kApply == kSub ? x - y : x * y;
    if (a.type == kInteger && b.type == kInteger) {
      a.whole = static_cast<int32_t>(r);
      a.type = values::FitsInteger(r) ? kInteger : kLong;
    } else if (r >= INT32_MIN && r <= INT32_MAX) {
      a.whole = static_cast<int32_t>(r);
      a.type = kLong;
    } else {
      const double dx = static_cast<double>(x), dy = static_cast<double>(y);
      a.real = kApply == kAdd ? dx + dy : kApply == kSub ? dx - dy : dx * dy;
      a.type = kReal;
    }
  } else if constexpr (kApply >= kEq && kApply <= kGt) {
    Number& a = top[-1];
    const Number& b = top[0];
    --top;
    int cmp;
    if (a.type != kReal && b.type != kReal) {
      cmp = a.whole < b.whole ? -1 : a.whole > b.whole ? 1 : 0;
    } else {
      const double x = ValueOf(a), y = ValueOf(b);
      cmp = x < y ? -1 : x > y ? 1 : 0;
    }
    a.whole = kApply == kEq   ? cmp == 0
              : kApply == kNe ? cmp != 0
              : kApply == kLe ? cmp <= 0
              : kApply == kGe ? cmp >= 0
              : kApply == kLt ? cmp < 0
                              : cmp > 0;
    a.type = kInteger;
  } else if constexpr (kApply == kNeg) {
    Number& a = top[0];
    if (a.type == kReal) {
      a.real = -a.real;
    } else if (a.type == kInteger) {
      a.whole = -a.whole;
      a.type = values::FitsInteger(a.whole) ? kInteger : kLong;
    } else if (a.whole == INT32_MIN) {
      a.real = 2147483648.0;
      a.type = kReal;
    } else {
      a.whole = -a.whole;
    }
  } else if constexpr (kApply == kIf) {
    const Number& c = top[-2];
    const bool truth = c.type == kReal ? c.real != 0 : c.whole != 0;
    top[-2] = truth ? top[-1] : top[0];
    top -= 2;
  } else if constexpr (kApply == kRound) {
    const Number& d = top[0];
    int64_t digits;
    if (d.type == kReal) {
      const double t = std::trunc(d.real);
      if (!(t >= -2147483648.0 && t <= 2147483647.0)) return false;
      digits = static_cast<int32_t>(t);
    } else {
      digits = d.whole;
    }
    if (digits < -15 || digits > 15) return false;
    --top;
    Number& x = top[0];
    if (x.type != kReal && digits >= 0) return true;
    const std::optional<double> r = RoundTo(ValueOf(x), static_cast<int>(digits));
    if (!r) return false;
    x.real = *r;
    x.type = kReal;
  }
  return true;
}

}  // namespace

inline FormulaPlans::Outcome FormulaPlans::Compute(const uint8_t* plan, CellAccess& cells,
                                                   CellResult& out) {
  const uint8_t* own = cells.Record(OwnCell(plan));
  if (own == nullptr) return Outcome::Interpret;
  if (cells::ReadU16(own) & cellflag::Override) return Outcome::Skipped;
  // Below the first value lie three that no plan reaches (each was checked to take no more
  // values than it pushed when it was made); they keep every access inside the array.
  constexpr int kBelow = 3;
  Number stack[kBelow + kMaxDepth];
  Number* top = stack + kBelow - 1;
  const uint8_t* p = plan + kHeaderBytes;
  for (const uint8_t* end = p + plan[4]; p != end;) {
    bool ok;
    switch (*p++) {
// clang-format off
#define SHEETRUN_PLAN_STEP(push, swap, apply)                                  \
  case (push) | ((swap) ? kSwap : 0) | ((apply) << kApplyShift):               \
    ok = PlanStep<(push), (swap), (apply)>(p, top, cells);                     \
    break;
#define SHEETRUN_PLAN_APPLIES(push, swap)                                      \
  SHEETRUN_PLAN_STEP(push, swap, kNothing)                                     \
  SHEETRUN_PLAN_STEP(push, swap, kAdd)                                         \
  SHEETRUN_PLAN_STEP(push, swap, kSub)                                         \
  SHEETRUN_PLAN_STEP(push, swap, kMul)                                         \
  SHEETRUN_PLAN_STEP(push, swap, kDiv)                                         \
  SHEETRUN_PLAN_STEP(push, swap, kEq)                                          \
  SHEETRUN_PLAN_STEP(push, swap, kNe)                                          \
  SHEETRUN_PLAN_STEP(push, swap, kLe)                                          \
  SHEETRUN_PLAN_STEP(push, swap, kGe)                                          \
  SHEETRUN_PLAN_STEP(push, swap, kLt)                                          \
  SHEETRUN_PLAN_STEP(push, swap, kGt)                                          \
  SHEETRUN_PLAN_STEP(push, swap, kNeg)                                         \
  SHEETRUN_PLAN_STEP(push, swap, kIf)                                          \
  SHEETRUN_PLAN_STEP(push, swap, kRound)
#define SHEETRUN_PLAN_PUSHES(swap)                                             \
  SHEETRUN_PLAN_APPLIES(kNoPush, swap)                                         \
  SHEETRUN_PLAN_APPLIES(kPushInteger, swap)                                    \
  SHEETRUN_PLAN_APPLIES(kPushLong, swap)                                       \
  SHEETRUN_PLAN_APPLIES(kPushReal, swap)                                       \
  SHEETRUN_PLAN_APPLIES(kPushCell, swap)
      SHEETRUN_PLAN_PUSHES(false)
      SHEETRUN_PLAN_PUSHES(true)
#undef SHEETRUN_PLAN_PUSHES
#undef SHEETRUN_PLAN_APPLIES
#undef SHEETRUN_PLAN_STEP
      // clang-format on
      default:
        return Outcome::Interpret;
    }
    if (!ok) return Outcome::Interpret;
  }
  const Number& result = stack[kBelow];
  out.type = result.type == kReal   ? CellResult::Real
             : result.type == kLong ? CellResult::Long
                                    : CellResult::Integer;
  out.real = result.real;
  out.whole = result.whole;
  return Outcome::Computed;
}

FormulaPlans::Run FormulaPlans::RunFrom(size_t& i, CellAccess& cells, bool one) const {
  Run run;
  if (i >= entries_.size()) return run;
  const uint64_t generation = cells.CurrentGeneration();
  const size_t last = one ? i : i + entries_[i].following;
  const uint8_t* plan = program_.data() + entries_[i].first;
  size_t k = i;
  for (; k <= last; plan += kHeaderBytes + plan[4]) {
    CellResult v;
    const Outcome outcome = Compute(plan, cells, v);
    if (outcome == Outcome::Interpret) break;
    ++k;
    if (outcome == Outcome::Computed) {
      ++run.computed;
      // As the interpreter stores a number: in place, noting whether the record came out as
      // it was, or through the cell interface where it keeps no such bytes.
      run.unchanged = false;
      const StorePosition own = OwnCell(plan);
      uint8_t* bytes = cells.WritableRecord(own);
      if (bytes == nullptr || !StoreNumberInPlace(bytes, v, &run.unchanged)) {
        cells.StoreResult(own, v);
        // Records that moved leave the places the plans read behind.
        if (cells.CurrentGeneration() != generation) break;
      }
    }
  }
  if (k > i) {
    run.ran = true;
    run.end = entries_[k - 1].body_end;
  }
  i = k;
  return run;
}

}  // namespace sheetrun::formula
