#include "formula/Recalculation.h"

#include <stdexcept>
#include <string>

namespace sheetrun::formula {

void Recalculation::Fail(std::string_view routine) {
  if (hooks_.internalError) hooks_.internalError(routine);
  throw std::logic_error("Internal error: " + std::string(routine));
}

void Recalculation::TrapOn() {
  if (trapDepth_ >= kMaxTrapDepth) Fail("errortrapon()");
  ++trapDepth_;
}

void Recalculation::TrapOff() {
  if (trapDepth_ == 0) Fail("errortrapoff()");
  --trapDepth_;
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

void Recalculation::NoteChangedCell(int column, int row) {
  if (column < 1 || column > 256) return;
  if (changedCellCount_ + 1 > ChangedCells::kCapacity) {
    changedCellCount_ = kChanged;
    return;
  }
  evaluator_.Changes().Append(column - 1, row);
  ++changedCellCount_;
}

void Recalculation::Recalculate() {
  if (hooks_.showWait) hooks_.showWait(true);
  if (startupFinished_) recalculatedSinceSaved_ = true;
  lastComputed_ = 0;
  lastPasses_ = 0;
  int pass = 0;
  for (;;) {
    if (!code_.Empty()) {
      evaluator_.BindCode();
      ChangedCells& changes = evaluator_.Changes();
      EvalMode mode = EvalMode::Check;
      if (changedCellCount_ != 0) {
        mode = EvalMode::ComputeAll;
        if (changedCellCount_ <= ChangedCells::kCapacity) {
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
      lastComputed_ += evaluator_.ComputedCount();
      ++lastPasses_;
      changedCellCount_ = 0;
      changes.Clear();
    }
    if (!(circular_ && IterationsOn())) break;
    if (++pass >= iterationCount_) break;
  }
  if (hooks_.showWait) hooks_.showWait(false);
  calcPending_ = false;
  recalcRequest_ = 0;
  if (hooks_.redrawWindows) hooks_.redrawWindows();
}

void Recalculation::RecalcIfAutomatic() {
  if (RecalcMode()) {
    Recalculate();
    return;
  }
  calcPending_ = true;
  if (hooks_.redrawStatus) hooks_.redrawStatus();
}

void Recalculation::RecalcIfAutomaticAfterCommand() {
  if (RecalcMode()) {
    Recalculate();
    return;
  }
  calcPending_ = true;
  if (hooks_.redrawStatus) hooks_.redrawStatus();
  recalcRequest_ = 0;
  if (hooks_.redrawWindows) hooks_.redrawWindows();
}

}  // namespace sheetrun::formula
