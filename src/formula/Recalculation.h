#pragma once
// Recalculation walks the whole CodeArea once per pass, in the calculation order fixed when the
// worksheet was made, and a small table of the cells changed since the last run decides which
// formulas are computed; with more changes than the table holds every formula is. Circular
// worksheets repeat the pass the stored number of times.
//
// Every evaluation runs under a trap level. Arithmetic faults are found by the operations
// themselves (results and floating-point flags), so a trap level only keeps the count that the
// design checks: deeper than 20 or unbalanced is an internal error.
#include <cstdint>
#include <functional>
#include <string_view>

#include "formula/CellAccess.h"
#include "formula/CodeArea.h"
#include "formula/Evaluator.h"

namespace sheetrun::formula {

class Recalculation {
 public:
  static constexpr int16_t kLoaded = 98;   // loaded or saved: everything is computed
  static constexpr int16_t kChanged = 99;  // changed wholesale: everything is computed
  static constexpr int kMaxTrapDepth = 20;

  // What recalculation tells the screen and the program.
  struct Hooks {
    std::function<void(bool waiting)> showWait;  // WAIT while a recalculation runs
    std::function<void()> redrawStatus;          // the status line (CALC)
    std::function<void()> redrawWindows;         // worksheet windows and panel
    // "Internal error" and the routine's name; the program then ends. Without it, a throw.
    std::function<void(std::string_view routine)> internalError;
  };

  Recalculation(Evaluator& evaluator, CodeArea& code, CellAccess& cells) : evaluator_(evaluator), code_(code), cells_(cells) {}

  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  void Recalculate();
  void RecalcIfAutomatic();
  // The main loop's variant: in manual mode it also clears RecalcRequest and redraws.
  void RecalcIfAutomaticAfterCommand();
  void NoteChangedCell(int column, int row);

  int16_t ChangedCellCount() const { return changedCellCount_; }
  void SetChangedCellCount(int16_t v) { changedCellCount_ = v; }

  bool RecalcMode() const { return recalcMode_ != 0; }
  void SetRecalcMode(int16_t v) { recalcMode_ = v; }
  int IterationCount() const { return iterationCount_; }
  void SetIterationCount(int n) { iterationCount_ = n < 1 ? 1 : n > 50 ? 50 : n; }
  bool IterationsOn() const { return iterationCount_ > 1; }
  bool CircularFlag() const { return circular_; }
  void SetCircularFlag(bool on) { circular_ = on; }
  // The stored cell whose formula starts the part that is always computed (row 0: none); the
  // code must be loaded, since its start is taken from the cell's formula record.
  void SetAlwaysComputeCell(int column, int row);
  bool CalcPending() const { return calcPending_; }
  void SetCalcPending(bool on) { calcPending_ = on; }
  int16_t RecalcRequest() const { return recalcRequest_; }
  void SetRecalcRequest(int16_t v) { recalcRequest_ = v; }
  bool RecalculatedSinceSaved() const { return recalculatedSinceSaved_; }
  void SetRecalculatedSinceSaved(bool on) { recalculatedSinceSaved_ = on; }
  void SetStartupFinished(bool on) { startupFinished_ = on; }

  // Formulas computed by the last Recalculate, over all its passes.
  uint64_t LastComputed() const { return lastComputed_; }
  int LastPasses() const { return lastPasses_; }

  // Trap levels.
  void TrapOn();
  void TrapOff();
  int TrapDepth() const { return trapDepth_; }
  // Runs the CodeArea from a position under a trap level.
  void RunUnderTrap(CodePosition start, EvalMode mode);
  // Calls an operation under a trap level.
  template <typename F>
  void CallUnderTrap(F&& operation) {
    TrapOn();
    operation();
    TrapOff();
  }

 private:
  void Fail(std::string_view routine);

  Evaluator& evaluator_;
  CodeArea& code_;
  CellAccess& cells_;
  Hooks hooks_;
  int16_t changedCellCount_ = kLoaded;
  int16_t recalcMode_ = -1;
  int iterationCount_ = 1;
  bool circular_ = false;
  bool calcPending_ = false;
  int16_t recalcRequest_ = 0;
  bool recalculatedSinceSaved_ = false;
  bool startupFinished_ = false;
  int trapDepth_ = 0;
  uint64_t lastComputed_ = 0;
  int lastPasses_ = 0;
};

}  // namespace sheetrun::formula
