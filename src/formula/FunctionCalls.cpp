// The @functions on the value stack: arguments lie in order, the first deepest, and each handler
// replaces them by one result at the level of the first.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formula/CodeBytes.h"
#include "formula/Evaluator.h"
#include "formula/Financial.h"
#include "formula/FunctionTable.h"
#include "formula/MathFunctions.h"
#include "formula/Opcodes.h"
#include "formula/SerialDate.h"
#include "formula/TextFunctions.h"
#include "formula/ValueOps.h"

namespace sheetrun::formula {

using cells::ValueLevel;
using cells::ValueType;
using namespace values;

namespace {

using namespace code_bytes;

// How many arguments of a function lie on the stack (range arguments do not).
int StackArguments(uint16_t f) {
  // Starts from the full argument count and takes one off for each bit set in range_mask: three
  // arguments with mask 0b010 leave two on the stack.
  const FunctionInfo& info = FunctionInfoOf(f);
  int n = info.arg_count;
  for (int i = 0; i < info.arg_count; ++i)
    if (info.range_mask & (1 << i)) --n;
  return n;
}

}  // namespace

// Cuts the stack back to `level`, or pushes until that level exists, so it serves functions with
// arguments and those without, whose result level lies one above the top. An empty optional
// becomes ERR and gives false; in integer mode a real result is also put through ToLong.
bool Evaluator::FinishReal(int level, std::optional<double> v) {
  DropTo(level);
  while (stack_.Top() < level) stack_.Push();
  ValueLevel& l = stack_.Level(level);
  if (!v) {
    SetErr(l);
    return false;
  }
  SetReal(l, *v);
  if (integer_mode_) ToLong(l);
  return true;
}

// A bad argument value is no fault: the handler leaves ERR or NA as the result and returns
// Fault::None. Fault::Abandon is for a stack or code that does not fit the call, or a text that
// cannot be stored. Of the paths here, CHOOSE is the one that moves the cursor itself.
Evaluator::Fault Evaluator::CallFunction(Cursor& c, uint16_t f, const uint8_t* operand) {
  // The aggregate protocol.
  if (f >= op::AccStart && f <= op::ValueVar) {
    if (f <= op::AccStartMax) {
      if (!CanPush()) return Fault::Abandon;
      // The pushed zero reserves the level where the aggregate's result will stand, and that level
      // is also the accumulator's index. An aggregate nested in another's argument thus gets an
      // accumulator of its own.
      ValueLevel& l = stack_.Push();
      SetReal(l, 0);
      Accumulator& a = acc_[stack_.Top()];
      a = Accumulator{};
      a.active = true;
      return Fault::None;
    }
    // A value to be added lies on top of its accumulator's level: with the accumulator at level 4
    // the value is at 5, so one is taken off. Cell and range steps push nothing and find the
    // accumulator at the top itself.
    int acc_level = f >= op::ValueSum ? stack_.Top() - 1 : stack_.Top();
    // The steps work only between a start and its finish; without an open accumulator at this
    // level the formula is abandoned before acc_ is changed.
    if (acc_level < base_level_ || !acc_[acc_level].active) return Fault::Abandon;
    Accumulator& a = acc_[acc_level];
    // The blocks are tested from the highest code down, so the value codes must lie above the
    // range codes and those above the cell codes. The distance from the start of its block tells
    // the accumulate method which operation is meant.
    if (f >= op::ValueSum) {
      AccumulateValue(a, static_cast<uint16_t>(f - op::ValueSum), stack_.TopLevel());
      // Popping the value makes the accumulator's level the top again, which the next step and the
      // finish rely on.
      stack_.Pop();
    } else if (f >= op::RangeSum) {
      // The range does not come from the operand but from range_, which must have been set before
      // this step.
      AccumulateRange(a, static_cast<uint16_t>(f - op::RangeSum), range_);
    } else {
      // The operand byte is passed on one higher, and the word after it is taken as signed, so
      // 0xFFFF arrives as -1.
      AccumulateCell(a, static_cast<uint16_t>(f - op::CellSum), operand[0] + 1,
                     static_cast<int16_t>(Word(operand + 1)));
    }
    return Fault::None;
  }

  // The operand is a jump table: a count n, n distances, then one more for a selector that picks
  // nothing. With n = 3 the choices lie at bytes 2, 4 and 6 and the extra one at 8. Selectors
  // count from 0.
  if (f == fn::CHOOSE) {
    if (!Need(1)) return Fault::Abandon;
    uint16_t n = Word(operand);
    ValueLevel& l = stack_.TopLevel();
    ToInteger(l);
    int64_t target;
    if (IsSpecial(l)) {
      // An ERR or NA selector stays on the stack as the result, and the jump goes where no choice
      // is computed.
      target = Word(operand + 2 + 2 * n);
    } else if (l.type == ValueType::kInteger && l.word >= 0 && l.word < n) {
      target = Word(operand + 2 + 2 * l.word);
      // The selector goes, so that the chosen branch puts its value at the level the selector had.
      stack_.Pop();
    } else {
      SetErr(l);
      target = Word(operand + 2 + 2 * n);
    }
    // The distance is an unsigned word added to the current pc, so the jump goes forward only.
    // Landing exactly on c.size, the end of the code, is allowed.
    if (c.pc + target > c.size) return Fault::Abandon;
    c.pc += target;
    return Fault::None;
  }
  if (f == fn::APP) {
    int n = operand[0];
    if (!Need(n)) return Fault::Abandon;
    // No add-in is ever found: the arguments go and the result is ERR.
    DropTo(stack_.Top() - n);
    // With no arguments nothing was dropped, so room for the result has to be tested separately.
    if (!CanPush()) return Fault::Abandon;
    SetErr(stack_.Push());
    return Fault::None;
  }

  if (IsAggregate(f)) {
    int level = stack_.Top();
    if (level < base_level_ || !acc_[level].active) return Fault::Abandon;
    // The accumulator is copied and closed before the result is made, so a further step at this
    // level without a new start is abandoned.
    Accumulator a = acc_[level];
    acc_[level].active = false;
    FinishAggregate(level, f, a);
    return Fault::None;
  }

  int n = StackArguments(f);
  if (n > 0 && !Need(n)) return Fault::Abandon;
  if (n == 0 && !CanPush()) return Fault::Abandon;
  // With the top at 7 and three arguments, these lie at 5, 6 and 7 and first is 5. Without
  // arguments first is one above the top, the level that the result's push will create.
  int first = stack_.Top() - n + 1;
  auto arg = [&](int i) -> ValueLevel& { return stack_.Level(first + i); };
  // ERR before NA over the stack arguments.
  auto special = [&](int count) -> int {
    // Gives 2 for ERR, 1 for NA and 0 for neither. An NA is only noted while the search goes on,
    // so NA followed by ERR still gives 2.
    bool na = false;
    for (int i = 0; i < count; ++i) {
      if (arg(i).type == ValueType::kERR) return 2;
      if (arg(i).type == ValueType::kNA) na = true;
    }
    return na ? 1 : 0;
  };
  // Drops the arguments above the first, so their values must be read before this is called. For a
  // function without arguments each call pushes a level, so it may be called once only.
  auto result = [&]() -> ValueLevel& {
    DropTo(first);
    if (n == 0) return stack_.Push();
    return stack_.Level(first);
  };
  auto propagate = [&](int count) {
    int s = special(count);
    if (!s) return false;
    ValueLevel& r = result();
    s == 2 ? SetErr(r) : SetNA(r);
    return true;
  };
  // Real-argument dispatch.
  auto reals = [&](int count, double* x) {
    // On false the result has already been written and the caller has only to return.
    if (propagate(count)) return false;
    for (int i = 0; i < count; ++i) x[i] = NumberOf(arg(i));
    return true;
  };
  // Operations that keep a resume position give ERR as their own result on a fault; so does
  // every other function here, whose faults are all found by testing its result.
  switch (f) {
    case fn::NA:
      SetNA(result());
      return Fault::None;
    case fn::ERR:
      SetErr(result());
      return Fault::None;
    case fn::TRUE_:
      SetInteger(result(), 1);
      return Fault::None;
    case fn::FALSE_:
      SetInteger(result(), 0);
      return Fault::None;
    case fn::PI:
      FinishReal(first, kPi);
      return Fault::None;
    case fn::RAND:
      // Without a random source in the environment the result is 0.
      FinishReal(first, env_.random ? env_.random() : 0.0);
      return Fault::None;
    case fn::ISNA:
      // The tests look at ERR and NA instead of passing them on. The single argument and the
      // result share a level, so dropping to it leaves the type there to be read.
      SetInteger(result(), arg(0).type == ValueType::kNA);
      return Fault::None;
    case fn::ISERR:
      SetInteger(result(), arg(0).type == ValueType::kERR);
      return Fault::None;
    case fn::ISNUMBER: {
      // ERR and NA count as numbers here; texts do not.
      bool yes = IsNumber(arg(0)) || IsSpecial(arg(0));
      SetInteger(result(), yes);
      return Fault::None;
    }
    case fn::ISSTRING:
      SetInteger(result(), arg(0).IsText());
      return Fault::None;
    case fn::ABS: {
      // The value is changed in place. ERR and NA stay as they are, and a text counts as 0.
      ValueLevel& x = arg(0);
      if (IsSpecial(x)) return Fault::None;
      if (x.type == ValueType::kText)
        SetInteger(x, 0);
      else if (x.type == ValueType::kInteger)
        SetWhole(x, x.word < 0 ? -int64_t{x.word} : x.word);
      else if (x.type == ValueType::kLong) {
        // The opposite of the lowest Long, 2147483648, does not fit a Long, and negating it would
        // overflow. It becomes a real, or ERR in integer mode.
        if (x.long_value == INT32_MIN)
          integer_mode_ ? SetErr(x) : SetReal(x, 2147483648.0);
        else
          SetLong(x, x.long_value < 0 ? -x.long_value : x.long_value);
      } else if (IsReal(x))
        SetReal(x, std::fabs(RealOf(x)));
      else
        SetErr(x);
      return Fault::None;
    }
    case fn::INT: {
      // Integers, Longs, ERR and NA match none of the branches and stay untouched.
      ValueLevel& x = arg(0);
      if (x.type == ValueType::kText)
        SetInteger(x, 0);
      else if (IsReal(x)) {
        bool below;
        double v = IntOfReal(RealOf(x), below);
        // When IntOfReal sets `below`, its value is not used and the result is the Integer 0.
        if (below)
          SetInteger(x, 0);
        else
          FinishReal(first, v);
      } else if (x.type == ValueType::kRange)
        SetErr(x);
      return Fault::None;
    }
    case fn::SQRT:
    case fn::SIN:
    case fn::COS:
    case fn::TAN:
    case fn::ATAN:
    case fn::EXP:
    case fn::LOG:
    case fn::LN:
    case fn::ASIN:
    case fn::ACOS: {
      if (propagate(1)) return Fault::None;
      // The logarithms refuse a text with ERR, while the other functions of this group take
      // whatever number NumberOf gives for it.
      if ((f == fn::LOG || f == fn::LN) && arg(0).IsText()) {
        SetErr(result());
        return Fault::None;
      }
      double x = NumberOf(arg(0));
      std::optional<double> v;
      switch (f) {
        case fn::SQRT:
          v = SqrtOf(x);
          break;
        case fn::SIN:
          v = SinOf(x);
          break;
        case fn::COS:
          v = CosOf(x);
          break;
        case fn::TAN:
          v = TanOf(x);
          break;
        case fn::ATAN:
          v = AtanOf(x);
          break;
        case fn::EXP:
          v = ExpOf(x);
          break;
        case fn::LOG:
          v = Log10Of(x);
          break;
        case fn::LN:
          v = LnOf(x);
          break;
        case fn::ASIN:
          v = AsinOf(x);
          break;
        default:
          v = AcosOf(x);
          break;
      }
      // Each of these functions reports an argument outside its domain by an empty optional, which
      // becomes ERR here.
      FinishReal(first, v);
      return Fault::None;
    }
    case fn::ATAN2:
    case fn::MOD: {
      double x[2];
      if (!reals(2, x)) return Fault::None;
      FinishReal(first, f == fn::ATAN2 ? Atan2Of(x[0], x[1]) : ModOf(x[0], x[1]));
      return Fault::None;
    }
    case fn::ROUND: {
      // The digit count is converted before the test for ERR and NA, so that one arising from the
      // conversion is passed on too.
      ToInteger(arg(1));
      if (propagate(2)) return Fault::None;
      int digits = arg(1).word;
      ValueLevel& x = arg(0);
      if (digits < -15 || digits > 15) {
        SetErr(result());
      } else if (IsWhole(x) && digits >= 0) {
        // A whole number has no decimals to round, so it keeps its type and value and only the
        // digit count is dropped. Negative digits do change whole numbers, so 1234 with -2 goes
        // through RoundTo.
        result();
      } else {
        FinishReal(first, RoundTo(NumberOf(x), digits));
      }
      return Fault::None;
    }
    case fn::IF: {
      ValueLevel& cond = arg(0);
      ToTruth(cond);
      if (IsSpecial(cond)) {
        result();
        return Fault::None;
      }
      // Both values have already been computed and lie above the condition: with first at 4, a
      // true condition picks level 5 and a false one level 6. ERR or NA in the value not chosen
      // has no effect.
      int chosen = first + (cond.word ? 1 : 2);
      const ValueLevel& v = stack_.Level(chosen);
      if (v.IsText()) {
        // The text is copied out because it lies above the level that SetText is about to write.
        scratch3_.assign(stack_.Text(chosen));
        if (!SetText(first, scratch3_)) return Fault::Abandon;
      } else {
        // v refers to a level that DropTo gives up, so the value is copied before the drop.
        ValueLevel copy = v;
        DropTo(first);
        stack_.Level(first) = copy;
      }
      return Fault::None;
    }
    case fn::DATE:
    case fn::TIME: {
      int v[3];
      for (int i = 0; i < 3; ++i) {
        ToInteger(arg(i));
        // Whatever does not come out as an Integer gives ERR, so an argument that is still NA here
        // gives ERR and not NA.
        if (arg(i).type != ValueType::kInteger) {
          SetErr(result());
          return Fault::None;
        }
        v[i] = arg(i).word;
      }
      if (f == fn::DATE) {
        auto s = DateSerial(v[0], v[1], v[2]);
        ValueLevel& r = result();
        s ? SetLong(r, *s) : SetErr(r);
      } else {
        // The time is a real and goes through FinishReal, which applies integer mode; the date
        // above is a Long already.
        FinishReal(first, TimeFraction(v[0], v[1], v[2]));
      }
      return Fault::None;
    }
    case fn::DAY:
    case fn::MONTH:
    case fn::YEAR:
    case fn::HOUR:
    case fn::MINUTE:
    case fn::SECOND:
    case fn::NOW:
    case fn::DATEVALUE:
    case fn::TIMEVALUE:
      // This handler and those below find their arguments from the stack top again, so nothing may
      // be pushed or dropped before they are called.
      return CallDateFunction(f);
    case fn::LENGTH:
    case fn::VALUE:
    case fn::STRING:
    case fn::MID:
    case fn::CHAR:
    case fn::CODE:
    case fn::FIND:
    case fn::REPEAT:
    case fn::UPPER:
    case fn::LOWER:
    case fn::LEFT:
    case fn::RIGHT:
    case fn::REPLACE:
    case fn::PROPER:
    case fn::TRIM:
    case fn::CLEAN:
    case fn::EXACT:
      return CallTextFunction(f);
    case fn::VLOOKUP:
    case fn::HLOOKUP:
    case fn::INDEX:
    case fn::COLS:
    case fn::ROWS:
    case fn::S:
    case fn::N:
    case fn::AT:
    case fn::CELL:
    case fn::CELLPOINTER:
      return CallLookup(f);
    case fn::PMT:
    case fn::PV:
    case fn::FV:
    case fn::RATE:
    case fn::TERM:
    case fn::CTERM:
    case fn::SLN:
    case fn::SYD:
    case fn::DDB:
    case fn::NPV:
    case fn::IRR:
      return CallFinancial(f);
    default:
      if (IsDatabase(f)) return CallDatabase(f);
      break;
  }
  // A function without a handler still replaces its arguments by one result, ERR, so the stack
  // keeps its shape for the code that follows.
  SetErr(result());
  return Fault::None;
}

// ---- dates and times ----------------------------------------------------------------------

Evaluator::Fault Evaluator::CallDateFunction(uint16_t f) {
  // @NOW has no argument, so its result goes one level above the top. CallFunction has already
  // tested for that room, or for the argument of the others.
  int first = f == fn::NOW ? stack_.Top() + 1 : stack_.Top();
  if (f == fn::NOW) {
    int y = 1990, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    if (env_.now) env_.now(y, mo, d, h, mi, s);
    // DateSerial counts years from 1900, so 1990, the year used when there is no clock, is passed
    // as 90.
    auto serial = DateSerial(y - 1900, mo, d);
    stack_.Push();
    // The time is added as a fraction of a day of 86400 seconds: 18:00:00 is 64800 seconds, or
    // 0.75.
    FinishReal(first,
               serial ? *serial + ((h * 60.0 + mi) * 60.0 + s) / 86400.0 : std::optional<double>{});
    return Fault::None;
  }
  ValueLevel& x = stack_.Level(first);
  switch (f) {
    case fn::DAY:
    case fn::MONTH:
    case fn::YEAR: {
      if (IsSpecial(x)) return Fault::None;
      if (IsReal(x)) {
        bool below;
        double v = IntOfReal(RealOf(x), below);
        // The time of day is cut off first, so 100.75 is looked up as day 100.
        SetReal(x, below ? 0.0 : v);
      }
      ToLong(x);
      if (x.type != ValueType::kLong) {
        SetErr(x);
        return Fault::None;
      }
      auto parts = SplitSerial(x.long_value);
      if (!parts) {
        SetErr(x);
        return Fault::None;
      }
      SetInteger(x, f == fn::DAY ? parts->day : f == fn::MONTH ? parts->month : parts->year);
      return Fault::None;
    }
    case fn::HOUR:
    case fn::MINUTE:
    case fn::SECOND: {
      // NA turns into ERR here, unlike in @DAY, @MONTH and @YEAR, which leave it NA. An ERR stays
      // through the empty branch, and a value that is no real, a whole serial or a text, has no
      // time part and gives 0.
      if (x.type == ValueType::kNA)
        SetErr(x);
      else if (x.type == ValueType::kERR) {
      } else if (!IsReal(x))
        SetInteger(x, 0);
      else if (!std::isfinite(RealOf(x)))
        SetErr(x);
      else {
        double v = RealOf(x);
        SetInteger(x, f == fn::HOUR ? HourOf(v) : f == fn::MINUTE ? MinuteOf(v) : SecondOf(v));
      }
      return Fault::None;
    }
    default: {  // @DATEVALUE, @TIMEVALUE
      if (IsSpecial(x)) return Fault::None;
      if (!x.IsText()) {
        SetErr(x);
        return Fault::None;
      }
      std::string_view t = stack_.Text(first);
      // An empty text gives 0 and never reaches the readers.
      if (t.empty()) {
        SetInteger(x, 0);
        return Fault::None;
      }
      // The settings are copied so that the current year taken from the clock holds for this call
      // only.
      ReaderSettings s = env_.readers;
      if (env_.now) {
        int y, mo, d, h, mi, sec;
        env_.now(y, mo, d, h, mi, sec);
        s.current_year = y - 1900;
      }
      Number v = f == fn::DATEVALUE ? ReadDate(t, s) : ReadTime(t, s);
      // Long and Real are the types accepted from the readers; any other gives ERR.
      if (v.type == Number::Long)
        SetLong(x, v.whole);
      else if (v.type == Number::Real)
        FinishReal(first, v.real);
      else
        SetErr(x);
      return Fault::None;
    }
  }
}

// ---- texts --------------------------------------------------------------------------------

Evaluator::Fault Evaluator::CallTextFunction(uint16_t f) {
  // Unlike StackArguments this counts range arguments too, so a function handled here must have
  // none, or first would lie too low.
  const FunctionInfo& info = FunctionInfoOf(f);
  int n = info.arg_count;
  int first = stack_.Top() - n + 1;
  auto arg = [&](int i) -> ValueLevel& { return stack_.Level(first + i); };
  auto text = [&](int i) { return stack_.Text(first + i); };
  // Sets the type alone, which is enough for ERR and NA, the types it is called with.
  auto finish = [&](ValueType t) {
    DropTo(first);
    stack_.Level(first).type = t;
  };
  // NA gives NA in these, ERR in the others.
  bool na_gives_na = f == fn::LENGTH || f == fn::CODE || f == fn::UPPER || f == fn::LOWER ||
                     f == fn::PROPER || f == fn::TRIM || f == fn::CLEAN || f == fn::LEFT ||
                     f == fn::RIGHT || f == fn::VALUE || f == fn::STRING || f == fn::REPEAT;
  bool na = false;
  // ERR ends the search at once while NA is only noted, so ERR wins whatever the order of the
  // arguments.
  for (int i = 0; i < n; ++i) {
    if (arg(i).type == ValueType::kERR) {
      finish(ValueType::kERR);
      return Fault::None;
    }
    if (arg(i).type == ValueType::kNA) na = true;
  }
  if (na) {
    // The count of @REPEAT being NA gives ERR.
    bool err = !na_gives_na || (f == fn::REPEAT && arg(1).type == ValueType::kNA);
    finish(err ? ValueType::kERR : ValueType::kNA);
    return Fault::None;
  }
  // Bit i of text_mask demands a text as argument i: mask 0b1001 demands it of the first and the
  // fourth. Arguments without a bit are left to the handler.
  for (int i = 0; i < n; ++i)
    if ((info.text_mask & (1 << i)) && !arg(i).IsText()) {
      finish(ValueType::kERR);
      return Fault::None;
    }
  // Count and position arguments: through ToInteger, then Integers.
  auto integer = [&](int i, int& out) {
    ToInteger(arg(i));
    if (arg(i).type != ValueType::kInteger) return false;
    out = arg(i).word;
    return true;
  };
  // Handlers build their text in scratch3_ and finish here, since the source may lie at the very
  // level the result goes to. A refused or overlong result is ERR; only a failure to store it
  // abandons the formula.
  auto set_text = [&](bool ok) {
    if (!ok || scratch3_.size() > kMaxTextResult) {
      finish(ValueType::kERR);
      return Fault::None;
    }
    if (!SetText(first, scratch3_)) return Fault::Abandon;
    return Fault::None;
  };
  switch (f) {
    case fn::LENGTH: {
      int len = static_cast<int>(text(0).size());
      DropTo(first);
      SetInteger(arg(0), len);
      return Fault::None;
    }
    case fn::CODE: {
      std::string_view t = text(0);
      if (t.empty()) {
        finish(ValueType::kERR);
        return Fault::None;
      }
      // Going through unsigned char keeps codes above 127 positive: byte 0xE9 gives 233, not -23.
      int code = static_cast<unsigned char>(t[0]);
      DropTo(first);
      SetInteger(arg(0), code);
      return Fault::None;
    }
    case fn::UPPER:
      UpperText(text(0), scratch3_);
      return set_text(true);
    case fn::LOWER:
      LowerText(text(0), scratch3_);
      return set_text(true);
    case fn::PROPER:
      ProperText(text(0), scratch3_);
      return set_text(true);
    case fn::TRIM:
      TrimText(text(0), scratch3_);
      return set_text(true);
    case fn::CLEAN:
      CleanText(text(0), scratch3_);
      return set_text(true);
    case fn::CHAR: {
      int v;
      if (!integer(0, v) || v < 1 || v > 255) {
        finish(ValueType::kERR);
        return Fault::None;
      }
      scratch3_.assign(1, static_cast<char>(v));
      return set_text(true);
    }
    case fn::MID: {
      int s, k;
      if (!integer(1, s) || !integer(2, k)) return set_text(false);
      return set_text(MidText(text(0), s, k, scratch3_));
    }
    case fn::LEFT:
    case fn::RIGHT: {
      ValueLevel& k = arg(1);
      // The count is kept as a double and not put through ToInteger, so Longs and large reals work
      // as well. 2.9 counts as 2, and a count that is no number stays 0.
      double count = 0;
      if (IsReal(k))
        count = std::trunc(RealOf(k));
      else if (IsWhole(k))
        count = static_cast<double>(WholeOf(k));
      bool ok = f == fn::LEFT ? LeftText(text(0), count, scratch3_)
                              : RightText(text(0), count, scratch3_);
      return set_text(ok);
    }
    case fn::REPEAT: {
      int k;
      if (!integer(1, k)) return set_text(false);
      return set_text(RepeatText(text(0), k, scratch3_));
    }
    case fn::REPLACE: {
      int s, k;
      if (!integer(1, s) || !integer(2, k)) return set_text(false);
      return set_text(ReplaceText(text(0), s, k, text(3), scratch3_));
    }
    case fn::FIND: {
      int s;
      if (!integer(2, s)) return set_text(false);
      // The search runs before DropTo, which gives up the second text and the start position. A
      // negative position means not found and becomes ERR.
      int at = FindText(text(0), text(1), s);
      DropTo(first);
      at < 0 ? SetErr(arg(0)) : SetInteger(arg(0), at);
      return Fault::None;
    }
    case fn::EXACT: {
      // The comparison is byte by byte, so upper and lower case differ. It has to come before the
      // second text is dropped.
      bool same = text(0) == text(1);
      DropTo(first);
      SetInteger(arg(0), same);
      return Fault::None;
    }
    case fn::VALUE: {
      ValueLevel& x = arg(0);
      // A number is its own value and stays as it is; only texts are read.
      if (!x.IsText()) return Fault::None;
      Number v = ReadValue(text(0), env_.readers);
      if (v.type == Number::Integer)
        SetInteger(x, v.whole);
      else if (v.type == Number::Long)
        SetLong(x, v.whole);
      else if (v.type == Number::Real)
        SetReal(x, v.real);
      else
        SetErr(x);
      return Fault::None;
    }
    case fn::STRING: {
      int decimals;
      if (!integer(1, decimals) || decimals < 0 || decimals > 15) return set_text(false);
      double x = NumberOf(arg(0));
      scratch3_.clear();
      if (env_.format_fixed) {
        env_.format_fixed(x, decimals, scratch3_);
      } else {
        // Room for the longest result: the largest double has 309 digits before the point, and
        // with sign, point, 15 decimals and the closing zero that makes 327 bytes.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
        scratch3_ = buf;
      }
      // Leading spaces are removed, whichever way the number was formatted; a result of nothing
      // but spaces becomes empty.
      size_t lead = scratch3_.find_first_not_of(' ');
      scratch3_.erase(0, lead == std::string::npos ? scratch3_.size() : lead);
      return set_text(true);
    }
    default:
      finish(ValueType::kERR);
      return Fault::None;
  }
}

}  // namespace sheetrun::formula
