#pragma once
// What the editing commands (range commands, copy and move, insert and delete) ask of the rest of
// a run: the WAIT indicator, drawing the worksheet again, and recalculation.
#include <functional>

namespace sheetrun::commands {

struct EditHooks {
  // WAIT on the mode indicator while a long command works; false puts the mode back.
  std::function<void(bool waiting)> show_wait;
  // Cells changed: the windows are drawn again with the pointer and the cell line.
  std::function<void()> redraw;
  // Recalculation when it is automatic (CALC otherwise).
  std::function<void()> recalc_if_automatic;
  // The worksheet changed wholesale: the change state becomes 99, so that everything is
  // computed next time.
  std::function<void()> note_changed;
  // One cell's value changed (recalculation notes it).
  std::function<void(int column, int row)> note_changed_cell;

  void Wait(bool waiting) const {
    if (show_wait) show_wait(waiting);
  }
  void Redraw() const {
    if (redraw) redraw();
  }
  void RecalcIfAutomatic() const {
    if (recalc_if_automatic) recalc_if_automatic();
  }
  void NoteChanged() const {
    if (note_changed) note_changed();
  }
  void NoteChangedCell(int column, int row) const {
    if (note_changed_cell) note_changed_cell(column, row);
  }
};

}  // namespace sheetrun::commands
