#pragma once
// The cell pointer's highlight: the field under it takes the pointer colour (the bright pointer
// over an unprotected cell) over the column's width, and its row number and column letters turn
// to normal text. The field's cells are saved first, so taking the pointer away puts back
// exactly what was drawn, with no cell lookup and no formatting.
#include "screen/Video.h"
#include "screen/WindowState.h"
#include "screen/WorksheetFrame.h"

namespace sheetrun::screen {

class CellPointer {
 public:
  CellPointer(Video& video, WorksheetFrame& frame) : video_(video), frame_(frame) {}

  // Highlights the cell on the window's screen; nothing when the window does not show it.
  void Show(const WorksheetWindow& window, CellPosition cell, bool unprotected,
            bool highlight_field);
  // Restores what Show changed.
  void Hide();
  // The screen was drawn anew: there is nothing to restore.
  void Forget() {
    if (shown_ && field_saved_) video_.DiscardRun();
    shown_ = false;
  }
  bool Shown() const { return shown_; }
  // Whether the highlight stands on this row of this window.
  bool On(const WorksheetWindow& window, int row) const {
    return shown_ && window_ == &window && row_ == row;
  }

 private:
  Video& video_;
  WorksheetFrame& frame_;
  bool shown_ = false;
  bool field_saved_ = false;
  const WorksheetWindow* window_ = nullptr;
  int line_ = 0;
  int row_ = 0;
  VisibleColumn column_{};
};

}  // namespace sheetrun::screen
