#include "formula/Recalculation.h"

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
  // The run ends once this formula's result is stored.
  evaluator_.SetSingleFormula(true);
  RunUnderTrap(CodePosition{page, offset}, EvalMode::ComputeAll);
  evaluator_.SetSingleFormula(false);
  return true;
}

void Recalculation::NoteChangedCell(int column, int row) {
  if (column < 1 || column > 256) return;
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
        if (changed_cell_count_ <= ChangedCells::kCapacity) {
          mode = EvalMode::Check;
          changes.SortAddresses();
          for (int i = 0; i < changes.Count(); ++i) {
            CellRecordView r;
            StorePosition p;
            bool found = cells_.Find(changes.ColumnByteAt(i) + 1, changes.RowAt(i), r, p);
            changes.SetPosition(i, found ? PackPosition(p) : ChangedCells::kNoRecord);
          }
          changes.SortPositions();
        }
      } else {
        changes.Clear();
      }
      RunUnderTrap(code_.Start(), mode);
      last_computed_ += evaluator_.ComputedCount();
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
