/*
 * Keeps names as sorted text records in one column of the cell store, so a lookup is a binary
 * search reading one cell per probe. FindName yields a row or an insertion point, RecordText and
 * DecodeRange turn a range into tail bytes and back, and WriteRecord puts the text into its cell.
 * The counts must agree with the filled rows, because the searches and loops rely on them;
 * name_count therefore changes only after the cells have been moved or deleted.
 */
#include "commands/RangeNames.h"

#include <algorithm>

#include "cells/LittleEndian.h"

namespace sheetrun::commands {

using cells::CellRange;
using cells::kNameColumn;

namespace {
constexpr uint16_t kNameRecordFlags = 0x0600;  // kind 3: text with inline attributes
}

std::string RangeNames::UpperName(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Bytes are compared unsigned, so codes above 127 sort after the letters whatever the sign of
// char. The table's order depends on this comparison: "TAX" comes before "TAX1".
int RangeNames::CompareNames(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<uint8_t>(a[i]);
    const auto y = static_cast<uint8_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string RangeNames::ColumnLetters(int key_column) {
  std::string out;
  int c = key_column;
  if (c < 1) return out;
  // Two letters reach column 702 (ZZ). Column 28 gives 27 / 26 - 1 = 0, an A, then 27 % 26 = 1, a
  // B: "AB". Subtracting 1 first keeps column 26 at "Z" and 52 at "AZ".
  if (c > 26) out += static_cast<char>('A' + (c - 1) / 26 - 1);
  out += static_cast<char>('A' + (c - 1) % 26);
  return out;
}

std::string RangeNames::RangeText(const CellRange& range) {
  if (range.first_column <= 0 || range.first_row <= 0 || range.last_column <= 0 ||
      range.last_row <= 0) {
    return {};
  }
  return ColumnLetters(range.first_column) + std::to_string(range.first_row) + ".." +
         ColumnLetters(range.last_column) + std::to_string(range.last_row);
}

std::string RangeNames::RecordText(std::string_view upper_name, const CellRange& range) {
  std::string text(upper_name);
  uint8_t tail[kNameTail];
  // Storing the column less one lets columns 1 to 256 fit in a byte as 0 to 255; the clamp keeps a
  // value outside that from wrapping round.
  tail[0] = static_cast<uint8_t>(std::clamp<int>(range.first_column - 1, 0, 255));
  tail[1] = static_cast<uint8_t>(std::clamp<int>(range.last_column - 1, 0, 255));
  cells::WriteI16(tail + 2, range.first_row);
  cells::WriteI16(tail + 4, range.last_row);
  text.append(reinterpret_cast<const char*>(tail), kNameTail);
  return text;
}

bool RangeNames::RecordTextAt(int column, int row, std::string& text) {
  if (!store_.FindCell(column, row)) return false;
  builder_.PushEmptyText();
  store_.ReadCellText();
  text.assign(builder_.TopText());
  builder_.Pop();
  return true;
}

bool RangeNames::DecodeRange(std::string_view record_text, CellRange& range) const {
  if (record_text.size() < static_cast<size_t>(kNameTail)) return false;
  const auto* tail =
      reinterpret_cast<const uint8_t*>(record_text.data() + record_text.size() - kNameTail);
  range.first_column = static_cast<int16_t>(tail[0] + 1);
  range.last_column = static_cast<int16_t>(tail[1] + 1);
  range.first_row = cells::ReadI16(tail + 2);
  // Read unsigned so that the marker compares as 0xFFFF. It is replaced by the last row at the
  // time of reading, so the same record follows the size of the worksheet.
  const uint16_t last = cells::ReadU16(tail + 4);
  range.last_row =
      last == 0xFFFF ? static_cast<int16_t>(store_.LastRow()) : static_cast<int16_t>(last);
  return true;
}

int RangeNames::FindName(std::string_view text, int column) {
  const std::string key = UpperName(text);
  const int tail = TailOf(column);
  int lo = 1;
  int hi = CountOf(column);
  std::string record;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (!RecordTextAt(column, mid, record) || record.size() < static_cast<size_t>(tail)) {
      // The count says a name lies here: the table is broken beyond repair.
      store_.ReportStoreError(cells::StoreError::kNameTableCorrupt);
      return 0;
    }
    // Only the name part takes part in the comparison; the tail bytes behind it would upset the
    // order.
    const int c = CompareNames(key, std::string_view(record).substr(0, record.size() - tail));
    if (c == 0) return mid;
    if (c < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  // lo is at least 1, so a miss is always negative and 0 is left for the corrupt table. With COST,
  // RATE, TAX in rows 1 to 3, SALES goes past RATE (lo = 3), stops before TAX (hi = 2) and gives
  // -3; an empty table gives -1.
  return -lo;
}

int RangeNames::LookupName(std::string_view text) {
  if (text.empty() || name_count <= 0) return 0;
  const int row = FindName(text);
  std::string record;
  CellRange range;
  if (row <= 0 || !RecordTextAt(kNameColumn, row, record) || !DecodeRange(record, range)) return 0;
  // Written only once the record has been decoded, so a failed lookup puts no partial range here.
  store_.CurrentRange() = range;
  return row;
}

bool RangeNames::LookupName(std::string_view name, CellRange& range) {
  if (name.empty() || name_count <= 0) return false;
  const int row = FindName(name);
  if (row <= 0) return false;
  std::string record;
  if (!RecordTextAt(kNameColumn, row, record)) return false;
  return DecodeRange(record, range);
}

bool RangeNames::WriteRecord(int row, std::string_view text, bool create) {
  if (create) {
    if (!store_.FillRange(kNameRecordFlags, kNameColumn, kNameColumn, row, row)) return false;
  }
  // StoreCellText takes no position: it works on the cell found here, so the two calls must stay
  // together. A new record's cell has to be created first.
  if (!store_.FindCell(kNameColumn, row)) return false;
  return store_.StoreCellText(text);
}

DefineResult RangeNames::DefineName(std::string_view text, const CellRange& range) {
  // Cut before the search, so that a long name finds the record stored under its first 15
  // characters.
  const std::string name = UpperName(text.substr(0, std::min<size_t>(text.size(), kMaxNameLength)));
  const int found = FindName(name);
  const std::string record = RecordText(name, range);
  if (found > 0) {
    return WriteRecord(found, record, false) ? DefineResult::kReplaced : DefineResult::kNoMemory;
  }
  if (name_count >= max_names) return DefineResult::kTableFull;
  const int at = -found;
  // Opens a one-row gap at the insertion point. A name that sorts last has at = name_count + 1 and
  // needs none.
  if (at <= name_count) store_.ShiftRowsDown(kNameColumn, at, at);
  if (!WriteRecord(at, record, true)) {
    // Close the gap again so that the table keeps no hole.
    if (at <= name_count) store_.ShiftRowsUp(kNameColumn, at, at);
    return DefineResult::kNoMemory;
  }
  ++name_count;
  return DefineResult::kDefined;
}

bool RangeNames::DeleteName(std::string_view text) {
  if (name_count <= 0) return false;
  const int row = FindName(text);
  if (row <= 0) return false;
  store_.DeleteCells(kNameColumn, kNameColumn, row, row);
  store_.ShiftRowsUp(kNameColumn, row, row);
  --name_count;
  return true;
}

void RangeNames::DeleteAllNames() {
  store_.DeleteCells(kNameColumn, kNameColumn, 1, cells::kMaxStoreRow);
  name_count = 0;
}

int RangeNames::AdjustRows(const cells::RowShift& shift) {
  std::vector<int> vanished;
  std::string record;
  for (int row = 1; row <= name_count; ++row) {
    if (!RecordTextAt(kNameColumn, row, record) || record.size() < static_cast<size_t>(kNameTail))
      continue;
    uint8_t* tail = reinterpret_cast<uint8_t*>(record.data() + record.size() - kNameTail);
    int16_t first = cells::ReadI16(tail + 2);
    int16_t last = cells::ReadI16(tail + 4);
    const int16_t old_first = first, old_last = last;
    // 65535 reads as the last row, however many rows the worksheet has.
    const bool gone = last == -1 ? shift.AdjustToLastRow(first, last) : shift.Adjust(first, last);
    if (gone) {
      // Only noted for now: deleting here would move the next record into this row, and the loop
      // would step over it.
      vanished.push_back(row);
      continue;
    }
    if (first == old_first && last == old_last) continue;
    cells::WriteI16(tail + 2, first);
    cells::WriteI16(tail + 4, last);
    // The name is unchanged, so the record keeps its place in the order and its cell can be
    // rewritten where it is.
    WriteRecord(row, record, false);
  }
  // From the bottom up, so that the rows still to go keep their numbers.
  for (auto it = vanished.rbegin(); it != vanished.rend(); ++it) {
    store_.DeleteCells(kNameColumn, kNameColumn, *it, *it);
    store_.ShiftRowsUp(kNameColumn, *it, *it);
    --name_count;
  }
  return static_cast<int>(vanished.size());
}

std::string RangeNames::NameAt(int row, int column) {
  std::string record;
  const size_t tail = static_cast<size_t>(TailOf(column));
  if (!RecordTextAt(column, row, record) || record.size() < tail) return {};
  record.resize(record.size() - tail);
  return record;
}

bool RangeNames::EntryAt(int row, NameEntry& entry) {
  std::string record;
  if (!RecordTextAt(kNameColumn, row, record) || !DecodeRange(record, entry.range)) return false;
  // DecodeRange has already refused records shorter than the tail, so this subtraction cannot
  // wrap.
  entry.name = record.substr(0, record.size() - kNameTail);
  return true;
}

std::vector<NameEntry> RangeNames::AllNames() {
  std::vector<NameEntry> out;
  for (int row = 1; row <= name_count; ++row) {
    NameEntry e;
    // A row that cannot be read is left out, so the list can be shorter than name_count.
    if (EntryAt(row, e)) out.push_back(std::move(e));
  }
  return out;
}

}  // namespace sheetrun::commands
