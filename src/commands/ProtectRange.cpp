/*
 * Sets or clears the protected flag column by column. Unprotecting runs PrepareRange first and
 * goes on only if that found room; protecting creates no cells. A failure stops the walk at its
 * column, and columns already done keep their new flag.
 */
#include "commands/ProtectRange.h"

namespace sheetrun::commands {

PrepareResult RangeProtection::ProtectRange(ProtectMode mode, const cells::CellRange& given) {
  const cells::CellRange range = cells::NormalizeRange(given);
  // Holds global protection off until the function returns, on the early return too.
  entry::ProtectionOff off(store_.Protection());
  PrepareResult result;
  if (mode == ProtectMode::kUnprotect) {
    result = preparer_.PrepareRange(range, true);
    if (result.failed) return result;
  }
  entry::EntryCells& cells = store_.Cells();
  for (int c = range.first_column; c <= range.last_column; ++c) {
    bool ok = true;
    if (mode == ProtectMode::kProtect) {
      ok = cells.ChangeFlagsInRows(c, range.first_row, range.last_row,
                                   cells::cell_flags::kProtected, 0);
    } else {
      // Cells that stayed inline (secured fixed labels) never count as unprotected: they are
      // left as they are.
      for (const entry::RecordSpan& span : cells.RecordsIn(c, range.first_row, range.last_row)) {
        if (cells::KindOf(span.flags) == cells::CellKind::kInlineText) continue;
        // After one failure, ok keeps the later cells of the column from being changed.
        ok = ok && cells.ChangeFlags(c, span.row, 0, cells::cell_flags::kProtected);
      }
    }
    if (!ok) {
      result.failed = true;
      break;
    }
  }
  return result;
}

}  // namespace sheetrun::commands
