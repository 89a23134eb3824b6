// The shared attribute table: lookup, append and the compaction when it is full.
#include "cells/CellStore.h"

namespace sheetrun::cells {

// Compaction runs only when all 256 entries are taken and none matches. It can renumber entries,
// so an index obtained before this call may name other words after it.
int CellStore::FindOrAddAttributes(uint16_t w0, uint16_t w1, uint16_t w2) {
  const AttributeWords words{w0, w1, w2};
  const int existing = attributes_.Find(words);
  if (existing >= 0) return existing;
  if (attributes_.Full()) {
    // Keep only the entries some record of kinds 0 to 2 still names.
    std::array<bool, AttributeTable::kEntries> used{};
    const int32_t end = index_.End();
    for (int32_t i = 0; i < end; ++i) {
      const uint16_t flags = RecordAtLinear(i).flags;
      if (KindOf(flags) != CellKind::kInlineText) used[flags & cell_flags::kAttributeMask] = true;
    }
    // With only entry 3 unused, 0 to 2 stay, 4 becomes 3 and so on up to 255, which becomes 254;
    // the new words then go to 255. Records naming a moved entry are rewritten to match.
    std::array<uint8_t, AttributeTable::kEntries> renumber{};
    attributes_.Compact(used, renumber);
    for (int32_t i = 0; i < end; ++i) {
      const StorePosition p = PositionOf(i);
      const uint8_t* bytes = vm_.AccessPageForReading(p.page) + p.offset;
      const uint16_t flags = ReadU16(bytes);
      if (KindOf(flags) == CellKind::kInlineText) continue;
      const uint8_t old_index = flags & cell_flags::kAttributeMask;
      if (renumber[old_index] == old_index) continue;
      WriteU16(vm_.AccessPage(p.page) + p.offset,
               static_cast<uint16_t>((flags & 0xFF00) | renumber[old_index]));
    }
    // The found flags may hold an old index. SetCellAttributes refuses until a cell is looked up
    // again.
    ForgetFoundCell();
  }
  const int added = attributes_.Append(words);
  if (added < 0) {
    ReportStoreError(StoreError::kAttributeTableOverflow);
    return -1;
  }
  return added;
}

bool CellStore::SetCellAttributes(int index) {
  if (!found_.Found() || index < 0 || index >= AttributeTable::kEntries) return false;
  // The page is fetched again instead of using the old pointer, and the registers follow the
  // write.
  uint8_t* rec = vm_.AccessPage(found_.page) + found_.offset;
  found_.pointer = rec;
  found_.flags = static_cast<uint16_t>((ReadU16(rec) & 0xFF00) | index);
  WriteU16(rec, found_.flags);
  return true;
}

}  // namespace sheetrun::cells
