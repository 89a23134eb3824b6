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
#include <vector>

#include "formula/CellAccess.h"
#include "formula/CodeArea.h"
#include "formula/DependentsIndex.h"
#include "formula/Evaluator.h"

namespace sheetrun::formula {

class Recalculation {
 public:
  static constexpr int16_t kLoaded = 98;   // loaded or saved: everything is computed
  static constexpr int16_t kChanged = 99;  // changed wholesale: everything is computed
  static constexpr int kMaxTrapDepth = 20;

  // What recalculation tells the screen and the program.
  struct Hooks {
    std::function<void(bool waiting)> show_wait;  // WAIT while a recalculation runs
    std::function<void()> redraw_status;          // the status line (CALC)
    std::function<void()> redraw_windows;         // worksheet windows and panel
    // "Internal error" and the routine's name; the program then ends. Without it, a throw.
    std::function<void(std::string_view routine)> internal_error;
  };

  Recalculation(Evaluator& evaluator, CodeArea& code, CellAccess& cells)
      : evaluator_(evaluator), code_(code), cells_(cells) {}

  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  void Recalculate();
  void RecalcIfAutomatic();
  // The main loop's variant: in manual mode it also clears RecalcRequest and redraws.
  void RecalcIfAutomaticAfterCommand();
  void NoteChangedCell(int column, int row);
  // The formula of one cell computed at once, by itself (a formula cell whose override was taken
  // away under manual recalculation); false when the cell has no formula.
  bool CalculateFormulaOf(int column, int row);

  int16_t ChangedCellCount() const { return changed_cell_count_; }
  void SetChangedCellCount(int16_t v) {
    changed_cell_count_ = v;
    saved_as_computed_ = false;
  }
  // The worksheet now is as it was loaded or saved (98). When every result was computed from
  // the cells as they are, the entries that follow are counted from none: the next
  // recalculation computes what depends on them, not every formula, which gives the same
  // results wherever no formula reads itself.
  void MarkSaved() {
    saved_as_computed_ = changed_cell_count_ == 0;
    changed_cell_count_ = kLoaded;
  }

  bool RecalcMode() const { return recalc_mode_ != 0; }
  void SetRecalcMode(int16_t v) { recalc_mode_ = v; }
  int IterationCount() const { return iteration_count_; }
  void SetIterationCount(int n) { iteration_count_ = n < 1 ? 1 : n > 50 ? 50 : n; }
  bool IterationsOn() const { return iteration_count_ > 1; }
  bool CircularFlag() const { return circular_; }
  void SetCircularFlag(bool on) { circular_ = on; }
  // The stored cell whose formula starts the part that is always computed (row 0: none); the
  // code must be loaded, since its start is taken from the cell's formula record.
  void SetAlwaysComputeCell(int column, int row);
  bool CalcPending() const { return calc_pending_; }
  void SetCalcPending(bool on) { calc_pending_ = on; }
  int16_t RecalcRequest() const { return recalc_request_; }
  void SetRecalcRequest(int16_t v) { recalc_request_ = v; }
  bool RecalculatedSinceSaved() const { return recalculated_since_saved_; }
  void SetRecalculatedSinceSaved(bool on) { recalculated_since_saved_ = on; }
  void SetStartupFinished(bool on) { startup_finished_ = on; }
  // A command that recalculates many times in a row (a data table) shows WAIT and draws the
  // worksheet once for all of them: while held, Recalculate leaves the screen alone.
  void HoldRedraw(bool held) { redraw_held_ = held; }

  // A pass after a few changes takes the formulas that read the changed cells, and those that
  // read the cells they compute, from an index of the code, instead of testing every formula's
  // operands: its cost follows what depends on the changes, not the size of the worksheet. The
  // results are the check-mode pass's. Off, every such pass walks the whole code area.
  void UseDependents(bool on) { use_dependents_ = on; }
  bool UsesDependents() const { return use_dependents_; }
  // The code was loaded or its rows moved: the index is taken from it again. Building it now,
  // while the code names its cells by address, saves looking up what bound operands were.
  void CodeChanged(bool build_now = false);

  // Formulas computed by the last Recalculate, over all its passes.
  uint64_t LastComputed() const { return last_computed_; }
  int LastPasses() const { return last_passes_; }

  // Computes the one formula of a worksheet cell and stores its result (the range recalculation
  // of macros); false when the cell has no formula.
  bool ComputeFormulaAt(int column, int row);

  // Trap levels.
  void TrapOn();
  void TrapOff();
  int TrapDepth() const { return trap_depth_; }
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
  bool DependentsReady();
  // One pass after at most kCapacity changes, by the index: the formulas that read a changed or
  // volatile cell, then in calculation order those after a computed formula that read its cell,
  // then the always-computed part as a whole.
  void PassByDependents();

  Evaluator& evaluator_;
  CodeArea& code_;
  CellAccess& cells_;
  Hooks hooks_;
  int16_t changed_cell_count_ = kLoaded;
  int16_t recalc_mode_ = -1;
  int iteration_count_ = 1;
  bool circular_ = false;
  bool calc_pending_ = false;
  int16_t recalc_request_ = 0;
  bool recalculated_since_saved_ = false;
  bool saved_as_computed_ = false;
  // Every formula was last computed after the formulas it reads: a pass over the whole code
  // in compute-all mode made it so, one formula computed alone (or a result stored in another
  // cell) undoes it.
  bool in_order_ = false;
  bool startup_finished_ = false;
  bool redraw_held_ = false;
  int trap_depth_ = 0;
  uint64_t last_computed_ = 0;
  int last_passes_ = 0;

  bool use_dependents_ = false;
  DependentsIndex dependents_;
  std::vector<uint64_t> waiting_;  // a bit for each formula still to compute in this pass
};

}  // namespace sheetrun::formula
