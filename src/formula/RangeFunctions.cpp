// The @functions that read ranges: aggregates, lookups, references, @NPV and @IRR, and the
// data-base functions with their criteria.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cells/LabelPrefix.h"
#include "formula/CodeBytes.h"
#include "formula/Evaluator.h"
#include "formula/Financial.h"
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

// A range is first column, first row, last column, last row, counted from 1. The test covers the
// first corner and says nothing about the order of the corners; a loop over a range whose end lies
// before its start simply does not run.
bool RangeValid(const int16_t r[4]) {
  return r[0] >= 1 && r[1] >= 1;
}

// What an accumulator gathers, as opposed to the function that finishes it: CallDatabase uses kSum
// for both @DSUM and @DAVG, and kVar for both @DVAR and @DSTD.
enum Role : uint16_t { kSum = 0, kCount = 1, kMax = 2, kMin = 3, kVar = 4 };

using code_bytes::PutWord;
// Overwrites two bytes already in the code, low byte first; at + 1 must lie inside the vector. It
// fills in jump distances that were written as 0.
void PutWordAt(std::vector<uint8_t>& code, size_t at, uint16_t v) {
  code[at] = static_cast<uint8_t>(v);
  code[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

// ---- aggregates ---------------------------------------------------------------------------

void Evaluator::AccumulateSpecial(Accumulator& a, uint8_t special) {
  // ERR outranks NA in either order: NA then ERR gives ERR, and ERR then NA stays ERR.
  if (special == kSpecialErr)
    a.special = kSpecialErr;
  else if (a.special != kSpecialErr)
    a.special = kSpecialNA;
}

// Whole numbers and reals are gathered apart, so that a sum or extreme made of whole numbers alone
// can be handed back as a Long by FinishAggregate.
void Evaluator::AccumulateNumber(Accumulator& a, uint16_t role, bool is_long, int64_t whole,
                                 double real) {
  switch (role) {
    case kSum:
    case kVar:
      if (is_long) {
        a.long_sum += whole;
        // Once the whole-number sum no longer fits a Long it moves into the real sum and restarts
        // at 0. FinishAggregate relies on this when it casts long_sum to 32 bits.
        if (!FitsLong(a.long_sum)) {
          a.real_sum += static_cast<double>(a.long_sum);
          a.long_sum = 0;
        }
      } else {
        a.real_sum += real;
      }
      if (role == kVar) {
        double x = is_long ? static_cast<double>(whole) : real;
        a.squares += x * x;
      }
      ++a.count;
      return;
    case kCount:
      ++a.count;
      return;
    default: {
      bool max = role == kMax;
      if (is_long) {
        // The set flags mark whether a candidate exists, so the first value is taken whatever its
        // size and a largest value of -5 is not beaten by an initial 0.
        if (!a.long_set || (max ? whole > a.long_candidate : whole < a.long_candidate))
          a.long_candidate = whole;
        a.long_set = true;
        // seen is 0 for no number, 1 for whole numbers alone and 2 once a real has come. The test
        // keeps a later whole number from turning 2 back into 1.
        if (a.seen == 0) a.seen = 1;
      } else {
        if (!a.real_set || (max ? real > a.real_candidate : real < a.real_candidate))
          a.real_candidate = real;
        a.real_set = true;
        a.seen = 2;
      }
      return;
    }
  }
}

// Takes a value from the stack, where AccumulateCell takes one from the sheet. ERR and NA are
// sorted out before the numbers; a text is ignored by the maximum and minimum, and types that
// match no test leave the accumulator as it was.
void Evaluator::AccumulateValue(Accumulator& a, uint16_t role, const ValueLevel& v) {
  if (v.type == ValueType::kERR) return AccumulateSpecial(a, kSpecialErr);
  if (v.type == ValueType::kNA) return AccumulateSpecial(a, kSpecialNA);
  if (IsWhole(v)) return AccumulateNumber(a, role, true, WholeOf(v), 0);
  if (IsReal(v)) return AccumulateNumber(a, role, false, 0, RealOf(v));
  if (v.IsText() && role != kMax && role != kMin) {
    // A text counts and adds nothing.
    if (role == kVar)
      ++a.count;
    else
      AccumulateNumber(a, role, true, 0, 0);
  }
}

void Evaluator::AccumulateCell(Accumulator& a, uint16_t role, int column, int row) {
  // Once a special state is held, later cells are not looked at. Across cells the first one met
  // therefore decides, so an NA stays NA even if an ERR follows.
  if (a.special) return;
  CellRecordView r;
  StorePosition p;
  if (!cells_.Find(column, row, r, p)) return;
  ValueState s = r.State();
  // Missing and blank cells leave the count alone, unlike text cells, which are counted below.
  if (s == ValueState::Blank) return;
  if (s == ValueState::Err) return AccumulateSpecial(a, kSpecialErr);
  if (s == ValueState::NA) return AccumulateSpecial(a, kSpecialNA);
  if (r.Kind() == CellKind::Number) return AccumulateNumber(a, role, false, 0, r.Number());
  if (r.Kind() == CellKind::LongInteger) return AccumulateNumber(a, role, true, r.LongValue(), 0);
  if (role == kMax || role == kMin) return;
  if (role == kVar)
    ++a.count;
  else
    AccumulateNumber(a, role, true, 0, 0);
}

// Walks the range column by column and stops at the first ERR or NA, so an NA in the first column
// wins over an ERR in the second.
void Evaluator::AccumulateRange(Accumulator& a, uint16_t role, const int16_t range[4]) {
  if (a.special) return;
  if (!RangeValid(range)) return AccumulateSpecial(a, kSpecialErr);
  int r1 = range[1], r2 = range[3];
  for (int col = range[0]; col <= range[2]; ++col) {
    bool stop = false;
    // A run that starts above the range but reaches into it counts for its rows inside.
    CellRecordView first;
    StorePosition fp;
    if (cells_.Find(col, r1, first, fp) && first.IsRun() && first.row < r1) {
      int last = first.row + first.RunCount() - 1;
      // The run is cut to the rows of the range. A run of 5 from row 3 covers 3 to 7; for rows 5
      // to 6 it counts twice.
      int to = last > r2 ? r2 : last;
      if (role != kMax && role != kMin)
        for (int i = r1; i <= to; ++i)
          role == kVar ? void(++a.count) : AccumulateNumber(a, role, true, 0, 0);
    }
    cells_.ForEachInColumn(col, r1, r2, [&](const CellRecordView& r, StorePosition) {
      int row = r.row;
      if (r.IsRun()) {
        int last = row + r.RunCount() - 1;
        // The same cut for a run met during the walk: 5 rows from row 8 with the range ending at
        // row 10 give rows 8 to 10, three counts.
        int from = row < r1 ? r1 : row, to = last > r2 ? r2 : last;
        if (to >= from && role != kMax && role != kMin)
          for (int i = from; i <= to; ++i)
            role == kVar ? void(++a.count) : AccumulateNumber(a, role, true, 0, 0);
        return true;
      }
      if (row < r1) return true;
      ValueState s = r.State();
      if (s == ValueState::Blank) return true;
      if (s == ValueState::Err || s == ValueState::NA) {
        AccumulateSpecial(a, s == ValueState::Err ? kSpecialErr : kSpecialNA);
        // Returning from the callback cannot leave the loop over the columns, so stop carries the
        // decision out to it.
        stop = true;
        return false;
      }
      if (r.Kind() == CellKind::Number)
        AccumulateNumber(a, role, false, 0, r.Number());
      else if (r.Kind() == CellKind::LongInteger)
        AccumulateNumber(a, role, true, r.LongValue(), 0);
      else if (role != kMax && role != kMin)
        role == kVar ? void(++a.count) : AccumulateNumber(a, role, true, 0, 0);
      return true;
    });
    if (stop) return;
  }
}

// Drops the stack to level and writes the outcome there. The accumulator is read but not changed,
// and a special state replaces whatever was summed.
void Evaluator::FinishAggregate(int level, uint16_t f, const Accumulator& a) {
  DropTo(level);
  ValueLevel& l = stack_.Level(level);
  if (a.special) {
    a.special == kSpecialErr ? SetErr(l) : SetNA(l);
    return;
  }
  double total = a.real_sum + static_cast<double>(a.long_sum);
  switch (f) {
    case fn::SUM:
      // The sum is a Long when whole numbers alone contributed: 2 and 3 give Long 5, while 2 and
      // 0.5 go through FinishReal as 2.5. A whole-number part of 0 also takes the real path, which
      // covers an empty range. The sign test sends a real sum of minus zero to the real path as
      // well.
      if (a.long_sum == 0)
        FinishReal(level, Finite(a.real_sum));
      else if (a.real_sum == 0 && !std::signbit(a.real_sum))
        SetLong(l, static_cast<int32_t>(a.long_sum));
      else
        FinishReal(level, Finite(total));
      return;
    case fn::AVG:
      // Nothing counted gives ERR instead of a division by zero. Text cells are in the count, so a
      // cell with 4 and a text cell average 2.
      if (a.count == 0)
        SetErr(l);
      else
        FinishReal(level, Finite(total / a.count));
      return;
    case fn::COUNT:
      SetLong(l, a.count);
      return;
    case fn::MIN:
    case fn::MAX: {
      if (a.seen == 0) {
        SetErr(l);
      } else if (a.seen == 1) {
        SetLong(l, static_cast<int32_t>(a.long_candidate));
      } else {
        double v = a.real_candidate;
        // Both kinds were seen, so the two candidates are compared as doubles: for @MAX, Long 7
        // against 6.5 gives 7, finished as a real.
        if (a.long_set) {
          double lc = static_cast<double>(a.long_candidate);
          v = f == fn::MAX ? (lc > v ? lc : v) : (lc < v ? lc : v);
        }
        FinishReal(level, v);
      }
      return;
    }
    default: {  // @VAR, @STD
      if (a.count == 0) {
        SetErr(l);
        return;
      }
      double n = a.count;
      // Population variance from the running sums: for 2 and 4, n = 2, squares = 20 and total = 6,
      // so (2 * 20 - 36) / 4 = 1.
      double var = (n * a.squares - total * total) / (n * n);
      // Rounding can leave a tiny negative number for nearly equal values, and the square root of
      // that would be NaN.
      if (var < 0) var = 0;
      FinishReal(level, Finite(f == fn::STD ? std::sqrt(var) : var));
      return;
    }
  }
}

// ---- lookups and references ---------------------------------------------------------------

Evaluator::Fault Evaluator::CallLookup(uint16_t f) {
  // Range arguments are read from range_ and take no stack level, so they are taken off the count.
  // For a lookup with x, a range and an offset, n is 2; with the top at level 9, first is 8.
  const FunctionInfo& info = FunctionInfoOf(f);
  int n = info.arg_count;
  for (int i = 0; i < info.arg_count; ++i)
    if (info.range_mask & (1 << i)) --n;
  int first = stack_.Top() - n + 1;
  bool pushed = n == 0;
  // With range arguments alone, as in @COLS, there is no level to hold the result. A placeholder
  // is pushed so that the code below can write to arg(0) in every case.
  if (pushed) {
    SetInteger(stack_.Push(), 0);
    first = stack_.Top();
  }
  auto arg = [&](int i) -> ValueLevel& { return stack_.Level(first + i); };
  // Drops the levels above first before writing, so the arguments are replaced by one result. The
  // NA exits below follow the same order.
  auto err = [&] {
    DropTo(first);
    SetErr(stack_.Level(first));
    return Fault::None;
  };
  // The value of a cell, fetched like a cell operand, becomes the result.
  auto cell_result = [&](int column, int row, bool blank_is_zero) {
    DropTo(first);
    CellRecordView r;
    StorePosition p;
    bool found = cells_.Find(column, row, r, p);
    if (found && blank_is_zero && r.State() == ValueState::Blank) {
      SetInteger(stack_.Level(first), 0);
      return Fault::None;
    }
    // The result level itself is dropped as well, because the fetch brings its own level for the
    // value.
    DropTo(first - 1);
    if (!FetchRecord(found, r, p, Fetch::General)) return Fault::Abandon;
    return Fault::None;
  };
  const int16_t* rg = range_;
  switch (f) {
    case fn::COLS:
    case fn::ROWS:
      if (!RangeValid(rg)) return err();
      // The difference is taken without its sign, so corners in either order give the same count:
      // columns 3 and 5 make 3.
      SetInteger(arg(0), f == fn::COLS ? std::abs(rg[2] - rg[0]) + 1 : std::abs(rg[3] - rg[1]) + 1);
      return Fault::None;
    case fn::S:
    case fn::N: {
      if (!RangeValid(rg)) return err();
      CellRecordView r;
      StorePosition p;
      ValueLevel& out = arg(0);
      // These two read the first corner of the range alone. A missing cell is 0 for @N and an
      // empty text for @S, the same as a blank one.
      if (!cells_.Find(rg[0], rg[1], r, p)) {
        if (f == fn::N) {
          SetInteger(out, 0);
          return Fault::None;
        }
        return SetText(first, {}) ? Fault::None : Fault::Abandon;
      }
      ValueState s = r.State();
      if (s == ValueState::Err) return err();
      if (s == ValueState::NA) {
        SetNA(out);
        return Fault::None;
      }
      bool number = r.Kind() == CellKind::Number || r.Kind() == CellKind::LongInteger;
      if (f == fn::S) {
        if (s == ValueState::Blank || number || r.IsRun())
          return SetText(first, {}) ? Fault::None : Fault::Abandon;
        scratch_.clear();
        cells_.ReadText(r, p, scratch_);
        return SetText(first, scratch_) ? Fault::None : Fault::Abandon;
      }
      if (s == ValueState::Blank || !number)
        SetInteger(out, 0);
      else if (r.Kind() == CellKind::LongInteger)
        SetLong(out, r.LongValue());
      else {
        SetReal(out, r.Number());
        if (integer_mode_) ToLong(out);
      }
      return Fault::None;
    }
    case fn::AT: {
      if (!arg(0).IsText()) return err();
      int column, row;
      if (!ParseCellAddress(stack_.Text(first), cells_.LastColumn(), cells_.LastRow(), column, row))
        return err();
      return cell_result(column, row, false);
    }
    case fn::INDEX: {
      ToInteger(arg(0));
      ToInteger(arg(1));
      if (arg(0).type != ValueType::kInteger || arg(1).type != ValueType::kInteger) return err();
      int dc = arg(0).word, dr = arg(1).word;
      // Offsets count from 0, column first. In columns 2 to 4 and rows 2 to 5, offsets 1 and 2
      // reach column 3, row 4; a column offset of 3 would reach column 5 and gives ERR. An offset
      // that did not become an Integer has already given ERR above.
      if (dc < 0 || dr < 0 || !RangeValid(rg) || rg[0] + dc > rg[2] || rg[1] + dr > rg[3])
        return err();
      return cell_result(rg[0] + dc, rg[1] + dr, false);
    }
    case fn::CELL:
    case fn::CELLPOINTER: {
      ValueLevel& a = arg(0);
      if (a.type == ValueType::kERR || !a.IsText()) return err();
      static constexpr std::string_view kNames[9] = {
          "CONTENTS", "TYPE", "PROTECT", "WIDTH", "PREFIX", "ADDRESS", "ROW", "COL", "FILENAME"};
      scratch3_.clear();
      // The name is raised to upper case before comparing, so its case does not matter, but it has
      // to match in full.
      for (char ch : stack_.Text(first)) scratch3_.push_back(UpperChar(ch));
      int which = -1;
      for (int i = 0; i < 9; ++i)
        if (scratch3_ == kNames[i]) which = i;
      if (which < 0) return err();
      int column, row;
      if (f == fn::CELL) {
        if (!RangeValid(rg)) return err();
        column = rg[0];
        row = rg[1];
      } else {
        cells_.CellPointer(column, row);
      }
      CellRecordView r;
      StorePosition p;
      bool found = cells_.Find(column, row, r, p);
      // The state means something only if the cell was found, so the cases below test found before
      // they use s.
      ValueState s = r.State();
      bool is_text = found && r.IsText();
      bool formula = found && (r.flags & cellflag::Formula) && !(r.flags & cellflag::Override);
      switch (which) {
        case 0:
          return cell_result(column, row, false);
        case 1: {
          // A missing or blank cell is "b". A formula is "v" even when its value is a text, since
          // "l" is left for plain text that was entered as such.
          const char* t = (!found || s == ValueState::Blank)                ? "b"
                          : (!is_text || formula || s != ValueState::Plain) ? "v"
                                                                            : "l";
          return SetText(first, t) ? Fault::None : Fault::Abandon;
        }
        case 2:
          // A missing cell counts as protected and gives 1.
          SetInteger(arg(0),
                     !found || r.Kind() == CellKind::InlineText || (r.flags & cellflag::Protected));
          return Fault::None;
        case 3:
          SetInteger(arg(0), cells_.ColumnHidden(column) ? 0 : cells_.ColumnWidth(column));
          return Fault::None;
        case 4: {
          // Only an entered label has a prefix; the text value of a formula, a run and a special
          // state all give an empty text.
          bool labelled =
              found && s == ValueState::Plain && !r.IsRun() &&
              (r.Kind() == CellKind::InlineText || (r.Kind() == CellKind::Text && !formula));
          if (!labelled) return SetText(first, {}) ? Fault::None : Fault::Abandon;
          char ch = cells::PrefixChar(r.PrefixCode());
          return SetText(first, std::string_view(&ch, 1)) ? Fault::None : Fault::Abandon;
        }
        case 5: {
          scratch3_ = "$";
          int c = column;
          // Columns count from 1. Column 28 gives 27 / 26 = 1, "A", then 27 % 26 = 1, "B", so AB;
          // column 26 skips this line and is Z. Subtracting 1 first keeps 52 at AZ. Two letters
          // reach column 702.
          if (c > 26) scratch3_.push_back(static_cast<char>('A' + (c - 1) / 26 - 1));
          scratch3_.push_back(static_cast<char>('A' + (c - 1) % 26));
          scratch3_ += "$" + std::to_string(row);
          return SetText(first, scratch3_) ? Fault::None : Fault::Abandon;
        }
        case 6:
          SetInteger(arg(0), row);
          return Fault::None;
        case 7:
          SetInteger(arg(0), column);
          return Fault::None;
        default: {
          scratch3_.assign(cells_.FileName());
          return SetText(first, scratch3_) ? Fault::None : Fault::Abandon;
        }
      }
    }
    default:
      break;
  }

  // @VLOOKUP and @HLOOKUP: x, then the offset.
  ValueLevel& x = arg(0);
  ValueLevel& off = arg(1);
  ToInteger(off);
  // ERR is tested on both arguments before NA, so ERR wins whichever argument holds it.
  if (x.type == ValueType::kERR || off.type == ValueType::kERR) return err();
  if (x.type == ValueType::kNA || off.type == ValueType::kNA) {
    DropTo(first);
    SetNA(arg(0));
    return Fault::None;
  }
  if (off.type != ValueType::kInteger) return err();
  int offset = off.word;
  bool vertical = f == fn::VLOOKUP;
  // Offset 0 is the key column or row itself, and the largest offset is the width or height less
  // 1: columns 1 to 3 allow 0 to 2.
  if (offset < 0 || !RangeValid(rg) || offset > (vertical ? rg[2] - rg[0] : rg[3] - rg[1]))
    return err();
  // The index of the last key, not the number of keys; the loops below include it.
  int steps = vertical ? rg[3] - rg[1] : rg[2] - rg[0];
  // Hides the direction of the search: keys run down the first column for @VLOOKUP and along the
  // first row for @HLOOKUP.
  auto key_at = [&](int i, int& c, int& r) {
    c = vertical ? rg[0] : rg[0] + i;
    r = vertical ? rg[1] + i : rg[1];
  };
  auto result_at = [&](int i) {
    int c, r;
    key_at(i, c, r);
    return cell_result(vertical ? c + offset : c, vertical ? r : r + offset, true);
  };
  if (x.IsText()) {
    // The key is copied out of the stack into a buffer of its own, because scratch_ is refilled
    // with the text of each cell compared.
    scratch3_.assign(stack_.Text(first));
    for (int i = 0; i <= steps; ++i) {
      int c, r;
      key_at(i, c, r);
      CellRecordView rec;
      StorePosition p;
      if (!cells_.Find(c, r, rec, p)) continue;
      // A special state stops the search where it is met, so one that lies after the match has no
      // effect.
      if (rec.State() == ValueState::NA) {
        DropTo(first);
        SetNA(arg(0));
        return Fault::None;
      }
      if (rec.State() == ValueState::Err) return err();
      if (!rec.IsText() || rec.IsRun() || rec.State() != ValueState::Plain) continue;
      scratch_.clear();
      cells_.ReadText(rec, p, scratch_);
      if (scratch_ == scratch3_) {
        // With offset 0 a text search returns the position of the match, not the text: the third
        // key gives 2.
        if (offset == 0) {
          DropTo(first);
          SetInteger(arg(0), i);
          return Fault::None;
        }
        return result_at(i);
      }
    }
    return err();
  }
  // The numeric search takes the last key that is not greater than x and stops at the first
  // greater one, so it counts on ascending keys. Keys 10, 20, 30 with x = 25 choose index 1.
  double key = NumberOf(x);
  int chosen = -1;
  for (int i = 0; i <= steps; ++i) {
    int c, r;
    key_at(i, c, r);
    CellRecordView rec;
    StorePosition p;
    // A missing or blank cell and a run take part as 0, whereas other text cells are skipped.
    double v = 0;
    if (cells_.Find(c, r, rec, p)) {
      ValueState s = rec.State();
      if (s == ValueState::NA) {
        DropTo(first);
        SetNA(arg(0));
        return Fault::None;
      }
      if (s == ValueState::Err) return err();
      if (s == ValueState::Plain && !rec.IsRun()) {
        if (rec.IsText()) continue;
        v = rec.Kind() == CellKind::Number ? rec.Number() : static_cast<double>(rec.LongValue());
      }
    }
    if (v == key) {
      chosen = i;
      break;
    }
    if (v > key) break;
    chosen = i;
  }
  // The first key compared was already greater than x, or there was no key to compare.
  if (chosen < 0) return err();
  return result_at(chosen);
}

// ---- financial ----------------------------------------------------------------------------

Evaluator::Fault Evaluator::CallFinancial(uint16_t f) {
  const FunctionInfo& info = FunctionInfoOf(f);
  // @NPV and @IRR have one number on the stack, the rate or the guess; their flows come from
  // range_.
  int n = f == fn::NPV || f == fn::IRR ? 1 : info.arg_count;
  int first = stack_.Top() - n + 1;
  double x[4] = {0, 0, 0, 0};
  bool na = false;
  for (int i = 0; i < n; ++i) {
    const ValueLevel& l = stack_.Level(first + i);
    if (l.type == ValueType::kERR) {
      DropTo(first);
      SetErr(stack_.Level(first));
      return Fault::None;
    }
    // NA is noted and the loop goes on, so an ERR in a later argument still wins.
    if (l.type == ValueType::kNA) na = true;
    x[i] = NumberOf(l);
  }
  if (na) {
    DropTo(first);
    SetNA(stack_.Level(first));
    return Fault::None;
  }
  switch (f) {
    case fn::PMT:
      FinishReal(first, Pmt(x[0], x[1], x[2]));
      return Fault::None;
    case fn::PV:
      FinishReal(first, Pv(x[0], x[1], x[2]));
      return Fault::None;
    case fn::FV:
      FinishReal(first, Fv(x[0], x[1], x[2]));
      return Fault::None;
    case fn::RATE:
      FinishReal(first, Rate(x[0], x[1], x[2]));
      return Fault::None;
    case fn::TERM:
      FinishReal(first, Term(x[0], x[1], x[2]));
      return Fault::None;
    case fn::CTERM:
      FinishReal(first, Cterm(x[0], x[1], x[2]));
      return Fault::None;
    case fn::SLN:
      FinishReal(first, Sln(x[0], x[1], x[2]));
      return Fault::None;
    case fn::SYD:
      FinishReal(first, Syd(x[0], x[1], x[2], x[3]));
      return Fault::None;
    case fn::DDB:
      FinishReal(first, Ddb(x[0], x[1], x[2], x[3]));
      return Fault::None;
    default:
      break;
  }
  const int16_t* rg = range_;
  ValueLevel& out = stack_.Level(first);
  if (!RangeValid(rg)) {
    SetErr(out);
    return Fault::None;
  }
  // The first factor is widened so that the product is computed in 64 bits. Positions include
  // empty cells, since each one takes its turn as a flow.
  int64_t positions = int64_t{rg[2] - rg[0] + 1} * (rg[3] - rg[1] + 1);
  // A cell's value as a flow: 0 for missing, label and blank cells; the special state otherwise.
  auto flow_at = [&](int column, int row, double& v) -> uint8_t {
    CellRecordView r;
    StorePosition p;
    v = 0;
    if (!cells_.Find(column, row, r, p)) return kNoSpecial;
    ValueState s = r.State();
    if (s == ValueState::Err) return kSpecialErr;
    if (s == ValueState::NA) return kSpecialNA;
    if (s != ValueState::Plain || r.IsRun()) return kNoSpecial;
    if (r.Kind() == CellKind::Number)
      v = r.Number();
    else if (r.Kind() == CellKind::LongInteger)
      v = r.LongValue();
    return kNoSpecial;
  };
  if (f == fn::NPV) {
    if (positions > 32767 || NpvRefuses(x[0], static_cast<int32_t>(positions))) {
      SetErr(out);
      return Fault::None;
    }
    NpvSum sum(x[0]);
    uint8_t special = kNoSpecial;
    // Flows are taken row by row, left to right within a row. The order matters because a flow is
    // discounted by its position.
    for (int row = rg[1]; row <= rg[3]; ++row)
      for (int col = rg[0]; col <= rg[2]; ++col) {
        double v;
        uint8_t s = flow_at(col, row, v);
        // Here the walk goes on after a special state, so an ERR anywhere in the range outranks an
        // NA. @IRR instead returns at the first one it meets.
        if (s == kSpecialErr)
          special = kSpecialErr;
        else if (s == kSpecialNA && special != kSpecialErr)
          special = kSpecialNA;
        // A zero flow, which includes a gap, is still handed to the sum, so that the flows after
        // it keep their positions.
        if (v == 0)
          sum.AddZero();
        else
          sum.Add(v);
      }
    if (special)
      special == kSpecialErr ? SetErr(out) : SetNA(out);
    else
      FinishReal(first, sum.Result());
    return Fault::None;
  }
  // @IRR
  double guess = x[0];
  double v0 = 0;
  bool first_cell = true;
  flows_.clear();
  // The flow list has the room left in the text area: a zero takes 1 byte, a long integer 5
  // and a number 9.
  int64_t room = cells::ValueStack::kTextAreaSize - stack_.FreeStart();
  for (int row = rg[1]; row <= rg[3]; ++row)
    for (int col = rg[0]; col <= rg[2]; ++col) {
      double v;
      CellRecordView r;
      StorePosition p;
      bool is_long = cells_.Find(col, row, r, p) && r.Kind() == CellKind::LongInteger;
      uint8_t s = flow_at(col, row, v);
      if (s) {
        s == kSpecialErr ? SetErr(out) : SetNA(out);
        return Fault::None;
      }
      // The first cell is the opening flow and stays out of flows_ and of the room count. With 0
      // there the result is ERR.
      if (first_cell) {
        v0 = v;
        first_cell = false;
        if (v0 == 0) {
          SetErr(out);
          return Fault::None;
        }
        continue;
      }
      room -= v == 0 ? 1 : is_long ? 5 : 9;
      if (room < 0) {
        SetErr(out);
        return Fault::None;
      }
      flows_.push_back(v);
    }
  // A range of one cell has an opening flow and nothing to set against it.
  if (flows_.empty()) {
    SetErr(out);
    return Fault::None;
  }
  // The search is given a negative opening flow. Negating all flows does not move the rate at
  // which they balance: 100, -60, -60 has the same rate as -100, 60, 60.
  if (v0 > 0) {
    v0 = -v0;
    for (double& v : flows_) v = -v;
  }
  IrrResult r = IrrSearch(guess, v0, flows_);
  if (r.kind == IrrResult::MinusOne)
    SetInteger(out, -1);
  else if (r.kind == IrrResult::Rate)
    FinishReal(first, r.rate);
  else
    SetErr(out);
  return Fault::None;
}

// ---- data-base functions ------------------------------------------------------------------

bool Evaluator::CriterionFormula(int column, int row, int first_record_row) {
  // The formula's code, from its formula record, with its references to the first record row
  // made relative to the record being tested.
  CellRecordView fr;
  StorePosition fp;
  // The formula record lies 536 columns to the right of its cell on the same row: a criterion in
  // column 5 is looked up in column 541.
  if (!cells_.Find(column + 536, row, fr, fp)) return false;
  uint16_t length = static_cast<uint16_t>(fr.payload[0] | (fr.payload[1] << 8));
  uint16_t offset = static_cast<uint16_t>(fr.payload[4] | (fr.payload[5] << 8));
  uint16_t page_no = static_cast<uint16_t>(fr.payload[6] | (fr.payload[7] << 8));
  auto page = code_.Page(page_no);
  // Added as size_t, offset and length cannot wrap around a 16-bit word. Seven bytes are the least
  // a prologue takes: opcode 2, own cell 3, skip word 2.
  if (page.empty() || size_t{offset} + length > page.size() || length < 7) return false;
  const uint8_t* code = page.data() + offset;
  uint16_t skip = static_cast<uint16_t>(code[5] | (code[6] << 8));
  // The low 14 bits of the skip word are the number of code bytes after it, and the top two are
  // flags. 0x800C means 12 bytes, so end is 19.
  size_t pc = 7, end = 7 + (skip & 0x3FFF);
  if (end > length) return false;
  // Reads either operand form as a column counted from 0 and a row counted from 1. AddressOf gives
  // columns from 1, hence the subtraction; it fails if the position has no address.
  auto address = [&](const uint8_t* p, bool position, uint8_t& col, int16_t& r) {
    if (!position) {
      col = p[0];
      r = static_cast<int16_t>(p[1] | (p[2] << 8));
      return true;
    }
    int c, rr;
    if (!cells_.AddressOf(UnpackPosition(p[0], static_cast<uint16_t>(p[1] | (p[2] << 8))), c, rr))
      return false;
    col = static_cast<uint8_t>(c - 1);
    r = static_cast<int16_t>(rr);
    return true;
  };
  auto emit_cell = [&](uint16_t opcode, uint8_t col, int16_t r) {
    PutWord(criteria_code_, opcode);
    criteria_code_.push_back(col);
    PutWord(criteria_code_, static_cast<uint16_t>(r));
  };
  // Either flag means that the prologue carries a first cell operand: an address if 0x8000 is set,
  // a store position otherwise. Here it becomes an instruction of its own, since the prologue is
  // not copied.
  if (skip & 0xC000) {
    if (pc + 3 > end) return false;
    uint8_t col;
    int16_t r;
    if (!address(code + pc, !(skip & 0x8000), col, r)) return false;
    emit_cell(r == first_record_row ? op::RelativeCell : op::Cell, col, r);
    pc += 3;
  }
  while (pc + 2 <= end) {
    uint16_t o = static_cast<uint16_t>(code[pc] | (code[pc + 1] << 8));
    size_t n = OperandSize(o, code + pc + 2, end - pc - 2);
    if (n == SIZE_MAX) return false;
    uint16_t u = UnboundForm(o);
    bool position = KindOf(o) == OperandKind::CellPosition;
    // Store positions are turned back into addresses, because a row can be made relative only if
    // it is known as a row.
    uint16_t plain = position && u ? u : o;
    if (KindOf(plain) == OperandKind::CellAddress && plain != op::StoreAt && plain != op::CellErr) {
      uint8_t col;
      int16_t r;
      if (!address(code + pc + 2, position, col, r)) return false;
      uint16_t rel = plain;
      // A reference to the first record row stands for the same field in the record being tested;
      // other rows stay fixed. The fused forms move by a constant: 283 + 150 = 433 and 307 + 122 =
      // 429.
      if (r == first_record_row) {
        if (plain == op::Cell || plain == op::NumericCell || plain == op::LogicalCell)
          rel = op::RelativeCell;
        else if (plain >= 283 && plain <= 299)
          rel = static_cast<uint16_t>(plain + 150);
        else if (plain == 307 || plain == 309 || plain == 310)
          rel = static_cast<uint16_t>(plain + 122);
      }
      // Five bytes replace five, since both operand forms take three. The jump distances copied
      // below therefore still fit the code.
      emit_cell(rel, col, r);
    } else {
      criteria_code_.insert(criteria_code_.end(), code + pc, code + pc + 2 + n);
    }
    pc += 2 + n;
  }
  return true;
}

// Builds one expression for the whole criteria range: tests within a row are joined by NextTest
// and must all hold, rows are joined by NextRow and one is enough. Reads input_range_ and
// criteria_range_ and leaves the result in criteria_code_. On false that buffer may hold
// half-written code.
bool Evaluator::CompileCriteria() {
  criteria_code_.clear();
  const int16_t* in = input_range_;
  const int16_t* cr = criteria_range_;
  // The first row of the input range holds the field names, so the records start one row below.
  int first_record_row = in[1] + 1;
  // The criterion cells, found by walking the records of each criteria column and put in
  // row-major order: a criteria range may span the whole worksheet, and looking up each of its
  // addresses would cost its area instead of its cells. The walk only gathers addresses, since a
  // lookup in the middle of it would move the store's cursor.
  std::vector<std::pair<int, int>> criteria;  // (row, column)
  for (int col = cr[0]; col <= cr[2]; ++col)
    cells_.ForEachInColumn(col, cr[1] + 1, cr[3], [&](const CellRecordView& r, StorePosition) {
      if (r.row > cr[1] && !r.IsRun() && r.State() != ValueState::Blank)
        criteria.emplace_back(r.row, col);
      return true;
    });
  // Pairs are ordered by row and then by column, so the tests of one criteria row lie side by side
  // for the loop below.
  std::sort(criteria.begin(), criteria.end());
  if (!SpendRangeWork(criteria.size())) return false;
  // The input range's field names, read once instead of once for each criterion cell.
  std::vector<std::pair<int, std::string>> names;  // (input column, name)
  if (!criteria.empty()) {
    for (int ic = in[0]; ic <= in[2]; ++ic) {
      CellRecordView n;
      StorePosition np;
      if (!cells_.Find(ic, in[1], n, np) || !n.IsText()) continue;
      names.emplace_back(ic, std::string());
      cells_.ReadText(n, np, names.back().second);
    }
  }
  std::map<int, int> field_of;  // criteria column -> its input column, or -1
  auto field_for = [&](int col) {
    auto known = field_of.find(col);
    if (known != field_of.end()) return known->second;
    // The field: the input column whose name equals the name above the criterion.
    CellRecordView h;
    StorePosition hp;
    std::string header;
    if (cells_.Find(col, cr[1], h, hp) && h.IsText()) cells_.ReadText(h, hp, header);
    int field = -1;
    // The first matching column wins when field names are repeated. The result is remembered, -1
    // included, so a header is read once however many criteria stand below it.
    for (const auto& [ic, name] : names)
      if (CompareTexts(name, header) == 0) {
        field = ic;
        break;
      }
    field_of.emplace(col, field);
    return field;
  };
  std::vector<size_t> row_ends;  // 473 distances to fill at the end of the row
  size_t last_or = SIZE_MAX;
  std::vector<size_t> or_jumps;
  bool any_row = false;
  // The inner loop moves i past the criteria of one row, so this loop takes one row at a time.
  for (size_t i = 0; i < criteria.size();) {
    int row = criteria[i].first;
    int tests = 0;
    row_ends.clear();
    for (; i < criteria.size() && criteria[i].first == row; ++i) {
      int col = criteria[i].second;
      CellRecordView r;
      StorePosition p;
      if (!cells_.Find(col, row, r, p) || r.State() == ValueState::Blank || r.IsRun()) continue;
      int field = field_for(col);
      // A joining step goes before each test but the first. Its distance is written as 0 and its
      // place remembered, because the end of the row is not yet known.
      if (tests > 0) {
        PutWord(criteria_code_, op::NextTest);
        row_ends.push_back(criteria_code_.size());
        PutWord(criteria_code_, 0);
      }
      // A formula criterion does not use field: it names its cells itself, so the header above it
      // does not have to match a field.
      if ((r.flags & cellflag::Formula) && !(r.flags & cellflag::Override)) {
        if (!CriterionFormula(col, row, first_record_row)) return false;
      } else if (field < 0) {
        // Without a matching field the test is the constant 0, which is false and makes its
        // criteria row fail.
        PutWord(criteria_code_, op::Int);
        PutWord(criteria_code_, 0);
      } else if (r.IsText() && r.State() == ValueState::Plain) {
        std::string t;
        cells_.ReadText(r, p, t);
        for (char& ch : t) ch = UpperChar(ch);
        PutWord(criteria_code_, op::RelativeCell);
        // Code addresses count columns from 0. The row is that of the first record; row_offset_
        // moves it to the tested record when the code runs.
        criteria_code_.push_back(static_cast<uint8_t>(field - 1));
        PutWord(criteria_code_, static_cast<uint16_t>(first_record_row));
        PutWord(criteria_code_, op::Str);
        PutWord(criteria_code_, static_cast<uint16_t>(t.size()));
        criteria_code_.insert(criteria_code_.end(), t.begin(), t.end());
        PutWord(criteria_code_, op::PatternTest);
      } else {
        PutWord(criteria_code_, op::RelativeCell);
        criteria_code_.push_back(static_cast<uint8_t>(field - 1));
        PutWord(criteria_code_, static_cast<uint16_t>(first_record_row));
        PutWord(criteria_code_, op::Real);
        double v = r.State() != ValueState::Plain ? 0
                   : r.Kind() == CellKind::Number ? r.Number()
                                                  : static_cast<double>(r.LongValue());
        uint64_t bits = std::bit_cast<uint64_t>(v);
        // The double is written low byte first, like the words.
        for (int b = 0; b < 8; ++b) criteria_code_.push_back(static_cast<uint8_t>(bits >> (8 * b)));
        PutWord(criteria_code_, op::Eq);
      }
      ++tests;
    }
    if (tests == 0) continue;
    // The row ends here: its 473 jumps land on the 474 that follows (or on the end).
    for (size_t at : row_ends)
      PutWordAt(criteria_code_, at, static_cast<uint16_t>(criteria_code_.size() - at - 2));
    PutWord(criteria_code_, op::NextRow);
    or_jumps.push_back(criteria_code_.size());
    PutWord(criteria_code_, 0);
    last_or = criteria_code_.size();
    any_row = true;
  }
  if (!any_row) {
    // No criteria at all select every record, so the expression is the constant 1.
    PutWord(criteria_code_, op::Int);
    PutWord(criteria_code_, 1);
  } else {
    // The last row's 474 is not needed: its value is the outcome.
    criteria_code_.resize(last_or - 4);
    or_jumps.pop_back();
    for (size_t at : or_jumps)
      PutWordAt(criteria_code_, at, static_cast<uint16_t>(criteria_code_.size() - at - 2));
  }
  PutWord(criteria_code_, op::Leave);
  return true;
}

// Lends the two range members to CompileCriteria and puts them back on success and failure alike.
// code is assigned on success only, but criteria_code_ is overwritten in both cases.
bool Evaluator::CompileRecordCriteria(const int16_t input[4], const int16_t criteria[4],
                                      std::vector<uint8_t>& code) {
  int16_t saved_input[4], saved_criteria[4];
  std::memcpy(saved_input, input_range_, sizeof saved_input);
  std::memcpy(saved_criteria, criteria_range_, sizeof saved_criteria);
  std::memcpy(input_range_, input, sizeof input_range_);
  std::memcpy(criteria_range_, criteria, sizeof criteria_range_);
  // A query outside any formula: its compiling gets the work of a formula of its own.
  if (!running_ && !in_expression_) range_work_ = 0;
  const bool ok = RangeValid(input_range_) && RangeValid(criteria_range_) && CompileCriteria();
  if (ok) code = criteria_code_;
  std::memcpy(input_range_, saved_input, sizeof input_range_);
  std::memcpy(criteria_range_, saved_criteria, sizeof criteria_range_);
  return ok;
}

// offset is the distance from the first record row, so 0 tests the first record. The value left by
// the evaluation is popped again and row_offset_ is restored. An outcome that is not a nonzero
// Integer, such as ERR, does not select the record.
bool Evaluator::RecordMatches(std::span<const uint8_t> code, int offset) {
  const int saved_offset = row_offset_;
  row_offset_ = offset;
  EvaluateExpression(code);
  row_offset_ = saved_offset;
  ValueLevel& t = stack_.TopLevel();
  ToTruth(t);
  const bool selected = t.type == ValueType::kInteger && t.word != 0;
  stack_.Pop();
  return selected;
}

// The one stack argument is the field's offset and becomes the result level; the two ranges are
// members set beforehand.
Evaluator::Fault Evaluator::CallDatabase(uint16_t f) {
  int first = stack_.Top();
  ValueLevel& off = stack_.Level(first);
  ToInteger(off);
  auto err = [&] {
    DropTo(first);
    SetErr(stack_.Level(first));
    return Fault::None;
  };
  if (off.type == ValueType::kNA) {
    SetNA(off);
    return Fault::None;
  }
  if (off.type != ValueType::kInteger || off.word < 0) return err();
  int offset = off.word;
  // Local copies hold the bounds for the loop, whatever evaluating the criteria does to the
  // members. The compiled code is copied for the same reason.
  int16_t in[4], cr[4];
  std::memcpy(in, input_range_, sizeof in);
  std::memcpy(cr, criteria_range_, sizeof cr);
  if (!RangeValid(in) || !RangeValid(cr) || offset > in[2] - in[0]) return err();
  if (!RangeWorkLeft()) return Fault::Abandon;
  // Compiling fails for two reasons: a criterion that cannot be compiled gives ERR, but spent
  // range work abandons the calculation.
  if (!CompileCriteria()) return RangeWorkLeft() ? err() : Fault::Abandon;
  std::vector<uint8_t> code = criteria_code_;
  // Both tables follow the opcode order from @DSUM to @DSTD. @DAVG is index 1: it gathers with
  // kSum and finishes as fn::AVG.
  static constexpr uint16_t kRoles[7] = {kSum, kSum, kCount, kMin, kMax, kVar, kVar};
  uint16_t role = kRoles[f - fn::DSUM];
  Accumulator a;
  a.active = true;
  int saved_offset = row_offset_;
  // Only a record of the selected field can add to the result, so the records of that column are
  // the rows tested: the cost follows the records, not the height of the input range. Each step
  // looks its row up afresh, since the criteria may walk ranges themselves.
  int column = in[0] + offset;
  for (int row = in[1] + 1; row <= in[3]; ++row) {
    CellRecordView r;
    StorePosition p;
    if (!cells_.Find(column, row, r, p)) {
      // The row is empty, so the walk jumps to the next record at or below it. The first one
      // offered may start above the row and is passed over; if none is left, the loop ends.
      bool ok = cells_.FirstInColumn(column, row, in[3], r, p);
      while (ok && r.row < row) ok = cells_.NextInColumn(column, in[3], r, p);
      if (!ok) break;
      row = r.row;
    }
    if (!SpendRangeWork(1)) {
      // The offset has to be put back on this way out too, or later relative references would
      // still point at this record.
      row_offset_ = saved_offset;
      return Fault::Abandon;
    }
    // With field names in row 1, records start at row 2, and row 5 gives an offset of 3.
    row_offset_ = row - (in[1] + 1);
    EvaluateExpression(code);
    ValueLevel& t = stack_.TopLevel();
    ToTruth(t);
    bool selected = t.type == ValueType::kInteger && t.word != 0;
    stack_.Pop();
    if (selected) AccumulateCell(a, role, column, row);
  }
  row_offset_ = saved_offset;
  static constexpr uint16_t kResults[7] = {fn::SUM, fn::AVG, fn::COUNT, fn::MIN,
                                           fn::MAX, fn::VAR, fn::STD};
  // The result replaces the offset argument at its level. With no record selected the accumulator
  // is empty: @DCOUNT gives 0 and @DAVG gives ERR.
  FinishAggregate(first, kResults[f - fn::DSUM], a);
  return Fault::None;
}

}  // namespace sheetrun::formula
