#pragma once
// What the formula engine needs from the cell store: lookups by address and by position, the
// text of text cells, storing results into formula cells, walking the records of a column, and
// a few facts about the worksheet. The engine holds store positions only inside bound code and
// only while the store's layout generation stays the same.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "cells/CellRecord.h"
#include "cells/CellTypes.h"
#include "cells/LittleEndian.h"
#include "cells/VirtualMemory.h"

namespace sheetrun::formula {

// Bits of the cell flags word that the engine reads, under the engine's names; the store's record
// defines them.
namespace cellflag {
inline constexpr uint16_t Override = cells::cell_flags::kOverride;
inline constexpr uint16_t KindMask = cells::cell_flags::kKindMask;
inline constexpr uint16_t KindShift = cells::cell_flags::kKindShift;
inline constexpr uint16_t Protected = cells::cell_flags::kProtected;
inline constexpr uint16_t StateMask = cells::cell_flags::kValueStateMask;
inline constexpr uint16_t StateShift = cells::cell_flags::kValueStateShift;
inline constexpr uint16_t Formula = cells::cell_flags::kFormula;
inline constexpr uint16_t RunMask = cells::cell_flags::kRunMask;  // kind 3 with the run bit
}  // namespace cellflag

enum class CellKind : uint8_t { Number = 0, LongInteger = 1, Text = 2, InlineText = 3 };
enum class ValueState : uint8_t { Plain = 0, Blank = 1, Err = 2, NA = 3 };

// A copy of one 12-byte record: flags, row and payload.
struct CellRecordView {
  uint16_t flags = 0;
  int16_t row = 0;
  uint8_t payload[8] = {};

  CellKind Kind() const {
    return static_cast<CellKind>((flags & cellflag::KindMask) >> cellflag::KindShift);
  }
  ValueState State() const {
    return static_cast<ValueState>((flags & cellflag::StateMask) >> cellflag::StateShift);
  }
  bool IsRun() const { return (flags & cellflag::RunMask) == cellflag::RunMask; }
  bool IsText() const { return Kind() == CellKind::Text || Kind() == CellKind::InlineText; }
  double Number() const { return cells::ReadF64(payload); }
  int32_t LongValue() const { return cells::ReadI32(payload); }
  // A run's row count (bytes 6-7).
  int RunCount() const { return payload[2] | (payload[3] << 8); }
  // The label prefix code 0..4 of a text cell whose prefix lies in the flags.
  int PrefixCode() const { return (flags >> 4) & 7; }
};

// A record's place in the store: page number (12 bits) and byte offset.
struct StorePosition {
  uint16_t page = 0;
  uint16_t offset = 0;
  bool operator==(const StorePosition&) const = default;
};

// The 3-byte packed form of a position in code: byte 0 = page bits 0-7; the word = page bits
// 8-11 in bits 0-3 and offset / 4 in bits 4-15.
inline uint32_t PackPosition(StorePosition p) {
  return (uint32_t{p.page & 0xFFu} << 16) |
         (((p.page >> 8) & 0xFu) | (uint32_t{p.offset / 4u} << 4));
}
inline StorePosition UnpackPosition(uint8_t byte, uint16_t word) {
  return StorePosition{static_cast<uint16_t>(byte | ((word & 0xF) << 8)),
                       static_cast<uint16_t>((word >> 4) * 4)};
}

// A value to store into a cell.
struct CellResult {
  enum Type : uint8_t { Integer, Long, Real, Text, NA, Err } type = Err;
  int32_t whole = 0;
  double real = 0;
  std::string_view text;
};

// A number or error result written over a record that holds no text of its own (the record's
// 12 bytes in the store's format): the flags and the payload change in place. False, and
// nothing written, for a text result or a record of a text kind, which go through the text
// storage instead. `unchanged` tells whether the record came out as it was; it is found before
// anything is written, since reading back bytes just written in pieces stalls the processor.
inline bool StoreNumberInPlace(uint8_t* record, CellResult::Type type, int32_t whole, double real,
                               bool* unchanged = nullptr) {
  const uint16_t old_flags = cells::ReadU16(record);
  if (type == CellResult::Text || cells::IsTextKind(old_flags)) return false;
  uint16_t flags;
  uint8_t payload[8];
  std::memcpy(payload, record + 4, 8);
  switch (type) {
    case CellResult::NA:
    case CellResult::Err:
      flags = cells::WithState(
          old_flags, type == CellResult::NA ? cells::ValueState::kNA : cells::ValueState::kErr);
      break;
    case CellResult::Real:
      flags = cells::WithKind(cells::WithState(old_flags, cells::ValueState::kPlain),
                              cells::CellKind::kNumber);
      cells::WriteF64(payload, real);
      break;
    default:
      flags = cells::WithKind(cells::WithState(old_flags, cells::ValueState::kPlain),
                              cells::CellKind::kLong);
      cells::WriteI32(payload, whole);
      cells::WriteU32(payload + 4, 0);
      break;
  }
  // A record that comes out as it was is not written: its memory stays clean, which a
  // recalculation of a big worksheet, where most results stay as they were, gains from.
  const bool same = flags == old_flags && std::memcmp(payload, record + 4, 8) == 0;
  if (unchanged != nullptr) *unchanged = same;
  if (!same) {
    cells::WriteU16(record, flags);
    std::memcpy(record + 4, payload, 8);
  }
  return true;
}
inline bool StoreNumberInPlace(uint8_t* record, const CellResult& v, bool* unchanged = nullptr) {
  return StoreNumberInPlace(record, v.type, v.whole, v.real, unchanged);
}

class CellAccess {
 public:
  virtual ~CellAccess() = default;

