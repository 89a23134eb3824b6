/*
 * Keeps at most one highlight on screen: Show hides the old one, saves the field's cells before
 * recolouring them, and records the window, line, row and column from which Hide undoes the
 * change.
 */
#include "screen/CellPointer.h"

#include <algorithm>

namespace sheetrun::screen {

void CellPointer::Show(const WorksheetWindow& window, CellPosition cell, bool unprotected,
                       bool highlight_field) {
  if (shown_) Hide();
  const VisibleColumn* column = window.FindColumn(cell.column);
  const int line = window.LineOfRow(cell.row);
  if (column == nullptr || line == 0) return;
  window_ = &window;
  line_ = line;
  row_ = cell.row;
  column_ = *column;
  field_saved_ = highlight_field;
  if (highlight_field) {
    video_.state.row = static_cast<int16_t>(line);
    video_.state.column = column->screen_column;
    // Clips the run at the window's right edge: a column of width 9 starting at 75 in a window
    // ending at 80 gives min(9, 6) = 6 cells.
    video_.state.run_length = static_cast<int16_t>(
        std::min<int>(column->width, window.right - column->screen_column + 1));
    video_.SaveRun();
    video_.state.attribute = video_.colours[unprotected ? kPointerBright : kPointerNormal];
    video_.FillAttribute();
  }
  frame_.ColourRowNumber(window, line, cell.row, true);
  frame_.ColourColumnLetters(window, column_, true);
  shown_ = true;
}

void CellPointer::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (field_saved_) video_.RestoreRun();
  frame_.ColourRowNumber(*window_, line_, row_, false);
  frame_.ColourColumnLetters(*window_, column_, false);
}

}  // namespace sheetrun::screen
