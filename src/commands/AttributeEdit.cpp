/*
 * Rewrites the attributes of a range's existing cells in two passes over the same records. The
 * first collects the distinct flags of the cells that use the shared table and enters the words
 * they will need; the second changes the cells, editing inline-text records directly. NewWords
 * serves both passes, so edit.words is called again for flags it has already seen and must give
 * the same answer, or the second pass asks for words that were not entered beforehand.
 */
#include "commands/AttributeEdit.h"

#include <algorithm>
#include <vector>

namespace sheetrun::commands {

namespace cf = cells::cell_flags;

namespace {

constexpr uint8_t kStoreOwnedInline = cf::kInlineRun | cf::kInlineResultText;

// False covers a missing callback, a callback that declines and words that come out unchanged, so
// no table entry is requested for a cell that stays as it is.
bool NewWords(cells::CellStore& store, const AttributeEdit& edit, uint16_t flags,
              cells::AttributeWords& words) {
  if (!edit.words) return false;
  const cells::AttributeWords old = store.Attributes().At(flags & cf::kAttributeMask);
  words = old;
  return edit.words(flags, words) && !(words == old);
}

}  // namespace

bool EditAttributes(entry::EntryCells& cells, const cells::CellRange& given,
                    const AttributeEdit& edit) {
  const cells::CellRange range = cells::NormalizeRange(given);
  cells::CellStore& store = cells.Store();

  // The words the change needs, found or added first: the flags of a cell decide its new words.
  if (edit.words) {
    std::vector<uint16_t> seen;
    // Indexed by the whole 16-bit flags value, so cells with equal flags cost one callback in this
    // pass.
    std::vector<bool> known(0x10000, false);
    for (int c = range.first_column; c <= range.last_column; ++c) {
      for (const entry::RecordSpan& span : cells.RecordsIn(c, range.first_row, range.last_row)) {
        if (cells::KindOf(span.flags) == cells::CellKind::kInlineText || known[span.flags])
          continue;
        known[span.flags] = true;
        seen.push_back(span.flags);
      }
    }
    // All new words are taken from the table as it is before any is added: adding may compact
    // the table and renumber the records.
    std::vector<cells::AttributeWords> needed;
    for (const uint16_t flags : seen) {
      cells::AttributeWords words;
      if (NewWords(store, edit, flags, words)) needed.push_back(words);
    }
    for (const cells::AttributeWords& words : needed) {
      if (store.FindOrAddAttributes(words.w0, words.w1, words.w2) < 0) return false;
    }
  }

  for (int c = range.first_column; c <= range.last_column; ++c) {
    for (const entry::RecordSpan& span : cells.RecordsIn(c, range.first_row, range.last_row)) {
      if (cells::KindOf(span.flags) == cells::CellKind::kInlineText) {
        if (!edit.inline_attributes) continue;
        const auto old = static_cast<uint8_t>(span.flags & cf::kAttributeMask);
        uint8_t changed = old;
        if (!edit.inline_attributes(span.flags, changed)) continue;
        changed = static_cast<uint8_t>((changed & ~kStoreOwnedInline) | (old & kStoreOwnedInline));
        if (changed == old) continue;
        // Just the differing bits are passed on: old 5 and changed 6 give set 2 and clear 1.
        const auto set = static_cast<uint16_t>(changed & ~old);
        const auto clear = static_cast<uint16_t>(old & ~changed);
        // A run on rows 3 to 20 met by a range of rows 5 to 10 changes in rows 5 to 10 only.
        if (!cells.ChangeFlagsInRows(c, std::max<int>(span.row, range.first_row),
                                     std::min<int>(span.last_row, range.last_row), set, clear))
          return false;
        continue;
      }
      // The cell's flags again: adding words may have renumbered every record.
      if (!store.FindCell(c, span.row)) continue;
      const uint16_t flags = store.Found().flags;
      cells::AttributeWords words;
      if (!NewWords(store, edit, flags, words)) continue;
      const int index = store.FindOrAddAttributes(words.w0, words.w1, words.w2);
      if (index < 0) return false;
      // SetCellAttributes takes no position and works on the found cell, so the cell is looked up
      // again after the table call.
      if (!store.FindCell(c, span.row) || !store.SetCellAttributes(index)) return false;
    }
  }
  return true;
}

}  // namespace sheetrun::commands
