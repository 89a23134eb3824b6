/*
 * Moves cells between the flat, ordered lists of a program section and the paged cell store, in
 * both directions. A record's place in the list is its linear index in the store, and the column
 * index tells which column that place belongs to. Loading therefore sets the index first, then
 * allocates pages, writes the bare records and lastly adds texts; taking the cells out walks the
 * same sequence. FindCell selects the cell that the text calls after it work on.
 */
#include "start/ProgramStore.h"

#include "cells/TextBuilder.h"

namespace sheetrun::start {

namespace st = program::state_offset;

bool LoadCellsIntoStore(cells::CellStore& store, const program::StateImage& state,
                        const std::vector<program::StoredCellHead>& heads,
                        const std::vector<program::StoredCellText>& texts) {
  cells::ColumnIndex& index = store.Index();
  for (int k = 0; k < program::StateImage::kColumnEntries; ++k) {
    program::StoredPosition p = state.ColumnEntry(k);
    index.Set(k, {p.page, p.offset});
  }
  cells::AttributeTable& attributes = store.Attributes();
  for (int i = 0; i < st::kAttributeEntries; ++i) {
    // Each attribute set takes three 16-bit words, so set 2 starts 12 bytes into the table.
    int at = st::kAttributeTable + 6 * i;
    attributes.At(i) = {static_cast<uint16_t>(state.Word(at)),
                        static_cast<uint16_t>(state.Word(at + 2)),
                        static_cast<uint16_t>(state.Word(at + 4))};
  }
  attributes.SetLastIndex(state.Word(st::kAttributeLast));
  // The end entry names the last page needed; the pages must exist before records are written to
  // them.
  if (!store.EnsureCellPages(index.At(cells::kSequenceEndEntry).page)) return false;
  for (size_t i = 0; i < heads.size(); ++i) {
    cells::CellRecord r;
    r.flags = heads[i].flags;
    r.row = heads[i].row;
    store.WriteRecordAt(cells::PositionOf(static_cast<int32_t>(i)), r);
  }
  // The column only moves forward, so the texts must come in sequence order. A column's records
  // run from its own start up to the next column's start. With starts 0, 3, 3 and 5 for columns 1
  // to 4, record 3 belongs to column 3, and the empty column 2 is passed over.
  int column = 0;
  for (const program::StoredCellText& t : texts) {
    int32_t i = cells::LinearIndex({t.position.page, t.position.offset});
    while (column < cells::kLastKey && index.Linear(column + 1) <= i) ++column;
    if (!store.FindCell(column, heads[static_cast<size_t>(i)].row)) continue;
    // The run count is handed over just for run cells; other texts are stored without a first
    // word.
    std::optional<uint16_t> first_word;
    if (t.run) first_word = t.run_count;
    if (!store.StoreCellText(t.text, first_word)) return false;
  }
  return true;
}

std::vector<program::ProgramCell> TakeCellsFromStore(cells::CellStore& store) {
  std::vector<program::ProgramCell> out;
  const cells::ColumnIndex& index = store.Index();
  int32_t end = index.End();
  out.reserve(static_cast<size_t>(end));
  int column = 0;
  for (int32_t i = 0; i < end; ++i) {
    while (column < cells::kLastKey && index.Linear(column + 1) <= i) ++column;
    cells::CellRecord r = store.RecordAt(cells::PositionOf(i));
    program::ProgramCell c{static_cast<int16_t>(column), r.row, r.flags, 0, {}};
    if (program::StoresText(column, r.flags)) {
      if (cells::IsRun(r.flags)) c.run_count = r.RunCount();
      if (store.FindCell(column, r.row)) {
        cells::TextBuilder& text = store.Builder();
        // The empty text is the place ReadCellText fills. It is copied before Pop, which leaves
        // the builder as deep as it was.
        text.PushEmptyText();
        store.ReadCellText();
        c.text = std::string(text.TopText());
        text.Pop();
      }
    }
    out.push_back(std::move(c));
  }
  return out;
}

void StoreAttributesToState(const cells::CellStore& store, program::StateImage& state) {
  // The cast is there because the table is reached through a non-const accessor; nothing is
  // changed through it.
  const cells::AttributeTable& attributes = const_cast<cells::CellStore&>(store).Attributes();
  for (int i = 0; i < st::kAttributeEntries; ++i) {
    int at = st::kAttributeTable + 6 * i;
    const cells::AttributeWords& w = attributes.At(i);
    // The cast keeps the bit pattern: 0xFFFF is stored as -1 and loads back as 0xFFFF.
    state.SetWord(at, static_cast<int16_t>(w.w0));
    state.SetWord(at + 2, static_cast<int16_t>(w.w1));
    state.SetWord(at + 4, static_cast<int16_t>(w.w2));
  }
  state.SetWord(st::kAttributeLast, static_cast<int16_t>(attributes.LastIndex()));
}

}  // namespace sheetrun::start
