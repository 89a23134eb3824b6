/*
 * Erases a cell by storing an empty value as an entry and then setting its value state to blank.
 * EraseRange prepares the normalized range, walks the records of each column and passes every row
 * to EraseCell. A refused cell leaves its message and the walk goes on; lack of room ends it, with
 * the cells before that point already erased.
 */
#include "commands/CellEraser.h"

#include <algorithm>

namespace sheetrun::commands {

using entry::EntryValue;
using entry::StoreOutcome;
namespace cf = cells::cell_flags;

StoreOutcome CellEraser::EraseCell(int column, int row) {
  entry::EntryCells& cells = store_.Cells();
  const entry::EntryCell cell = cells.Inspect(column, row);
  if (!cell.exists) return StoreOutcome::kStored;
  // Uses the flags read before the store, so the cell's former kind decides which empty value it
  // gets.
  const EntryValue empty =
      cells::IsTextKind(cell.flags) ? EntryValue::Text("") : EntryValue::Number(0);
  const StoreOutcome out = store_.StoreEntry(column, row, empty);
  if (out != StoreOutcome::kStored) return out;
  const uint16_t blank = static_cast<uint16_t>(cells::ValueState::kBlank) << cf::kValueStateShift;
  if (!cells.ChangeFlags(column, row, blank, static_cast<uint16_t>(cf::kValueStateMask & ~blank)))
    return StoreOutcome::kNoRoom;
  return out;
}

EraseResult CellEraser::EraseRange(const cells::CellRange& given) {
  EraseResult result;
  const cells::CellRange range = cells::NormalizeRange(given);
  if (preparer_.PrepareRange(range, false).failed) {
    result.no_room = true;
    return result;
  }
  entry::EntryCells& cells = store_.Cells();
  for (int c = range.first_column; c <= range.last_column; ++c) {
    for (const entry::RecordSpan& span : cells.RecordsIn(c, range.first_row, range.last_row)) {
      // A span may reach past the range: rows 5 to 20 against a range of rows 10 to 12 leave 10 to
      // 12.
      const int top = std::max<int>(span.row, range.first_row);
      const int bottom = std::min<int>(span.last_row, range.last_row);
      for (int r = top; r <= bottom; ++r) {
        const StoreOutcome out = EraseCell(c, r);
        if (out == StoreOutcome::kNoRoom) {
          result.no_room = true;
          return result;
        }
        if (out != StoreOutcome::kStored) result.refusal_msg = entry::MessageOf(out);
      }
    }
  }
  return result;
}

}  // namespace sheetrun::commands
