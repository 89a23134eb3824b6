/*
 * Moves the cell pointer to an address and starts input mode on a range. Both commands prompt
 * through point_range and then read the answer from store_.CurrentRange(), which the store shares
 * with other code. GotoRange makes its checks before it touches the pointer or the window, so a
 * refused move leaves both as they were.
 */
#include "commands/GotoAndInput.h"

#include "commands/RangeNames.h"

namespace sheetrun::commands {

bool GotoAndInput::InsideArea(int column, int row) const {
  const screen::MovementArea& a = mover_.Area();
  return column >= a.first_column && column <= a.last_column && row >= a.first_row &&
         row <= a.last_row;
}

void GotoAndInput::GotoCell() {
  if (input_.Active()) {
    screen_.bell.ErrorBeep();
    return;
  }
  if (!screen_.point_range(kMsgGoto, nullptr)) return;
  GotoRange(store_.CurrentRange());
}

void GotoAndInput::GotoRange(const cells::CellRange& range) {
  const int c = range.first_column;
  const int r = range.first_row;
  const bool macro = hooks_.macro_running && hooks_.macro_running();
  // A macro may leave the movement area, the keyboard may not; the worksheet limits below hold for
  // both.
  if (!macro && !InsideArea(c, r)) {
    screen_.bell.ErrorBeep();
    return;
  }
  if (c < 1 || c > store_.LastColumn() || r < 1 || r > store_.LastRow()) {
    screen_.ShowMessageText(screen_.MessageText(kMsgInvalidAddress) + ": " +
                            RangeNames::ColumnLetters(c) + std::to_string(r));
    return;
  }
  if (columns_.Show(c) == screen::ColumnShow::kHidden) {
    // The pointer stays where it was.
    screen_.messages.ShowMessageNo(kMsgColumnHidden);
    return;
  }
  screen::WorksheetWindow& w = windows_.Current();
  const bool visible = w.LineOfRow(r) != 0 && (w.FindColumn(c) != nullptr || w.IsTitleColumn(c));
  windows_.pointer = {static_cast<int16_t>(c), static_cast<int16_t>(r)};
  if (visible) {
    if (hooks_.show_pointer) hooks_.show_pointer();
    return;
  }
  // A target out of view in one direction only still becomes the window's first cell in both.
  // Title columns and rows are left out, as they are shown apart from the scrolling part.
  if (!w.IsTitleColumn(c)) w.first_column = static_cast<int16_t>(c);
  if (!w.IsTitleRow(r)) w.first_row = static_cast<int16_t>(r);
  screen::LayOutColumns(w, columns_);
  if (hooks_.redraw_windows) hooks_.redraw_windows();
}

bool GotoAndInput::RangeInput() {
  if (!screen_.point_range(kMsgEnterRange, nullptr)) return false;
  const cells::CellRange range = store_.CurrentRange();
  // A refusal still returns true, since false is kept for an escaped prompt.
  if (!InsideArea(range.first_column, range.first_row) ||
      !InsideArea(range.last_column, range.last_row)) {
    screen_.bell.ErrorBeep();
    return true;
  }
  input_.Start(range);
  if (hooks_.macro_running && hooks_.macro_running() && hooks_.pause_for_user) {
    hooks_.pause_for_user();
  }
  return true;
}

}  // namespace sheetrun::commands
