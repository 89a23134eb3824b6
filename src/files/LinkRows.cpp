/*
 * Goes through the link entries in two passes. The first rewrites each entry whose linked row has
 * moved and notes the entries whose cell is gone; the second removes those, so the rows stay fixed
 * while the first pass counts through them.
 */
#include "files/LinkRows.h"

#include <string>
#include <vector>

#include "formula/LinkEntry.h"

namespace sheetrun::files {

int AdjustLinkRows(cells::CellStore& store, cells::TextBuilder& builder, int count,
                   const cells::RowShift& shift) {
  std::vector<int> gone;
  for (int i = 0; i < count && i < formula::kMaxLinks; ++i) {
    const int row = formula::kFirstLinkRow + i;
    if (!store.FindCell(formula::kLinkEntryColumn, row)) continue;
    builder.PushEmptyText();
    store.ReadCellText();
    const std::string text(builder.TopText());
    builder.Pop();
    formula::LinkEntryText entry;
    if (!formula::DecodeLinkEntry(text, entry)) continue;
    int16_t linked = static_cast<int16_t>(entry.row);
    int16_t single = static_cast<int16_t>(entry.row);
    if (shift.Adjust(linked, single)) {
      gone.push_back(row);
      continue;
    }
    if (linked == entry.row) continue;
    entry.row = linked;
    if (store.FindCell(formula::kLinkEntryColumn, row))
      store.StoreCellText(formula::EncodeLinkEntry(entry));
  }
  // From the bottom up: with rows 101 and 103 gone, removing 103 first leaves 101 where it was
  // noted.
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
    store.DeleteCells(formula::kLinkEntryColumn, formula::kLinkEntryColumn, *it, *it);
    store.ShiftRowsUp(formula::kLinkEntryColumn, *it, *it);
    --count;
  }
  return count;
}

}  // namespace sheetrun::files
