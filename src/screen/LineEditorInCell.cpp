/*
 * Works out where an in-cell edit is shown and how wide it may be. The field starts as the
 * pointer's column, grows over empty neighbours and then to fit the text, but stays inside the
 * window.
 */
#include "screen/LineEditorInCell.h"

#include <algorithm>

namespace sheetrun::screen {

EditField DisplayInCellField::Field(int text_length) {
  const WorksheetWindow& window = display_.windows.Current();
  const CellPosition pointer = display_.windows.pointer;
  const VisibleColumn* own = window.FindColumn(pointer.column);
  const int line = window.LineOfRow(pointer.row);
  if (own == nullptr || line == 0) {
    // The pointer is not on the screen: edit on the panel's edit line instead.
    return EditField{2, 1, display_.layout.panel_right};
  }
  const int start = own->screen_column;
  const int edge = window.right - start + 1;
  int widened = own->width;
  DisplayCell cell;
  // own points into window.columns, so the subtraction gives its index and the scan starts one
  // column to its right.
  for (int i = static_cast<int>(own - window.columns.data()) + 1; i < window.column_count; ++i) {
    const VisibleColumn& next = window.columns[static_cast<size_t>(i)];
    if (next.screen_column != start + widened) break;  // title columns and gaps end it
    if (cells_.ReadCell(next.column, pointer.row, cell)) break;
    widened += next.width;
  }
  // The window edge outranks the text: with widened 9 and 12 characters the width is 14, but only
  // 10 if edge is 10.
  const int width = std::min(edge, std::max(widened, text_length + 2));
  return EditField{static_cast<int16_t>(line), static_cast<int16_t>(start),
                   static_cast<int16_t>(std::max(width, 1))};
}

void DisplayInCellField::Leave() {
  display_.RedrawRow(display_.windows.pointer.row);
}

}  // namespace sheetrun::screen
