#pragma once
// The coordinates of the cell store: key columns, rows, ranges and positions in the sequence.
#include <cstdint>
#include <utility>

namespace sheetrun::cells {

// Key columns: the first coordinate of every record of the store.
inline constexpr int kFirstWorksheetKey = 1;   // column A
inline constexpr int kLastWorksheetKey = 256;  // column IV
inline constexpr int kShadowColumnBase = 262;  // parallel per-cell record: worksheet key + 262
inline constexpr int kFileLinkColumn = 536;
inline constexpr int kFormulaColumnBase = 536;  // formula record: worksheet key + 536
inline constexpr int kFileColumn = 794;
inline constexpr int kGraphColumn = 797;
inline constexpr int kNameColumn = 798;
inline constexpr int kLastKey = 798;
inline constexpr int kSequenceEndEntry = 799;  // the ColumnIndex entry of the sequence's end
inline constexpr int kColumnIndexEntries = 801;
inline constexpr int kMaxStoreRow = 32767;
inline constexpr int kMaxWorksheetRow = 32000;

struct CellRef {
  int16_t column = 0;  // key column
  int16_t row = 0;     // 1-based
  friend bool operator==(const CellRef&, const CellRef&) = default;
};

// Words in stored order: first key column, first row, last key column, last row.
struct CellRange {
  int16_t first_column = 0;
  int16_t first_row = 0;
  int16_t last_column = 0;
  int16_t last_row = 0;
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

inline CellRange NormalizeRange(CellRange r) {
  if (r.first_column > r.last_column) std::swap(r.first_column, r.last_column);
  if (r.first_row > r.last_row) std::swap(r.first_row, r.last_row);
  return r;
}

// A place in the RecordSequence: a cell page number and a byte offset (a multiple of 12).
struct StorePosition {
  int16_t page = 0;
  int16_t offset = 0;
  friend bool operator==(const StorePosition&, const StorePosition&) = default;
  friend auto operator<=>(const StorePosition&, const StorePosition&) = default;
};

inline constexpr int kPageBytes = 16384;
inline constexpr int kRecordBytes = 12;
inline constexpr int kRecordsPerPage = 1365;
inline constexpr int kLastRecordOffset = 16368;
inline constexpr int kUsedPageBytes = 16380;  // 1365 records; the last 4 bytes are not used

// Positions as record numbers from (0, 0): the moves of the sequence count in these.
inline int32_t LinearIndex(StorePosition p) {
  return static_cast<int32_t>(p.page) * kRecordsPerPage + p.offset / kRecordBytes;
}
inline StorePosition PositionOf(int32_t linear) {
  return {static_cast<int16_t>(linear / kRecordsPerPage),
          static_cast<int16_t>((linear % kRecordsPerPage) * kRecordBytes)};
}
inline StorePosition NextPosition(StorePosition p) {
  if (p.offset >= kLastRecordOffset) return {static_cast<int16_t>(p.page + 1), 0};
  return {p.page, static_cast<int16_t>(p.offset + kRecordBytes)};
}
inline StorePosition PreviousPosition(StorePosition p) {
  if (p.offset == 0) return {static_cast<int16_t>(p.page - 1), kLastRecordOffset};
  return {p.page, static_cast<int16_t>(p.offset - kRecordBytes)};
}

}  // namespace sheetrun::cells
