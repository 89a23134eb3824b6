// FindCell's two-level search, the column cursor and the range walk.
#include "cells/CellStore.h"

namespace sheetrun::cells {

// Tries the finger and the record after it, which answers a repeated row or a step to the next
// record. With rows 3, 5, 9 and the finger on 3, row 5 fails the first try because the next record
// is not above it, and hits on the second. kUnknown leaves the finger alone.
CellStore::Lookup CellStore::FindNearFinger(int32_t& finger, int row, int32_t start, int32_t end) {
  for (int32_t below = finger; below <= finger + 1; ++below) {
    // A finger may be out of date after records moved, so it is held to this column; start - 1
    // stands for "no record at or below the row" and also serves an empty column.
    if (below < start - 1 || below >= end) continue;
    if (below >= start && RowAtLinear(below) > row) continue;
    if (below + 1 < end && RowAtLinear(below + 1) <= row) continue;
    // `below` is the greatest record of the column not below the row's start.
    finger = below;
    if (below >= start) {
      const StorePosition p = PositionOf(below);
      const uint8_t* page = vm_.AccessPageForReading(p.page);
      const uint8_t* rec = page + p.offset;
      const int first = ReadI16(rec + 2);
      // A run at row 5 with count 4 covers rows 5 to 8: 8 - 5 = 3 is below 4, 9 - 5 = 4 is not.
      if (first == row || (IsRun(ReadU16(rec)) && row - first < ReadU16(rec + 6))) {
        Hit(p.page, p.offset, page);
        return Lookup::kHit;
      }
    }
    Miss(PositionOf(below + 1));
    return Lookup::kMiss;
  }
  return Lookup::kUnknown;
}

bool CellStore::FindInColumn(int column, int row) {
  int32_t& finger = fingers_[column];
  const Lookup near = FindNearFinger(finger, row, index_.Linear(column), index_.Linear(column + 1));
  if (near != Lookup::kUnknown) return near == Lookup::kHit;
  const bool hit = FindByHalving(column, row);
  // After a miss the record before the insertion point is the greatest one below the row, or start
  // - 1 when there is none.
  finger = hit ? LinearIndex(found_.Position()) : LinearIndex(insertion_) - 1;
  return hit;
}

bool CellStore::FindByHalving(int column, int row) {
  const int p0 = index_.pages[column];
  const int o0 = index_.offsets[column];
  const int p1 = index_.pages[column + 1];
  const int o1 = index_.offsets[column + 1];
  if (p0 == p1 && o0 == o1) {
    Miss({static_cast<int16_t>(p1), static_cast<int16_t>(o1)});
    return false;
  }
  // The column's last record.
  int last_page = p1;
  int last_offset = o1 - kRecordBytes;
  // The next column begins a page, so this one ends with the last record of the page before.
  if (o1 == 0) {
    last_page = p1 - 1;
    last_offset = kLastRecordOffset;
  }

  // Page level: only the first and last rows of a page are looked at.
  int lo = p0;
  int hi = last_page;
  int a = o0;
  int b = last_offset;
  int page_no = -1;
  const uint8_t* page = nullptr;
  while (lo != hi) {
    // Rounding up makes mid greater than lo, so lo = mid always advances. It also keeps mid above
    // p0, so the first record of page mid belongs to this column.
    const int mid = (lo + hi + 1) / 2;
    const uint8_t* p = vm_.AccessPageForReading(mid);
    const int first_row = ReadI16(p + 2);
    if (first_row == row) return Hit(mid, 0, p);
    if (first_row < row) {
      // The page's first record has just been compared and is below the row, so the span starts at
      // the second.
      a = kRecordBytes;
      const int end = (mid == last_page) ? last_offset : kLastRecordOffset;
      if (ReadI16(p + end + 2) >= row) {
        page_no = mid;
        page = p;
        b = end;
        break;
      }
      lo = mid;
    } else {
      hi = mid - 1;
      // The column runs on into page mid, so the page before it is filled to its last record.
      b = kLastRecordOffset;
    }
  }
  if (page == nullptr) {
    page_no = lo;
    page = vm_.AccessPageForReading(lo);
  }

  // Within the page: the first record whose row is not below the target, by halving the span
  // between offsets a and b without branches (the same records, found in fewer mispredicted
  // steps).
  if (a <= b) {
    const uint8_t* base = page + a;
    int n = (b - a) / kRecordBytes + 1;
    while (n > 1) {
      // Rows 2, 4, 6, 8, 10 and target 7: half 2 moves base to row 6, then two probes of row 8
      // leave it there. Row 6 is below 7, so the offset steps on to row 8, the gap.
      const int half = n / 2;
      // Both halves' next probes are fetched while this one is compared.
      __builtin_prefetch(base + (half / 2) * kRecordBytes);
      __builtin_prefetch(base + (half + half / 2) * kRecordBytes);
      base = (ReadI16(base + half * kRecordBytes + 2) < row) ? base + half * kRecordBytes : base;
      n -= half;
    }
    int offset = static_cast<int>(base - page);
    if (ReadI16(base + 2) < row) offset += kRecordBytes;
    // The offset can lie one past the span, where the bytes are not this column's, so b is checked
    // before the row is read.
    if (offset <= b && ReadI16(page + offset + 2) == row) return Hit(page_no, offset, page);
    a = offset;
  }

  // `a` is the gap; the record before it is the greatest one below the row.
  int prev_page = page_no;
  int prev_offset = a - kRecordBytes;
  const uint8_t* prev_bytes = page;
  if (a == 0) {
    if (page_no == 0) {
      Miss({0, 0});
      return false;
    }
    prev_page = page_no - 1;
    prev_offset = kLastRecordOffset;
    prev_bytes = vm_.AccessPageForReading(prev_page);
  }
  const StorePosition prev{static_cast<int16_t>(prev_page), static_cast<int16_t>(prev_offset)};
  // A record before the column's start belongs to an earlier column, whose run must not answer for
  // this row.
  if (prev >= StorePosition{static_cast<int16_t>(p0), static_cast<int16_t>(o0)}) {
    const uint8_t* rec = prev_bytes + prev_offset;
    if (IsRun(ReadU16(rec)) && row - ReadI16(rec + 2) < ReadU16(rec + 6)) {
      return Hit(prev_page, prev_offset, prev_bytes);
    }
  }
  Miss(NextPosition(prev));
  return false;
}

void CellStore::LoadFound(int32_t linear) {
  const StorePosition p = PositionOf(linear);
  Hit(p.page, p.offset, vm_.AccessPageForReading(p.page));
}

// Refuses offsets that do not fall on a record boundary as well as positions past the end.
bool CellStore::LocateRecord(StorePosition p) {
  if (p.page < 0 || p.offset < 0 || p.offset > kLastRecordOffset || p.offset % kRecordBytes != 0 ||
      LinearIndex(p) >= index_.End()) {
    found_.offset = -1;
    return false;
  }
  LoadFound(LinearIndex(p));
  return true;
}

// A row inside a run puts the cursor on the run's record. A column out of range leaves -1, which
// both cursor readers take as the end.
void CellStore::PositionCursor(int column, int row) {
  cursor_column_ = (column >= 0 && column <= kLastKey) ? column : -1;
  if (cursor_column_ < 0) return;
  if (FindCell(column, row < 1 ? 1 : row)) {
    cursor_ = FoundLinear();
  } else {
    cursor_ = LinearIndex(insertion_);
  }
}

bool CellStore::NextRecord() {
  if (cursor_column_ < 0 || cursor_ >= index_.Linear(cursor_column_ + 1)) {
    found_.offset = -1;
    return false;
  }
  LoadFound(cursor_);
  // This is the record's own row, so a run gives its first row; RecordForRow gives the row asked
  // for instead.
  cursor_row_ = ReadI16(found_.pointer + 2);
  ++cursor_;
  return true;
}

bool CellStore::RecordForRow(int row) {
  if (cursor_column_ >= 0) {
    const int32_t end = index_.Linear(cursor_column_ + 1);
    while (cursor_ < end) {
      const CellRecord rec = RecordAtLinear(cursor_);
      // Only records that end before the row are passed, and a hit leaves the cursor in place. A
      // run over rows 5 to 8 thus answers 6, 7 and 8 in turn, but an earlier row cannot be asked
      // again.
      if (rec.LastRow() < row) {
        ++cursor_;
        continue;
      }
      if (rec.row <= row) {
        LoadFound(cursor_);
        cursor_row_ = row;
        return true;
      }
      break;
    }
  }
  found_.offset = -1;
  return false;
}

void CellStore::WalkStart() {
  walk_started_ = false;
  walk_done_ = false;
}

void CellStore::WalkStartNormalised() {
  range_ = NormalizeRange(range_);
  WalkStart();
  // The cursor is placed too, so the first column can be read with NextRecord.
  PositionCursor(range_.first_column, range_.first_row);
}

// True means the walk has a cell to offer, not that a record exists there; Found tells that.
bool CellStore::WalkNext() {
  if (walk_done_) return false;
  const int column_step = range_.last_column >= range_.first_column ? 1 : -1;
  const int row_step = range_.last_row >= range_.first_row ? 1 : -1;
  if (!walk_started_) {
    walk_started_ = true;
    walk_cell_ = {range_.first_column, range_.first_row};
  } else {
    int column = walk_cell_.column + column_step;
    int row = walk_cell_.row;
    // Multiplying by the step lets one test serve both directions. For B2..A1 column 0 gives (0 -
    // 1) * -1 = 1, so the walk returns to column 2 and goes up to row 1.
    if ((column - range_.last_column) * column_step > 0) {
      column = range_.first_column;
      row += row_step;
      if ((row - range_.last_row) * row_step > 0) {
        walk_done_ = true;
        found_.offset = -1;
        return false;
      }
    }
    walk_cell_ = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
  }
  FindCell(walk_cell_.column, walk_cell_.row);
  return true;
}

}  // namespace sheetrun::cells
