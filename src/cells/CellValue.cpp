// The texts and values of the found cell.
#include "cells/CellStore.h"
#include "cells/LabelPrefix.h"
#include "cells/TextBuilder.h"

namespace sheetrun::cells {

bool CellStore::StoreCellText(std::string_view text, std::optional<uint16_t> first_word) {
  if (!found_.Found()) return false;
  const StorePosition at = found_.Position();
  CellRecord rec = RecordAt(at);
  if (!texts_.Store(rec, text, first_word)) return false;
  // The chunk pages may have paged the cell's page out: write through its position.
  WriteRecordAt(at, rec);
  // Store may have brought other pages in, so the old address may no longer be this cell's; it is
  // taken anew for later use of the found cell.
  found_.pointer = vm_.AccessPage(at.page) + at.offset;
  found_.flags = rec.flags;
  return true;
}

int CellStore::ReadCellText() {
  if (!found_.Found()) return 0;
  const CellRecord rec = RecordAt(found_.Position());
  return texts_.Read(rec, builder_);
}

// Inline text carries its prefix code in its own flags. For other records the flags select an
// attribute entry, whose bits 4-6 hold the code: a w0 of 0x35 gives 3.
char CellStore::LabelPrefixOf(const CellRecord& record) const {
  int code = 0;
  if (KindOf(record.flags) == CellKind::kInlineText) {
    code = (record.flags & cell_flags::kInlinePrefixMask) >> cell_flags::kPrefixShift;
  } else {
    code = (attributes_.At(record.flags & cell_flags::kAttributeMask).w0 >> 4) & 7;
  }
  return PrefixChar(code);
}

int CellStore::ReadCellTextWithPrefix() {
  if (!found_.Found()) return 0;
  const CellRecord rec = RecordAt(found_.Position());
  builder_.AppendChar(LabelPrefixOf(rec));
  // The prefix counts as 1, so a found cell with an empty text still differs from the 0 for no
  // cell.
  return 1 + texts_.Read(rec, builder_);
}

void CellStore::PushCellValue() {
  if (!found_.Found()) {
    builder_.PushInteger(0);
    return;
  }
  const CellRecord rec = RecordAt(found_.Position());
  const bool text = IsTextKind(rec.flags);
  // The state goes before the kind: the payload is looked at only for a plain value.
  switch (StateOf(rec.flags)) {
    case ValueState::kErr:
      builder_.PushERR();
      return;
    case ValueState::kNA:
      builder_.PushNA();
      return;
    case ValueState::kBlank:
      if (text) {
        builder_.PushEmptyText();
      } else {
        builder_.PushInteger(0);
      }
      return;
    case ValueState::kPlain:
      break;
  }
  switch (KindOf(rec.flags)) {
    case CellKind::kNumber:
      builder_.PushReal(rec.Number());
      return;
    case CellKind::kLong:
      builder_.PushLong(rec.Long());
      return;
    case CellKind::kText:
    case CellKind::kInlineText:
      // Read appends to the top temporary string, so an empty one is pushed first; otherwise the
      // characters would join whatever lay there.
      builder_.PushEmptyText();
      texts_.Read(rec, builder_);
      return;
  }
}

}  // namespace sheetrun::cells
