/*
 * Connects the refresh of file links with the formula engine's cells. Entries() decodes the rows
 * of the link column and keeps the decoded entries in read_; Resolve and MarkNotFound take an
 * index into that list, turn the outcome into a cell result and pass it to Store. Entries() must
 * therefore run before them, and a new call gives the indexes a new meaning.
 */
#include "files/StoreLinkTable.h"

namespace sheetrun::files {

namespace fl = formula::cellflag;

bool StoreLinkTable::ReadEntry(int row, formula::LinkEntryText& entry) {
  formula::CellRecordView record;
  formula::StorePosition position;
  // The row is compared too, so that a record found here but starting at another row is not taken
  // for an entry.
  if (!cells_.Find(formula::kLinkEntryColumn, row, record, position) || record.row != row ||
      record.Kind() != formula::CellKind::InlineText || record.IsRun())
    return false;
  std::string text;
  cells_.ReadText(record, position, text);
  return formula::DecodeLinkEntry(text, entry);
}

bool StoreLinkTable::Check() {
  if (count < 0 || count > formula::kMaxLinks) return false;
  for (int i = 0; i < count; ++i) {
    formula::LinkEntryText entry;
    if (!ReadEntry(formula::kFirstLinkRow + i, entry)) return false;
    formula::CellRecordView target;
    formula::StorePosition position;
    if (!cells_.Find(entry.column, entry.row, target, position) || target.row != entry.row ||
        (target.flags & fl::Formula) == 0 || target.Kind() == formula::CellKind::InlineText)
      return false;
  }
  return true;
}

std::vector<LinkEntry> StoreLinkTable::Entries() {
  std::vector<LinkEntry> entries;
  read_.clear();
  for (int i = 0; i < count && i < formula::kMaxLinks; ++i) {
    formula::LinkEntryText entry;
    // Checked when the program was loaded; a row that reads as no entry is passed over.
    if (!ReadEntry(formula::kFirstLinkRow + i, entry)) continue;
    entries.push_back({file_name_(entry.file), entry.reference});
    // Both lists grow together: if row 101 is passed over, index 1 means row 102 in each.
    read_.push_back(std::move(entry));
  }
  return entries;
}

void StoreLinkTable::Store(size_t index, const formula::CellResult& result) {
  if (index >= read_.size()) return;
  const formula::LinkEntryText& entry = read_[index];
  formula::CellRecordView target;
  formula::StorePosition position;
  // Looked up anew for each value, since the cells can have changed after Entries(); a cell that
  // has gone or is no longer calculated is left alone.
  if (!cells_.Find(entry.column, entry.row, target, position) || target.row != entry.row) return;
  if ((target.flags & fl::Formula) == 0 || (target.flags & fl::Override) != 0) return;
  cells_.StoreResult(position, result);
}

void StoreLinkTable::Resolve(size_t index, const LinkValue& value) {
  formula::CellResult result;
  // The order matters: resolved is asked before found, so a bad reference gives ERR and only a
  // good one without a cell gives the empty cell's Integer.
  if (!value.resolved) {
    result.type = formula::CellResult::Err;
  } else if (!value.found) {
    // A cell the file does not have reads as an empty cell does.
    result.type = formula::CellResult::Integer;
  } else {
    switch (value.value.kind) {
      case LoadValue::Kind::kNumber:
        result.type = formula::CellResult::Real;
        result.real = value.value.number;
        break;
      case LoadValue::Kind::kText:
        result.type = formula::CellResult::Text;
        result.text = value.value.text;
        break;
      case LoadValue::Kind::kNa:
        result.type = formula::CellResult::NA;
        break;
      default:
        result.type = formula::CellResult::Err;
        break;
    }
  }
  Store(index, result);
}

void StoreLinkTable::MarkNotFound(size_t index) {
  formula::CellResult result;
  result.type = formula::CellResult::Err;
  Store(index, result);
}

}  // namespace sheetrun::files