  // The 12 bytes of the record at a position taken from Find under the current generation, in
  // the store's format, for reading; null when the position holds no record or the store keeps
  // no such bytes (the caller then goes through At). Valid until the next call of this
  // interface. The writable form marks the record's page as changed.
  virtual const uint8_t* RecordBytes(StorePosition /*position*/) { return nullptr; }
  virtual uint8_t* WritableRecordBytes(StorePosition /*position*/) { return nullptr; }
  // The same, and the generation, asked for every operand and result: where the records lie in
  // the cell store's pages they are reached there directly, without a call through the interface.
  const uint8_t* Record(StorePosition p) {
    if (direct_memory_ == nullptr) return RecordBytes(p);
    if (!DirectlyInPages(p)) return nullptr;
    return direct_memory_->AccessPageForReading(p.page) + p.offset;
  }
  uint8_t* WritableRecord(StorePosition p) {
    if (direct_memory_ == nullptr) return WritableRecordBytes(p);
    if (!DirectlyInPages(p)) return nullptr;
    return direct_memory_->AccessPage(p.page) + p.offset;
  }
  // The cell store's pages where Record reaches into them, for a caller that reaches many
  // records in a row; null when the records lie elsewhere.
  cells::VirtualMemory* DirectMemory() const { return direct_memory_; }
  uint64_t CurrentGeneration() const {
    return direct_generation_ != nullptr ? *direct_generation_ : Generation();
  }

  // Looks up a key column (1..798) and row; false when there is no record (a run covering the
  // row counts as found).
  virtual bool Find(int column, int row, CellRecordView& record, StorePosition& position) = 0;
  // The record at a position taken from Find while the generation has not changed.
  virtual bool At(StorePosition position, CellRecordView& record) = 0;
  // The key column and row of the record at a position (valid under the same condition).
  virtual bool AddressOf(StorePosition position, int& column, int& row) = 0;
  // Counts every change that moves records; bound positions are valid only within one value.
  virtual uint64_t Generation() const = 0;

  // Appends the text of a text record to `out`.
  virtual void ReadText(const CellRecordView& record, StorePosition position, std::string& out) = 0;

  // Stores a result into the formula cell at a position (found under the current generation).
  virtual void StoreResult(StorePosition position, const CellResult& value) = 0;
  // Stores a value into a cell, creating it (as a blank protected text cell) when missing.
  virtual void StoreResultAt(int column, int row, const CellResult& value) = 0;

  // Calls visit(record) for every record of one key column with row in first..last, in row
  // order; a run is visited once with its own row. Stops when visit returns false.
  template <typename F>
  void ForEachInColumn(int column, int first, int last, F&& visit) {
    StorePosition p;
    CellRecordView r;
    for (bool ok = FirstInColumn(column, first, last, r, p); ok;
         ok = NextInColumn(column, last, r, p))
      if (!visit(static_cast<const CellRecordView&>(r), p)) return;
  }
  virtual bool FirstInColumn(int column, int first, int last, CellRecordView& record,
                             StorePosition& position) = 0;
  virtual bool NextInColumn(int column, int last, CellRecordView& record,
                            StorePosition& position) = 0;

  // The worksheet's current last row (what a stored range's last row of 0 or less means) and
  // last column.
  virtual int LastRow() const { return 8192; }
  virtual int LastColumn() const { return 256; }

  // A location: a cell address, a range of two addresses, or a range name. Fills the range
  // (key columns) and returns false when the text is none of these.
  virtual bool ParseLocation(std::string_view text, int16_t range[4]);

  // Facts for @CELL and @CELLPOINTER.
  virtual int ColumnWidth(int /*column*/) const { return 9; }
  virtual bool ColumnHidden(int /*column*/) const { return false; }
  virtual void CellPointer(int& column, int& row) const { column = 1, row = 1; }
  virtual std::string_view FileName() const { return {}; }
  virtual bool LookupName(std::string_view /*name*/, int16_t /*range*/[4]) { return false; }

 protected:
  // For a cell access over the cell store: its records' pages and its generation counter, which
  // RecordBytes, WritableRecordBytes and Generation must answer from in the same way.
  void UseDirectRecords(cells::VirtualMemory* memory, const uint64_t* generation) {
    direct_memory_ = memory;
    direct_generation_ = generation;
  }

 private:
  bool DirectlyInPages(StorePosition p) const {
    return p.page < direct_memory_->CellPageCount() && p.offset <= cells::kLastRecordOffset;
  }
  cells::VirtualMemory* direct_memory_ = nullptr;
  const uint64_t* direct_generation_ = nullptr;
};

// Reads a cell address (A1, $A$1; letters in either case) as the store reads it: the key
// column and row, accepted within 1..last_column and 1..last_row.
bool ParseCellAddress(std::string_view text, int last_column, int last_row, int& column, int& row);

}  // namespace sheetrun::formula
