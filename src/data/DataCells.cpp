/*
 * Read turns a stored record into a CellContent that stays valid after the store's cursor moves,
 * and AsEntry turns that content back into something StoreEntry accepts. The checks ask the entry
 * rules about a cell without writing to it, so a command can learn of a refusal before it changes
 * anything. Reads and range searches move the store's cursor, so a caller in the middle of its own
 * walk must position it again.
 */
#include "data/DataCells.h"

#include "cells/LabelPrefix.h"
#include "cells/TextBuilder.h"

namespace sheetrun::data {

using cells::CellKind;
using cells::ValueState;

// The state is decided before the kind, so an ERR or NA cell gives the same entry whether it holds
// text or a number. A label abc with the prefix ' becomes 'abc.
entry::EntryValue CellContent::AsEntry() const {
  switch (state) {
    case ValueState::kErr:
      return entry::EntryValue::Err();
    case ValueState::kNA:
      return entry::EntryValue::NA();
    case ValueState::kBlank:
      return IsText() ? entry::EntryValue::Text(std::string(1, prefix))
                      : entry::EntryValue::Number(0);
    case ValueState::kPlain:
      break;
  }
  if (IsText()) return entry::EntryValue::Text(std::string(1, prefix) + text);
  if (kind == CellKind::kLong) return entry::EntryValue::Long(whole);
  return entry::EntryValue::Number(number);
}

CellContent DataCells::Read(int column, int row) {
  CellContent c;
  // A missing cell comes back with exists false, which makes all the Is tests false.
  if (!store_.FindCell(column, row)) return c;
  const cells::CellRecord record = store_.FoundRecord();
  c.exists = true;
  c.flags = record.flags;
  c.kind = cells::KindOf(record.flags);
  c.state = cells::StateOf(record.flags);
  switch (c.kind) {
    case CellKind::kNumber:
      c.number = record.Number();
      break;
    case CellKind::kLong:
      c.whole = record.Long();
      // Long integers fill both fields, so callers that calculate can use number for either
      // numeric kind.
      c.number = c.whole;
      break;
    case CellKind::kText:
    case CellKind::kInlineText: {
      c.prefix = store_.LabelPrefixOf(record);
      cells::TextBuilder& builder = store_.Builder();
      // The text is built on the builder's stack and copied out before the Pop, which leaves the
      // stack as it was found.
      builder.PushEmptyText();
      store_.ReadCellText();
      c.text = std::string(builder.TopText());
      builder.Pop();
      break;
    }
  }
  return c;
}

entry::EntryVerdict DataCells::Check(int column, int row) {
  return entry::EntryCheck(entry_.Cells().Inspect(column, row), entry_.Protection().Words());
}

entry::StoreOutcome DataCells::WouldStore(int column, int row, bool text) {
  const entry::EntryCell cell = entry_.Cells().Inspect(column, row);
  const entry::ProtectionWords words = entry_.Protection().Words();
  switch (entry::EntryCheck(cell, words)) {
    case entry::EntryVerdict::kSecured:
      return entry::StoreOutcome::kSecured;
    case entry::EntryVerdict::kProtected:
      return entry::StoreOutcome::kProtected;
    case entry::EntryVerdict::kAllowed:
      break;
  }
  // A refusal by the kind rule is reported as secured, the same outcome as a secured cell.
  return entry::KindRuleRefuses(cell, text, words) ? entry::StoreOutcome::kSecured
                                                   : entry::StoreOutcome::kStored;
}

entry::EntryVerdict DataCells::CheckRange(const cells::CellRange& given) {
  const cells::CellRange r = cells::NormalizeRange(given);
  for (int row = r.first_row; row <= r.last_row; ++row)
    for (int column = r.first_column; column <= r.last_column; ++column)
      if (const entry::EntryVerdict v = Check(column, row); v != entry::EntryVerdict::kAllowed)
        return v;
  return entry::EntryVerdict::kAllowed;
}

bool DataCells::AnyCellIn(const cells::CellRange& given) {
  const cells::CellRange r = cells::NormalizeRange(given);
  for (int c = r.first_column; c <= r.last_column; ++c) {
    store_.PositionCursor(c, r.first_row);
    // A record can span several rows, so its last row is compared with the range as well as its
    // first.
    if (store_.NextRecord() && store_.FoundRecord().row <= r.last_row &&
        store_.FoundRecord().LastRow() >= r.first_row)
      return true;
  }
  return false;
}

std::string AddressText(int column, int row) {
  std::string s;
  const int c = column - 1;
  if (c >= 26) s += static_cast<char>('A' + c / 26 - 1);
  s += static_cast<char>('A' + c % 26);
  return s + std::to_string(row);
}

// Shared edges count: columns 1 to 3 and 3 to 5 overlap if their rows do too.
bool Overlap(const cells::CellRange& given_a, const cells::CellRange& given_b) {
  const cells::CellRange a = cells::NormalizeRange(given_a);
  const cells::CellRange b = cells::NormalizeRange(given_b);
  return a.first_column <= b.last_column && b.first_column <= a.last_column &&
         a.first_row <= b.last_row && b.first_row <= a.last_row;
}

}  // namespace sheetrun::data
