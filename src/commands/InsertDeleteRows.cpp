/*
 * Runs the insert and delete commands through one loop that shows the menu, asks for a range and
 * hands its rows to rows_. The loop ends on a menu code of zero or less or after one attempt; an
 * escaped range prompt shows the menu again.
 */
#include "commands/InsertDeleteRows.h"

#include <string>

namespace sheetrun::commands {

int16_t InsertDeleteRows::Command(bool insert) {
  for (;;) {
    const int code = screen_.menu(insert ? kInsertMenu : kDeleteMenu);
    if (code < 0) return -1;
    if (code == 0) return 0;
    if (code != kRowItem) {
      // Columns are never inserted or deleted.
      screen_.bell.ErrorBeep();
      continue;
    }
    if (!screen_.point_range(insert ? kInsertMsg : kDeleteMsg, nullptr)) continue;
    const cells::CellRange range = cells::NormalizeRange(store_.CurrentRange());
    // Only the rows of the range count; its columns are ignored.
    const RowsResult result = insert ? rows_.InsertRows(range.first_row, range.last_row)
                                     : rows_.DeleteRows(range.first_row, range.last_row);
    switch (result) {
      case RowsResult::kBelowBoundary:
        screen_.ShowMessageText(screen_.MessageText(kBoundaryMsg) +
                                std::to_string(rows_.insert_boundary_row));
        break;
      case RowsResult::kTooManyRows:
        screen_.messages.ShowMessageNo(kMaxRowsMsg);
        break;
      case RowsResult::kNoRoom:
      case RowsResult::kDone:
        break;
    }
    // A request refused with a message ends the command just as a completed one does.
    return 1;
  }
}

int16_t InsertDeleteRows::InsertCommand() {
  return Command(true);
}

int16_t InsertDeleteRows::DeleteCommand() {
  return Command(false);
}

}  // namespace sheetrun::commands
