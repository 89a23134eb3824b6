/*
 * Keeps the size, cells and cursor of the text screen consistent: a change of rows blanks the
 * buffer, and the cursor is clamped to stay inside it.
 */
#include "host/TextScreen.h"

namespace sheetrun::host {

TextScreen::TextScreen(int rows) : rows_(rows), cells_(static_cast<size_t>(rows) * kColumns) {}

bool TextScreen::SetRows(int rows) {
  if (rows != 25 && rows != 43 && rows != 50) return false;
  if (rows > MaxRows()) return false;
  rows_ = rows;
  cells_.assign(static_cast<size_t>(rows) * kColumns, ScreenCell{});
  // Going from 50 rows to 25, a cursor on row 40 moves to 24.
  if (cursor_row_ >= rows_) cursor_row_ = rows_ - 1;
  return true;
}

void TextScreen::SetCursorShape(uint8_t start_line, uint8_t end_line) {
  cursor_start_ = start_line;
  cursor_end_ = end_line;
}

void TextScreen::SetCursorPosition(int row, int column) {
  cursor_row_ = row < 0 ? 0 : (row >= rows_ ? rows_ - 1 : row);
  cursor_column_ = column < 0 ? 0 : (column >= kColumns ? kColumns - 1 : column);
}

}  // namespace sheetrun::host
