#include "formula/Recalculation.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <stdexcept>
#include <string>

#include "cells/CellTypes.h"

namespace sheetrun::formula {

void Recalculation::Fail(std::string_view routine) {
  if (hooks_.internal_error) hooks_.internal_error(routine);
  throw std::logic_error("Internal error: " + std::string(routine));
}

void Recalculation::TrapOn() {
  if (trap_depth_ >= kMaxTrapDepth) Fail("errortrapon()");
  ++trap_depth_;
}

void Recalculation::TrapOff() {
  if (trap_depth_ == 0) Fail("errortrapoff()");
  --trap_depth_;
}

void Recalculation::RunUnderTrap(CodePosition start, EvalMode mode) {
  TrapOn();
  evaluator_.RunCodeArea(start, mode);
  TrapOff();
}

void Recalculation::SetAlwaysComputeCell(int column, int row) {
  CellRecordView r;
  StorePosition p;
  if (row > 0 && cells_.Find(column + 536, row, r, p)) {
    uint16_t offset = static_cast<uint16_t>(r.payload[4] | (r.payload[5] << 8));
    uint16_t page = static_cast<uint16_t>(r.payload[6] | (r.payload[7] << 8));
    evaluator_.SetAlwaysComputeFrom(CodePosition{page, offset});
    return;
  }
  evaluator_.SetAlwaysComputeFrom(code_.End());
}

bool Recalculation::ComputeFormulaAt(int column, int row) {
  if (column < 1 || column > 256 || code_.Empty()) return false;
  CellRecordView r;
  StorePosition p;
  if (!cells_.Find(column + 536, row, r, p)) return false;
  const uint16_t offset = static_cast<uint16_t>(r.payload[4] | (r.payload[5] << 8));
  const uint16_t page = static_cast<uint16_t>(r.payload[6] | (r.payload[7] << 8));
  evaluator_.BindCode();
  // One formula computed out of the order: those that read it no longer come after it.
  in_order_ = false;
  // The run ends once this formula's result is stored.
  evaluator_.SetSingleFormula(true);
  RunUnderTrap(CodePosition{page, offset}, EvalMode::ComputeAll);
  evaluator_.SetSingleFormula(false);
  return true;
}

void Recalculation::NoteChangedCell(int column, int row) {
  if (column < 1 || column > 256) return;
  if (changed_cell_count_ == kLoaded && saved_as_computed_ && !circular_) {
    changed_cell_count_ = 0;
    evaluator_.Changes().Clear();
  }
  saved_as_computed_ = false;
  if (changed_cell_count_ + 1 > ChangedCells::kCapacity) {
    changed_cell_count_ = kChanged;
    return;
  }
  evaluator_.Changes().Append(column - 1, row);
  ++changed_cell_count_;
}

void Recalculation::Recalculate() {
  if (hooks_.show_wait && !redraw_held_) hooks_.show_wait(true);
  if (startup_finished_) recalculated_since_saved_ = true;
  last_computed_ = 0;
  last_passes_ = 0;
  int pass = 0;
  for (;;) {
    if (!code_.Empty()) {
      evaluator_.BindCode();
      ChangedCells& changes = evaluator_.Changes();
      EvalMode mode = EvalMode::Check;
      if (changed_cell_count_ != 0) {
        mode = EvalMode::ComputeAll;
        if (changed_cell_count_ <= ChangedCells::kCapacity) mode = EvalMode::Check;
      } else {
        changes.Clear();
      }
      const uint64_t stored_elsewhere = evaluator_.StoredElsewhere();
      if (mode == EvalMode::Check && DependentsReady()) {
        PassByDependents();
      } else {
        if (mode == EvalMode::Check) {
          changes.SortAddresses();
          for (int i = 0; i < changes.Count(); ++i) {
            CellRecordView r;
            StorePosition p;
            bool found = cells_.Find(changes.ColumnByteAt(i) + 1, changes.RowAt(i), r, p);
            changes.SetPosition(i, found ? PackPosition(p) : ChangedCells::kNoRecord);
          }
          changes.SortPositions();
        }
        RunUnderTrap(code_.Start(), mode);
        last_computed_ += evaluator_.ComputedCount();
        // Every formula computed in order: each now comes after what it reads.
        if (mode == EvalMode::ComputeAll) in_order_ = true;
      }
      // A result stored into another cell than its formula's leaves its readers behind it.
      if (evaluator_.StoredElsewhere() != stored_elsewhere) in_order_ = false;
      ++last_passes_;
      changed_cell_count_ = 0;
      changes.Clear();
    }
    if (!(circular_ && IterationsOn())) break;
    if (++pass >= iteration_count_) break;
  }
  if (hooks_.show_wait && !redraw_held_) hooks_.show_wait(false);
  calc_pending_ = false;
  recalc_request_ = 0;
  if (hooks_.redraw_windows && !redraw_held_) hooks_.redraw_windows();
}

void Recalculation::CodeChanged(bool build_now) {
  dependents_.Clear();
  in_order_ = false;
  if (build_now) DependentsReady();
}

bool Recalculation::DependentsReady() {
  if (!use_dependents_) return false;
  if (!dependents_.Built()) {
    dependents_.Build(
        code_, [this](uint16_t page, uint32_t at, bool implicit, uint8_t& column, int16_t& row) {
          return code_.Bound() && evaluator_.BoundAddressAt(page, at, implicit, column, row);
        });
  }
  return dependents_.Built();
}

void Recalculation::PassByDependents() {
  const std::vector<DependentsIndex::Formula>& formulas = dependents_.Formulas();
  const auto count = static_cast<uint32_t>(formulas.size());
  // Everything from the always-computed formula on is computed as one run at the end.
  const uint32_t tail = dependents_.FormulaAt(evaluator_.AlwaysComputeFrom());
  // The formulas to compute, one bit each: a formula only ever queues ones after it, so the
  // next to compute is the next bit set after the one computed, and the bits are all clear again
  // when the pass ends.
  const size_t words = (count + 63) / 64;
  if (waiting_.size() != words) waiting_.assign(words, 0);
  size_t first_word = words;
  const auto queue = [this, tail, &first_word](uint32_t f) {
    if (f >= tail) return;
    waiting_[f / 64] |= uint64_t{1} << (f % 64);
    first_word = std::min<size_t>(first_word, f / 64);
  };
  const auto next = [this, words](size_t& word, uint32_t& f) {
    for (; word < words; ++word) {
      if (waiting_[word] != 0) {
        const int bit = std::countr_zero(waiting_[word]);
        waiting_[word] &= waiting_[word] - 1;
        f = static_cast<uint32_t>(word * 64 + bit);
        return true;
      }
    }
    return false;
  };
  const int last_row = cells_.LastRow();
  const bool readers_later = !circular_ && in_order_ && dependents_.ReadersAllComeLater();
  const uint64_t stored_elsewhere = evaluator_.StoredElsewhere();
  ChangedCells& changes = evaluator_.Changes();
  int table = changes.Count();
  for (int i = 0; i < changes.Count(); ++i)
    dependents_.ForEachReader(changes.ColumnByteAt(i), changes.RowAt(i), last_row, queue);
  for (uint32_t f : dependents_.Volatile()) queue(f);
  evaluator_.SetSingleFormula(true);
  // Where the pass ends, every formula from here on is computed as one run.
  uint32_t rest = tail;
  size_t word = first_word;
  uint32_t f = 0;
  while (next(word, f)) {
    RunUnderTrap(formulas[f].start, EvalMode::ComputeAll);
    if (evaluator_.ComputedCount() == 0) continue;  // skipped: its cell is missing or overridden
    ++last_computed_;
    if (!readers_later && table++ >= ChangedCells::kCapacity) {
      // The check-mode pass's table of changed cells is full here, and it computes every
      // formula after this one; where formulas read ones after them that is not the same as
      // computing what depends on the changes.
      rest = f + 1;
      std::fill(waiting_.begin() + static_cast<std::ptrdiff_t>(word), waiting_.end(), 0);
      break;
    }
    // A result that came out as it was changes nothing for the formulas that read it: each was
    // computed after it last changed, so each would compute what it holds. Where a formula
    // reads one after it, the pass's order decides, and they are computed as the check-mode
    // pass computes them.
    if (readers_later && evaluator_.LastResultUnchanged() &&
        evaluator_.StoredElsewhere() == stored_elsewhere)
      continue;
    // As the pass only looks forward, a formula before this one keeps what it has.
    dependents_.ForEachReaderOfFormula(f, last_row, [&](uint32_t g) {
      if (g > f) queue(g);
    });
  }
  evaluator_.SetSingleFormula(false);
  if (rest < count) {
    RunUnderTrap(formulas[rest].start, EvalMode::ComputeAll);
    last_computed_ += evaluator_.ComputedCount();
  }
}

bool Recalculation::CalculateFormulaOf(int column, int row) {
  CellRecordView formula;
  StorePosition at;
  if (code_.Empty() || column < 1 || column > cells::kLastWorksheetKey ||
      !cells_.Find(column + cells::kFormulaColumnBase, row, formula, at))
    return false;
  const CodePosition start{static_cast<uint16_t>(formula.payload[6] | (formula.payload[7] << 8)),
                           static_cast<uint16_t>(formula.payload[4] | (formula.payload[5] << 8))};
  if (code_.Page(start.page).size() <= start.offset) return false;
  evaluator_.BindCode();
  in_order_ = false;
  evaluator_.SetSingleFormula(true);
  RunUnderTrap(start, EvalMode::ComputeAll);
  evaluator_.SetSingleFormula(false);
  return true;
}

void Recalculation::RecalcIfAutomatic() {
  if (RecalcMode()) {
    Recalculate();
    return;
  }
  calc_pending_ = true;
  if (hooks_.redraw_status) hooks_.redraw_status();
}

void Recalculation::RecalcIfAutomaticAfterCommand() {
  if (RecalcMode()) {
    Recalculate();
    return;
  }
  calc_pending_ = true;
  if (hooks_.redraw_status) hooks_.redraw_status();
  recalc_request_ = 0;
  if (hooks_.redraw_windows) hooks_.redraw_windows();
}

}  // namespace sheetrun::formula
