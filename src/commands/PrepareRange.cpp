/*
 * Gives the cells of a range attribute entries of their own in two passes: missing cells are
 * filled from a template, then inline labels are stored again through StoreEntry. Lack of room
 * ends the work at once with failed, while a secured cell sets refused and the rest goes on.
 */
#include "commands/PrepareRange.h"

namespace sheetrun::commands {

using entry::security::kConstantAlways;
using entry::security::kConstantKeyboard;
using entry::security::kMissingAlways;
using entry::security::kMissingKeyboard;

PrepareResult RangePreparer::PrepareRange(const cells::CellRange& given, bool fill) {
  PrepareResult result;
  const cells::CellRange range = cells::NormalizeRange(given);
  entry::EntryCells& cells = store_.Cells();
  cells::CellStore& store = cells.Store();
  const entry::ProtectionWords words = store_.Protection().Words();

  if (fill && !words.Secures(kMissingAlways, kMissingKeyboard)) {
    // The attribute entry is made first, as its index becomes part of the flags that the new cells
    // get.
    const int index = store.FindOrAddAttributes(kTemplateAttributeFlags, kTemplateFormatA, 0);
    if (index < 0 ||
        !store.FillRange(static_cast<uint16_t>(kTemplateFlags | index), range.first_column,
                         range.last_column, range.first_row, range.last_row)) {
      result.failed = true;
      return result;
    }
  }

  const bool constants_secured = words.Secures(kConstantAlways, kConstantKeyboard);
  for (int c = range.first_column; c <= range.last_column; ++c) {
    for (const entry::RecordSpan& span : cells.RecordsIn(c, range.first_row, range.last_row)) {
      if (cells::KindOf(span.flags) != cells::CellKind::kInlineText) continue;
      if (constants_secured) {
        result.refused = true;
        continue;
      }
      // A record may reach outside the range: one for rows 3 to 20 in a range of rows 5 to 10 is
      // stored again for 5 to 10 only.
      const int top = std::max<int>(span.row, range.first_row);
      const int bottom = std::min<int>(span.last_row, range.last_row);
      for (int r = top; r <= bottom; ++r) {
        // The prefix goes back in front of the text so that the new label keeps it.
        const std::string text = std::string(1, cells.PrefixOf(c, r)) + cells.TextOf(c, r);
        const bool blank = cells::StateOf(span.flags) == cells::ValueState::kBlank;
        const entry::StoreOutcome out = store_.StoreEntry(c, r, entry::EntryValue::Text(text));
        if (out == entry::StoreOutcome::kNoRoom) {
          result.failed = true;
          return result;
        }
        if (out != entry::StoreOutcome::kStored) {
          result.refused = true;
          continue;
        }
        // An erased cell stays erased.
        if (blank) cells.ChangeFlags(c, r, 0x1000, 0x3000 & ~0x1000);
      }
    }
  }
  return result;
}

}  // namespace sheetrun::commands
