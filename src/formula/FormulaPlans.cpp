#include "formula/FormulaPlans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "formula/CodeBytes.h"
#include "formula/MathFunctions.h"
#include "formula/Opcodes.h"
#include "formula/ValueOps.h"

namespace sheetrun::formula {

using namespace code_bytes;

namespace {

// A plan's number types are the results' own, so that a value is stored as it is.
enum : uint8_t {
  kInteger = CellResult::Integer,
  kLong = CellResult::Long,
  kReal = CellResult::Real
};
// A plan's instruction byte: bits 0-2 what is pushed, bit 3 a swap, bits 4-7 what is applied.
enum : uint8_t { kNoPush, kPushInteger, kPushLong, kPushReal, kPushCell };
constexpr uint8_t kSwap = 8, kApplyShift = 4;
// The byte that ends a plan's steps: it neither pushes nor applies, which no step does.
constexpr uint8_t kEnd = 0;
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

// What an operation takes from the values.
constexpr int Takes(uint8_t apply) {
  return apply == kNothing ? 0 : apply == kNeg ? 1 : apply == kIf ? 3 : 2;
}

// The plan's operation for a base opcode of the interpreter.
bool OperationOf(uint16_t base, uint8_t& operation) {
  if (base >= op::Add && base <= op::Div) {
    operation = static_cast<uint8_t>(kAdd + (base - op::Add));
  } else if (base >= op::Eq && base <= op::Gt) {
    operation = static_cast<uint8_t>(kEq + (base - op::Eq));
  } else if (base == op::Neg) {
    operation = kNeg;
  } else if (base == fn::IF) {
    operation = kIf;
  } else if (base == fn::ROUND) {
    operation = kRound;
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
      if (base != 0 && !OperationOf(base, f.apply)) continue;
      if (base == 0 && f.swap) continue;
      f.takes = static_cast<int8_t>(Takes(f.apply));
      f.operand = kOperandBytes[o];
      f.planned = f.operand != kVariableOperand;
    }
    return t;
  }();
  return table;
}

// A record's place in a plan: its page and offset. A run reaches the records its plans name
// without checking their offsets again, so a plan is made only of places within their pages.
constexpr size_t kPlaceBytes = 4;
bool Placeable(StorePosition p) {
  return p.offset <= cells::kLastRecordOffset;
}
void PutPlace(uint8_t* out, StorePosition p) {
  cells::WriteU16(out, p.page);
  cells::WriteU16(out + 2, p.offset);
}
inline StorePosition PlaceAt(const uint8_t* p) {
  return StorePosition{cells::ReadU16(p), cells::ReadU16(p + 2)};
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
        // The steps, an end mark and the formula's own cell, where a run reaches them once the
        // value is known: a run of plans reads one stream of bytes.
        uint8_t plan[kMaxLength + 1 + kPlaceBytes];
        size_t length = 0;
        const StorePosition own = UnpackPosition(p[2], Word(p + 3));
        if (Placeable(own) && CompileBody(page.subspan(body_start, body_end - body_start),
                                          (skip & 0x4000) != 0, plan, length)) {
          plan[length] = kEnd;
          PutPlace(plan + length + 1, own);
          const uint32_t first = static_cast<uint32_t>(program_.size());
          program_.insert(program_.end(), plan, plan + length + 1 + kPlaceBytes);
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
  bool reachable = true;
  auto put_cell = [&](const uint8_t* operand) {
    const StorePosition p = UnpackPosition(operand[0], Word(operand + 1));
    reachable = reachable && Placeable(p);
    PutPlace(out + at, p);
    at += kPlaceBytes;
  };
  int depth = 0;
  size_t pc = 0;
  if (implicit) {
    if (body.size() < 3) return false;
    out[at++] = static_cast<uint8_t>(kPushCell | kSwap);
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
    // A push that swaps and applies nothing, which the code never asks for, is a plan's first: it
    // has no value below it to keep.
    const bool first = f.push != kNoPush && f.apply == kNothing && depth == 1;
    out[at++] =
        static_cast<uint8_t>(f.push | (f.swap || first ? kSwap : 0) | (f.apply << kApplyShift));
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
  return depth == 1 && reachable;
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

// Reaches the records a run of plans reads and writes: where the cell store's pages lie in
// conventional memory, in them directly, as the cell access would (a run's stores through bytes
// would otherwise make the compiler fetch the access's state again for every record); anything
// else through the cell access itself.
class RecordReach {
 public:
  explicit RecordReach(CellAccess& cells) : cells_(cells) { Refresh(); }
  // After anything that may have moved the pages.
  void Refresh() {
    memory_ = cells_.DirectMemory();
    pages_ = memory_ != nullptr ? memory_->CellPageCount() : 0;
  }
  // The record at a position whose offset was checked when the plan was made, in conventional
  // memory; null when it lies elsewhere or nowhere.
  uint8_t* InMemory(StorePosition p) const {
    if (p.page >= pages_) return nullptr;
    uint8_t* page = memory_->ConventionalPage(p.page);
    return page != nullptr ? page + p.offset : nullptr;
  }
  const uint8_t* Read(StorePosition p) const {
    const uint8_t* bytes = InMemory(p);
    return bytes != nullptr ? bytes : cells_.Record(p);
  }

 private:
  CellAccess& cells_;
  cells::VirtualMemory* memory_ = nullptr;
  int pages_ = 0;
};

// A typed number as the interpreter's stack levels hold them.
struct Number {
  double real;
  int32_t whole;
  uint8_t type;  // kInteger, kLong or kReal
};

inline double ValueOf(const Number& x) {
  return x.type == kReal ? x.real : static_cast<double>(x.whole);
}

// The interpreter's operations on numbers (Evaluator::FetchPosition, Arithmetic, Compare,
// Negate, @IF and @ROUND outside integer mode) for the cases that give a finite number; false for
// every other case, which is the interpreter's. Each writes its result into `r`, which may be one
// of its operands.
template <uint8_t kApply>
[[gnu::always_inline]] inline bool Arithmetic(const Number& a, const Number& b, Number& r) {
  if (a.type == kReal || b.type == kReal || kApply == kDiv) {
    if (kApply == kDiv && a.type != kReal && b.type != kReal && b.whole == 0) return false;
    const double x = ValueOf(a), y = ValueOf(b);
    const double v = kApply == kAdd   ? x + y
                     : kApply == kSub ? x - y
                     : kApply == kMul ? x * y
                                      : x / y;
    r.real = v;
    r.type = kReal;
    return std::isfinite(v);
  }
  const bool integers = a.type == kInteger && b.type == kInteger;
  const int64_t x = a.whole, y = b.whole;
  const int64_t v = kApply == kAdd ? x + y : kApply == kSub ? x - y : x * y;
  if (integers) {
    r.whole = static_cast<int32_t>(v);
    r.type = values::FitsInteger(v) ? kInteger : kLong;
  } else if (v >= INT32_MIN && v <= INT32_MAX) {
    r.whole = static_cast<int32_t>(v);
    r.type = kLong;
  } else {
    const double dx = static_cast<double>(x), dy = static_cast<double>(y);
    r.real = kApply == kAdd ? dx + dy : kApply == kSub ? dx - dy : dx * dy;
    r.type = kReal;
  }
  return true;
}

template <uint8_t kApply>
[[gnu::always_inline]] inline void Compare(const Number& a, const Number& b, Number& r) {
  int cmp;
  if (a.type != kReal && b.type != kReal) {
    cmp = a.whole < b.whole ? -1 : a.whole > b.whole ? 1 : 0;
  } else {
    const double x = ValueOf(a), y = ValueOf(b);
    cmp = x < y ? -1 : x > y ? 1 : 0;
  }
  r.whole = kApply == kEq   ? cmp == 0
            : kApply == kNe ? cmp != 0
            : kApply == kLe ? cmp <= 0
            : kApply == kGe ? cmp >= 0
            : kApply == kLt ? cmp < 0
                            : cmp > 0;
  r.type = kInteger;
}

[[gnu::always_inline]] inline void Negate(Number& a) {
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
}

[[gnu::always_inline]] inline bool Round(const Number& x, const Number& d, Number& r) {
  int64_t digits;
  if (d.type == kReal) {
    const double t = std::trunc(d.real);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) return false;
    digits = static_cast<int32_t>(t);
  } else {
    digits = d.whole;
  }
  if (digits < -15 || digits > 15) return false;
  if (x.type != kReal && digits >= 0) {
    r = x;
    return true;
  }
  const std::optional<double> v = RoundTo(ValueOf(x), static_cast<int>(digits));
  if (!v) return false;
  r.real = *v;
  r.type = kReal;
  return true;
}

// Applies a binary or three-value operation to the values x, y, z (the deepest first; x only for
// @IF), the result into r.
template <uint8_t kApply>
[[gnu::always_inline]] inline bool Apply(const Number& x, const Number& y, const Number& z,
                                         Number& r) {
  if constexpr (kApply >= kAdd && kApply <= kDiv) {
    return Arithmetic<kApply>(y, z, r);
  } else if constexpr (kApply >= kEq && kApply <= kGt) {
    Compare<kApply>(y, z, r);
    return true;
  } else if constexpr (kApply == kIf) {
    const bool truth = x.type == kReal ? x.real != 0 : x.whole != 0;
    // Not a choice between references, which would keep the values out of registers.
    if (truth)
      r = y;
    else
      r = z;
    return true;
  } else {
    static_assert(kApply == kRound);
    return Round(y, z, r);
  }
}

// One step of a plan, made for each combination of what it pushes, whether it swaps and what it
// applies, so that a step costs one jump. The top value lives in `top` (registers, where the
// compiler can keep it), the ones below it from `below` down: a step that pushes an operand and
// applies an operation to it, the commonest, touches no memory for its values.
template <uint8_t kPush, bool kSwapped, uint8_t kApply>
[[gnu::always_inline]] inline bool PlanStep(const uint8_t*& p, Number& top, Number*& below,
                                            const RecordReach& reach) {
  constexpr int kTakes = Takes(kApply);
  if constexpr (kPush == kNoPush) {
    if constexpr (kSwapped) std::swap(below[0], top);
    if constexpr (kTakes == 1) {
      Negate(top);
    } else if constexpr (kTakes >= 2) {
      const Number* x = below - 1;
      const Number* y = below;
      below -= kTakes - 1;
      return Apply<kApply>(*x, *y, top, top);
    }
    return true;
  } else {
    Number pushed{0, 0, kInteger};
    if constexpr (kPush == kPushInteger) {
      pushed.whole = cells::ReadI16(p);
      pushed.type = kInteger;
      p += 2;
    } else if constexpr (kPush == kPushLong) {
      pushed.whole = cells::ReadI32(p);
      pushed.type = kLong;
      p += 4;
    } else if constexpr (kPush == kPushReal) {
      pushed.real = cells::ReadF64(p);
      pushed.type = kReal;
      p += 8;
    } else {
      static_assert(kPush == kPushCell);
      const StorePosition cell = PlaceAt(p);
      p += kPlaceBytes;
      const uint8_t* bytes = reach.Read(cell);
      if (bytes == nullptr) return false;
      const uint16_t flags = cells::ReadU16(bytes);
      // A plain number or long integer; every other kind and state is the interpreter's.
      if ((flags & (cellflag::StateMask | cellflag::KindMask)) > (1u << cellflag::KindShift))
        return false;
      if ((flags & cellflag::KindMask) == 0) {
        pushed.real = cells::ReadF64(bytes + 4);
        pushed.type = kReal;
        if (!std::isfinite(pushed.real)) return false;
      } else {
        pushed.whole = cells::ReadI32(bytes + 4);
        pushed.type = kLong;
      }
    }
    // The two top values once the operand is pushed (and swapped).
    const Number& upper = kSwapped ? top : pushed;
    const Number& lower = kSwapped ? pushed : top;
    if constexpr (kTakes == 0 && kSwapped) {
      top = pushed;
    } else if constexpr (kTakes == 0) {
      *++below = lower;
      top = upper;
    } else if constexpr (kTakes == 1) {
      *++below = lower;
      top = upper;
      Negate(top);
    } else if constexpr (kTakes == 2) {
      Number r;
      if (!Apply<kApply>(lower, lower, upper, r)) return false;
      top = r;
    } else {
      Number r;
      if (!Apply<kApply>(*below, lower, upper, r)) return false;
      --below;
      top = r;
    }
    return true;
  }
}

[[gnu::always_inline]] inline CellResult ResultOf(const Number& v) {
  CellResult result;
  result.type = static_cast<CellResult::Type>(v.type);
  result.real = v.real;
  result.whole = v.whole;
  return result;
}
// Stores a plan's number as StoreNumberInPlace stores it; false, with nothing written, over a
// record of a text kind.
[[gnu::always_inline]] inline bool StoreInPlace(uint8_t* record, const Number& v, bool& unchanged) {
  return StoreNumberInPlace(record, static_cast<CellResult::Type>(v.type), v.whole, v.real,
                            &unchanged);
}

// What storing a plan's value does to its run.
enum class Stored : uint8_t { GoOn, Last, Interpret };

// Stores the value of the plan of the formula at `own` as the interpreter stores a number: in
// place, noting whether the record came out as it was, or through the cell interface where it
// keeps no such bytes. Whether the cell is overridden is asked once the value is known, so that
// the record is reached once: an overridden formula keeps its value, as the interpreter passes it
// over.
[[gnu::always_inline]] inline Stored StoreValue(RecordReach& reach, CellAccess& cells,
                                                StorePosition own, const Number& v,
                                                uint64_t generation, FormulaPlans::Run& run) {
  uint8_t* bytes = reach.InMemory(own);
  const uint8_t* record = bytes != nullptr ? bytes : cells.Record(own);
  if (record == nullptr) return Stored::Interpret;
  if (cells::ReadU16(record) & cellflag::Override) return Stored::GoOn;
  ++run.computed;
  run.unchanged = false;
  bool paged = bytes == nullptr;
  if (paged) bytes = cells.WritableRecord(own);
  if (bytes == nullptr || !StoreInPlace(bytes, v, run.unchanged)) {
    cells.StoreResult(own, ResultOf(v));
    // Records that moved leave the places the plans read behind.
    if (cells.CurrentGeneration() != generation) return Stored::Last;
    paged = true;
  }
  if (paged) reach.Refresh();
  return Stored::GoOn;
}

}  // namespace

FormulaPlans::Run FormulaPlans::RunFrom(size_t& i, CellAccess& cells, bool one) const {
  Run run;
  if (i >= entries_.size()) return run;
  const uint64_t generation = cells.CurrentGeneration();
  const size_t last = one ? i : i + entries_[i].following;
  RecordReach reach(cells);
  const uint8_t* plan = program_.data() + entries_[i].first;
  size_t k = i;
  // The values below the top, from stack[kBelow] up. Below that lie three that no plan reaches
  // (each was checked to take no more values than it pushed when it was made); they keep every
  // access inside the array.
  constexpr int kBelow = 3;
  Number stack[kBelow + kMaxDepth];
  Number* below;
  Number top;
  const uint8_t* p;
  // Each step jumps to the next itself, through a table of every step byte: one indirect jump
  // per step, each with its own history for the processor to predict from, and no bounds check
  // (a byte that is no step leads to the interpreter).
// clang-format off
#define SHEETRUN_PLAN_LABEL(push, swap, apply) &&plan_step_##push##_##swap##_##apply
#define SHEETRUN_PLAN_ROW(swap, apply)                                         \
  SHEETRUN_PLAN_LABEL(kPushInteger, swap, apply),                              \
  SHEETRUN_PLAN_LABEL(kPushLong, swap, apply),                                 \
  SHEETRUN_PLAN_LABEL(kPushReal, swap, apply),                                 \
  SHEETRUN_PLAN_LABEL(kPushCell, swap, apply),                                 \
  &&no_step, &&no_step, &&no_step
#define SHEETRUN_PLAN_ROWS(apply)                                              \
  SHEETRUN_PLAN_LABEL(kNoPush, false, apply), SHEETRUN_PLAN_ROW(false, apply), \
  SHEETRUN_PLAN_LABEL(kNoPush, true, apply), SHEETRUN_PLAN_ROW(true, apply)
#define SHEETRUN_PLAN_NO_STEPS                                                 \
  &&no_step, &&no_step, &&no_step, &&no_step, &&no_step, &&no_step, &&no_step, \
  &&no_step
  static const void* const kSteps[256] = {
      &&end, SHEETRUN_PLAN_ROW(false, kNothing),
      SHEETRUN_PLAN_LABEL(kNoPush, true, kNothing), SHEETRUN_PLAN_ROW(true, kNothing),
      SHEETRUN_PLAN_ROWS(kAdd), SHEETRUN_PLAN_ROWS(kSub), SHEETRUN_PLAN_ROWS(kMul),
      SHEETRUN_PLAN_ROWS(kDiv), SHEETRUN_PLAN_ROWS(kEq), SHEETRUN_PLAN_ROWS(kNe),
      SHEETRUN_PLAN_ROWS(kLe), SHEETRUN_PLAN_ROWS(kGe), SHEETRUN_PLAN_ROWS(kLt),
      SHEETRUN_PLAN_ROWS(kGt), SHEETRUN_PLAN_ROWS(kNeg), SHEETRUN_PLAN_ROWS(kIf),
      SHEETRUN_PLAN_ROWS(kRound),
      SHEETRUN_PLAN_NO_STEPS, SHEETRUN_PLAN_NO_STEPS,
      SHEETRUN_PLAN_NO_STEPS, SHEETRUN_PLAN_NO_STEPS};
  static_assert(kRound == 13 && kSwap == 8 && kApplyShift == 4 && kPushCell == 4);
#define SHEETRUN_PLAN_NEXT goto* kSteps[*p++]
#define SHEETRUN_PLAN_STEP(push, swap, apply)                                  \
  plan_step_##push##_##swap##_##apply:                                         \
    if (!PlanStep<(push), (swap), (apply)>(p, top, below, reach)) goto finish;  \
    SHEETRUN_PLAN_NEXT;
#define SHEETRUN_PLAN_APPLIES(push, swap)                                      \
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
  SHEETRUN_PLAN_STEP(kPushInteger, swap, kNothing)                             \
  SHEETRUN_PLAN_APPLIES(kPushInteger, swap)                                    \
  SHEETRUN_PLAN_STEP(kPushLong, swap, kNothing)                                \
  SHEETRUN_PLAN_APPLIES(kPushLong, swap)                                       \
  SHEETRUN_PLAN_STEP(kPushReal, swap, kNothing)                                \
  SHEETRUN_PLAN_APPLIES(kPushReal, swap)                                       \
  SHEETRUN_PLAN_STEP(kPushCell, swap, kNothing)                                \
  SHEETRUN_PLAN_APPLIES(kPushCell, swap)
next_formula:
  below = stack + kBelow - 1;
  top = Number{0, 0, kInteger};
  p = plan;
  SHEETRUN_PLAN_NEXT;
  SHEETRUN_PLAN_PUSHES(false)
  SHEETRUN_PLAN_STEP(kNoPush, true, kNothing)
  SHEETRUN_PLAN_PUSHES(true)
#undef SHEETRUN_PLAN_PUSHES
#undef SHEETRUN_PLAN_APPLIES
#undef SHEETRUN_PLAN_STEP
#undef SHEETRUN_PLAN_NEXT
#undef SHEETRUN_PLAN_NO_STEPS
#undef SHEETRUN_PLAN_ROWS
#undef SHEETRUN_PLAN_ROW
#undef SHEETRUN_PLAN_LABEL
  // clang-format on
end:
  switch (StoreValue(reach, cells, PlaceAt(p), top, generation, run)) {
    case Stored::Interpret:
      goto finish;
    case Stored::Last:
      ++k;
      goto finish;
    case Stored::GoOn:
      break;
  }
  ++k;
  plan = p + kPlaceBytes;
  if (k <= last) goto next_formula;
no_step:
finish:
  if (k > i) {
    run.ran = true;
    run.end = entries_[k - 1].body_end;
  }
  i = k;
  return run;
}

}  // namespace sheetrun::formula
