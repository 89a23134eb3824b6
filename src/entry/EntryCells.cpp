/*
 * Reads cell records and rewrites them in place for entry. The work goes through the store's one
 * found cell: a lookup sets it, the reads and writes after it act on it, and it is looked up again
 * once records were deleted, filled or renumbered. Writing a value settles the attribute index
 * first, then the record, then the text. A run that reaches beyond the rows being changed is cut
 * first, so that its other rows stay as they are.
 */
#include "entry/EntryCells.h"

#include <algorithm>

namespace sheetrun::entry {

using cells::AttributeWords;
using cells::CellKind;
using cells::CellRecord;
using cells::ValueState;
namespace cf = cells::cell_flags;

namespace {
// The flag bits a cell keeps whatever is stored into it: override, protected, the drill-down
// mark and the formula bit.
constexpr uint16_t kKeptFlags = cf::kOverride | cf::kProtected | cf::kTransientMark | cf::kFormula;
}  // namespace

EntryCell EntryCells::Inspect(int column, int row) {
  EntryCell cell;
  if (!store_.FindCell(column, row)) return cell;
  cell.exists = true;
  cell.flags = store_.Found().flags;
  // An inline text cell has no entry in the attribute table, so attribute_flags keeps its default
  // here.
  if (cells::KindOf(cell.flags) != CellKind::kInlineText) {
    cell.attribute_flags = store_.Attributes().At(cell.flags & cf::kAttributeMask).w0;
  }
  return cell;
}

AttributeWords EntryCells::AttributesOf(int column, int row) {
  if (!store_.FindCell(column, row)) return {};
  const uint16_t flags = store_.Found().flags;
  if (cells::KindOf(flags) == CellKind::kInlineText) return WordsOfInline(flags);
  return store_.Attributes().At(flags & cf::kAttributeMask);
}

std::string EntryCells::TextOf(int column, int row) {
  if (!store_.FindCell(column, row) || !cells::IsTextKind(store_.Found().flags)) return {};
  builder_.PushEmptyText();
  store_.ReadCellText();
  // The text is copied out before Pop drops the level it was read into.
  std::string text(builder_.TopText());
  builder_.Pop();
  return text;
}

char EntryCells::PrefixOf(int column, int row) {
  if (!store_.FindCell(column, row)) return '\'';
  return store_.LabelPrefixOf(store_.FoundRecord());
}

// Builds the words an attribute entry would hold from the flags alone. The prefix bits sit at the
// same place in both, so they are masked across without a shift.
AttributeWords EntryCells::WordsOfInline(uint16_t flags) const {
  AttributeWords w;
  w.w0 = static_cast<uint16_t>(flags & cf::kInlinePrefixMask);
  if (flags & kInlineTabStop) w.w0 |= attribute_bits::kTabStop;
  if (flags & 0x0080) w.w0 |= 0x0200;  // the hidden cell
  w.w1 = kDefaultFormatA;
  return w;
}

// A negative prefix_code leaves the words as they are. Otherwise the code replaces the old prefix
// bits: code 2 puts 0x0020 into bits 4-6 of w0.
int EntryCells::IndexWithPrefix(AttributeWords words, int prefix_code) {
  if (prefix_code >= 0) {
    words.w0 = static_cast<uint16_t>((words.w0 & ~cf::kInlinePrefixMask) |
                                     (prefix_code << cf::kPrefixShift));
  }
  return store_.FindOrAddAttributes(words.w0, words.w1, words.w2);
}

bool EntryCells::SplitFromRun(int column, int row) {
  if (!store_.FindCell(column, row)) return false;
  // Copied by value, because the flags are still needed after the row is deleted. For a run over
  // rows 5 to 9 and row 7, only row 7 is deleted and filled again, without the run bit.
  const CellRecord run = store_.FoundRecord();
  if (!cells::IsRun(run.flags)) return true;
  if (!store_.DeleteCells(column, column, row, row)) return false;
  const auto flags = static_cast<uint16_t>(run.flags & ~cf::kInlineRun);
  return store_.FillRange(flags, column, column, row, row);
}

// The spans are copies, so a caller may change the store while it goes through them; the store's
// cursor would not allow that.
std::vector<RecordSpan> EntryCells::RecordsIn(int column, int first_row, int last_row) {
  std::vector<RecordSpan> out;
  store_.PositionCursor(column, first_row);
  while (store_.NextRecord()) {
    const CellRecord rec = store_.FoundRecord();
    if (rec.row > last_row) break;
    // A run that starts above first_row is kept when it reaches into the rows.
    if (rec.LastRow() < first_row) continue;
    out.push_back({rec.row, rec.LastRow(), rec.flags});
  }
  return out;
}

int EntryCells::LastStoredRow(int column) {
  const cells::ColumnIndex& index = store_.Index();
  const int32_t start = index.Linear(column);
  // The next column's start is this column's end. With starts 40 and 43 the records are 40 to 42,
  // and 42 is the last; equal starts mean an empty column.
  const int32_t end = index.Linear(column + 1);
  if (end <= start) return 0;
  return store_.RecordAt(cells::PositionOf(end - 1)).LastRow();
}

bool EntryCells::ChangeFlagsInRows(int column, int first_row, int last_row, uint16_t set,
                                   uint16_t clear) {
  for (const RecordSpan& span : RecordsIn(column, first_row, last_row)) {
    // Clearing comes after setting, so a bit given in both ends up cleared.
    const auto flags = static_cast<uint16_t>((span.flags | set) & ~clear);
    // Besides saving a write, this keeps a run whole when its flags already fit.
    if (flags == span.flags) continue;
    if (span.row >= first_row && span.last_row <= last_row) {
      // Looked up by row again, since cutting an earlier run may have moved the records.
      if (!store_.FindCell(column, span.row)) return false;
      CellRecord rec = store_.FoundRecord();
      rec.flags = flags;
      store_.WriteRecordAt(store_.Found().Position(), rec);
      continue;
    }
    // A run reaching outside the rows: its rows inside become cells of their own.
    const int top = std::max(span.row, first_row);
    // For a run over rows 3 to 10 and the rows 5 to 8, top is 5 and bottom is 8.
    const int bottom = std::min(span.last_row, last_row);
    if (!store_.DeleteCells(column, column, top, bottom)) return false;
    if (!store_.FillRange(static_cast<uint16_t>(flags & ~cf::kInlineRun), column, column, top,
                          bottom)) {
      return false;
    }
  }
  return true;
}

bool EntryCells::ChangeFlags(int column, int row, uint16_t set, uint16_t clear) {
  // The second lookup is needed because a split replaces the record.
  if (!SplitFromRun(column, row) || !store_.FindCell(column, row)) return false;
  CellRecord rec = store_.FoundRecord();
  rec.flags = static_cast<uint16_t>((rec.flags | set) & ~clear);
  store_.WriteRecordAt(store_.Found().Position(), rec);
  return true;
}

bool EntryCells::Write(int column, int row, const EntryValue& value, uint16_t add_flags) {
  const bool is_text = value.IsText();
  std::string_view body = value.text;
  // -1 means that the text names no prefix; only one leading prefix character is taken off the
  // body.
  int prefix_code = -1;
  if (is_text && !body.empty() && PrefixCode(body.front()) >= 0) {
    prefix_code = PrefixCode(body.front());
    body.remove_prefix(1);
  }
  // ERR and NA are stored as numbers with a zero payload; the value state alone tells them apart.
  CellKind kind = is_text                                 ? CellKind::kText
                  : value.type == EntryValue::Type::kLong ? CellKind::kLong
                                                          : CellKind::kNumber;
  ValueState state = value.type == EntryValue::Type::kErr  ? ValueState::kErr
                     : value.type == EntryValue::Type::kNA ? ValueState::kNA
                                                           : ValueState::kPlain;
  CellRecord payload;
  if (value.type == EntryValue::Type::kLong) {
    payload.SetLong(value.whole);
  } else if (value.type == EntryValue::Type::kNumber) {
    payload.SetNumber(value.number);
  }

  // The attribute index first: finding room in the table may renumber every record.
  int index = 0;
  const bool exists = store_.FindCell(column, row);
  // Whether the store's found cell is still this one, with nothing changed since: then it is not
  // looked up again (a loaded data file writes a million cells through here).
  bool still_found = false;
  if (!exists) {
    AttributeWords words{0, kDefaultFormatA, 0};
    // A new text without a prefix gets code 0, while a number leaves the prefix bits of the words
    // untouched.
    index = IndexWithPrefix(words, is_text ? (prefix_code < 0 ? 0 : prefix_code) : -1);
  } else {
    if (cells::IsRun(store_.Found().flags) &&
        (!SplitFromRun(column, row) || !store_.FindCell(column, row))) {
      return false;
    }
    const uint16_t flags = store_.Found().flags;
    const bool inline_attrs = cells::KindOf(flags) == CellKind::kInlineText;
    AttributeWords words =
        inline_attrs ? WordsOfInline(flags) : store_.Attributes().At(flags & cf::kAttributeMask);
    // An inline cell needs a table entry even when its prefix stays. In the other cases the old
    // index serves, the table is not touched and the found cell remains valid.
    if (inline_attrs || (is_text && prefix_code >= 0)) {
      index = IndexWithPrefix(words, is_text ? prefix_code : -1);
    } else {
      index = flags & cf::kAttributeMask;
      still_found = true;
    }
  }
  // The table has no room. The value has not been written yet, though a run may already have been
  // split.
  if (index < 0) return false;

  uint16_t flags = 0;
  if (!still_found && !store_.FindCell(column, row)) {
    flags = cf::kProtected;
    flags = cells::WithState(cells::WithKind(flags, kind), state);
    // The index fills the low attribute bits, which are still zero here.
    flags = static_cast<uint16_t>(flags | index | add_flags);
    const std::array<uint16_t, 4> words{payload.Word(0), payload.Word(1), payload.Word(2),
                                        payload.Word(3)};
    if (!store_.FillRange(flags, column, column, row, row, words)) return false;
    if (!is_text) return true;
    // StoreCellText works on the found cell, so the new record has to be looked up first.
    if (!store_.FindCell(column, row)) return false;
    return store_.StoreCellText(body);
  }

  CellRecord rec = store_.FoundRecord();
  const cells::StorePosition at = store_.Found().Position();
  if (cells::IsResultText(rec.flags) || !cells::IsTextKind(rec.flags)) {
    // A formula's text result lies in the result area, which the cell does not own; a number's
    // bytes are no text to give back.
    rec.payload.fill(0);
  } else if (!is_text) {
    // A number replaces a text the cell owns, so its bytes go back to the text store. When a text
    // replaces such a text, the payload stays for StoreCellText.
    store_.Texts().Release(rec);
  }
  if (!is_text) rec.payload = payload.payload;
  // The old kind, state and attribute index drop out here and are put in anew below.
  flags = static_cast<uint16_t>(rec.flags & kKeptFlags);
  flags = cells::WithState(cells::WithKind(flags, kind), state);
  rec.flags = static_cast<uint16_t>(flags | index | add_flags);
  // The record must be a text cell before StoreCellText runs, so it is written first and then
  // found again.
  store_.WriteRecordAt(at, rec);
  if (!is_text) return true;
  if (!store_.FindCell(column, row)) return false;
  return store_.StoreCellText(body);
}

}  // namespace sheetrun::entry
