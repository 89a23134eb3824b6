/*
 * Reads cells for drawing out of the cell store and resolves names to positions. Both methods
 * borrow the shared text stack and match their own push with a pop, and both give false for a
 * column outside the worksheet.
 */
#include "screen/StoreDisplayCells.h"

namespace sheetrun::screen {

bool StoreDisplayCells::ReadCell(int column, int row, DisplayCell& out) {
  out = {};
  if (column < cells::kFirstWorksheetKey || column > cells::kLastWorksheetKey) return false;
  if (!store_.FindCell(column, row)) return false;
  const cells::CellRecord record = store_.FoundRecord();
  out.flags = record.flags;
  const cells::CellKind kind = cells::KindOf(record.flags);
  // Inline text cells skip the attribute lookup, so their entry fields keep the cleared values.
  if (kind != cells::CellKind::kInlineText) {
    const cells::AttributeWords& entry =
        store_.Attributes().At(record.flags & cells::cell_flags::kAttributeMask);
    out.entry_flags = entry.w0;
    out.entry_format_a = entry.w1;
    out.entry_format_b = entry.w2;
  }
  switch (kind) {
    case cells::CellKind::kNumber:
      out.number = record.Number();
      break;
    case cells::CellKind::kLong:
      out.long_value = record.Long();
      break;
    default:
      // A run stands for blank cells: it has no text of its own.
      text_buffer_.clear();
      if (!cells::IsRun(record.flags)) {
        text_.PushEmptyText();
        store_.ReadCellText();
        text_buffer_.assign(text_.TopText());
        text_.Pop();
      }
      out.text = text_buffer_;
      break;
  }
  return true;
}

bool StoreDisplayCells::LocateCell(std::string_view name, CellPosition& out) {
  const cells::CellRange saved_range = store_.CurrentRange();
  const cells::StoreError saved_error = store_.StoreErrorCode();
  text_.PushText(name);
  const bool found = addresses_.ParseLocation(false);
  text_.Pop();
  if (found) {
    // Taken before the restore below, which overwrites the parsed range. The column test comes
    // last, so out may hold a position even when the result is false.
    out = {store_.CurrentRange().first_column, store_.CurrentRange().first_row};
  }
  store_.CurrentRange() = saved_range;
  store_.SetStoreErrorCode(saved_error);
  return found && out.column >= cells::kFirstWorksheetKey && out.column <= cells::kLastWorksheetKey;
}

}  // namespace sheetrun::screen
