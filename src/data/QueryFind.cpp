/*
 * Walks the cell pointer through a query's matching records until a key ends it. Run lets the
 * pointer layer carry out each move, reads where the pointer landed, and has NextMatch search on
 * from there; Show then highlights the record.
 */
#include "data/QueryFind.h"

namespace sheetrun::data {

namespace key = screen::key;

int QueryFind::NextMatch(int row, int direction) {
  const cells::CellRange& in = records_.Input();
  // The given row itself is tested first. The field-name row is no record, and a start outside the
  // records gives 0 at once.
  for (; row > in.first_row && row <= in.last_row; row += direction)
    if (records_.Matches(row)) return row;
  return 0;
}

void QueryFind::Show(int row) {
  const cells::CellRange& in = records_.Input();
  const cells::CellRange record{in.first_column, static_cast<int16_t>(row), in.last_column,
                                static_cast<int16_t>(row)};
  find_.Highlight(&record);
}

QueryFind::Ended QueryFind::Run() {
  const cells::CellRange in = records_.Input();
  int current = NextMatch(in.first_row + 1, 1);
  if (current == 0) {
    screen_.ErrorBeep();
    return Ended::kNoMatch;
  }
  const int saved_mode = find_.ModeNo();
  find_.SetMode(kFindMode);
  int column = in.first_column;
  screen_.MovePointerTo(column, current);
  Show(current);
  Ended ended = Ended::kBackToMenu;
  for (bool going = true; going;) {
    const screen::KeyCode k = find_.GetKey();
    if (k == key::kEsc || k == key::kEnter || k == key::kBreak) break;
    if (k == key::kF7) {
      ended = Ended::kLeave;
      break;
    }
    // After an edit the record stays current without being tested again.
    if (k == key::kF2 || (k >= 32 && k <= 255)) {
      find_.EditCell(k);
      Show(current);
      continue;
    }
    if (!key::IsPointerKey(k)) {
      screen_.ErrorBeep();
      continue;
    }
    find_.MovePointer(k);
    const cells::CellRef moved = screen_.Pointer();
    int row = current;
    // A sideways move keeps the record. A jump from row 5 to row 25 searches from 25 down, passing
    // over matches in rows 6 to 24.
    if (moved.row != current) {
      row = NextMatch(moved.row, moved.row > current ? 1 : -1);
    }
    const bool inside = moved.column >= in.first_column && moved.column <= in.last_column;
    if (row == 0 || !inside) {
      // Nothing further that way: the pointer stays on the record it was on.
      screen_.ErrorBeep();
      // The pointer layer has already moved the pointer, so it must be put back.
      screen_.MovePointerTo(column, current);
      continue;
    }
    column = moved.column;
    current = row;
    if (moved.row != row) screen_.MovePointerTo(column, row);
    Show(current);
  }
  // The highlight and mode are undone on every way out of the loop.
  find_.Highlight(nullptr);
  find_.SetMode(saved_mode);
  return ended;
}

}  // namespace sheetrun::data
