/*
 * Reads a worksheet file record by record into the cells, either replacing entries at their own
 * places or combining them at an origin. After the opening record is checked, each record is
 * applied as it arrives: range and name records set up the coordinates, and cell records are
 * placed, turned into a value and stored. Order matters, because a name is measured against the
 * range seen before it, and the wanted range is settled at the first cell record. A failure stops
 * the load, and what was stored by then stays.
 */
#include "files/WorksheetLoader.h"

#include <cstring>

#include "cells/LabelPrefix.h"

namespace sheetrun::files {

namespace {

// Global protection goes back to what it was however the load ends.
class ProtectionOff {
 public:
  explicit ProtectionOff(WorksheetCells& cells) : cells_(cells), saved_(cells.GlobalProtection()) {
    cells_.SetGlobalProtection(0);
  }
  ~ProtectionOff() { cells_.SetGlobalProtection(saved_); }
  // A copy would put the saved protection back a second time, possibly while the load still needs
  // it off.
  ProtectionOff(const ProtectionOff&) = delete;
  ProtectionOff& operator=(const ProtectionOff&) = delete;

 private:
  WorksheetCells& cells_;
  int16_t saved_;
};

bool IsPrefixCharacter(char c) {
  return cells::PrefixCode(c) >= 0;
}

}  // namespace

// Consumes the first record, so the caller's loop starts at the second. Anything but a BOF record
// with a two-byte body, including a file with no record at all, counts as no worksheet.
LoadResult BeginWorksheet(WorksheetInput& input, WorksheetRecordReader& reader) {
  switch (input.Start()) {
    case WorksheetInput::StartResult::kOk:
      break;
    case WorksheetInput::StartResult::kWrongForm:
      return LoadResult::kWrongForm;
    case WorksheetInput::StartResult::kIoError:
      return LoadResult::kIoError;
  }
  WorksheetRecord record;
  WorksheetRecordReader::Result r = reader.Next(record);
  if (r == WorksheetRecordReader::Result::kIoError) return LoadResult::kIoError;
  if (r != WorksheetRecordReader::Result::kRecord || record.kind != RecordKind::kBof ||
      record.length != 2) {
    return LoadResult::kNotWorksheet;
  }
  return LoadResult::kOk;
}

// Only the letters a to z are folded; other characters must match byte for byte.
bool SameRangeName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

LoadResult WorksheetLoader::Load(WorksheetInput& input) {
  ProtectionOff protection(cells_);
  WorksheetRecordReader reader(input);
  if (LoadResult begun = BeginWorksheet(input, reader); begun != LoadResult::kOk) return begun;
  WorksheetRecord record;
  for (;;) {
    WorksheetRecordReader::Result r = reader.Next(record);
    if (r == WorksheetRecordReader::Result::kIoError) return LoadResult::kIoError;
    if (r == WorksheetRecordReader::Result::kBadFile) return LoadResult::kNotWorksheet;
    if (record.kind == RecordKind::kEof) break;
    LoadResult applied = Apply(record);
    if (applied != LoadResult::kOk) return applied;
  }
  input.End();
  return LoadResult::kOk;
}

// Runs at most once per load, at the first cell record, since the flag is set even when the lookup
// fails. From then on NAME records are ignored, so the block cannot shift between cells.
bool WorksheetLoader::ResolveName() {
  name_resolved_ = true;
  if (name_found_) return true;
  // No NAME record had it: the text may be an address of the file's worksheet.
  CellBlock block;
  if (!cells_.ParseAddress(request_.range_name, block)) return false;
  // Parsed addresses count from 1 and records from 0, hence the extra 1. With a file range
  // starting at column 1, row 1, "B2..D5" becomes columns 0 to 2 and rows 0 to 3.
  named_ = {static_cast<int16_t>(block.first_column - 1 - file_range_.first_column),
            static_cast<int16_t>(block.first_row - 1 - file_range_.first_row),
            static_cast<int16_t>(block.last_column - 1 - file_range_.first_column),
            static_cast<int16_t>(block.last_row - 1 - file_range_.first_row)};
  name_found_ = true;
  return true;
}

// False means the record has no place in the worksheet or lies outside the wanted range; the
// caller skips it and goes on loading.
bool WorksheetLoader::Place(const WorksheetRecord& record, int& column, int& row) {
  if (record.column < 0 || record.row < 0) return false;
  if (!request_.combine) {
    column = record.column + 1;
    row = record.row + 1;
  } else if (request_.range_name.empty()) {
    column = request_.origin_column + record.column;
    row = request_.origin_row + record.row;
  } else {
    if (record.column < named_.first_column || record.column > named_.last_column ||
        record.row < named_.first_row || record.row > named_.last_row) {
      return false;
    }
    // The block's top left cell lands on the origin: with origin column 5 and a block starting at
    // column 2, record column 3 goes to 5 + 3 - 2 = 6.
    column = request_.origin_column + record.column - named_.first_column;
    row = request_.origin_row + record.row - named_.first_row;
  }
  return column >= 1 && row >= 1 && column <= cells_.LastColumn() && row <= cells_.LastRow();
}

// False only when the store failed. A value left out on purpose returns true, so the load
// continues, and it is not counted as stored.
bool WorksheetLoader::StoreValue(int column, int row, LoadValue value, bool numeric) {
  TargetCell target = cells_.Target(column, row);
  // The application's own labels hold its macros: a data file never rewrites them.
  if (target.fixed_label) return true;
  if (request_.combine && request_.mode != CombineMode::kCopy) {
    if (!numeric) return true;
    if (target.text) return true;
    // With 10 in the target and 3 in the file, Add stores 13 and Sub stores 7. An ERR or NA from
    // the file is not computed with and goes on as it is.
    if (target.number && value.kind == LoadValue::Kind::kNumber) {
      value.number = request_.mode == CombineMode::kAdd ? target.value + value.number
                                                        : target.value - value.number;
    }
  }
  // A data file marks the values typed over formulas with a record of their own before them; a
  // formula's value without it is what the formula gave when the file was saved, and taking it
  // as an override would stop the formula for good. A combined value is put there on purpose.
  if (!cells_.StoreLoaded(column, row, value, request_.combine || target.overridden)) return false;
  ++stored_;
  return true;
}

LoadResult WorksheetLoader::Apply(const WorksheetRecord& record) {
  switch (record.kind) {
    case RecordKind::kRange:
      // Must be known before the names that follow, whose offsets are worked out from it as they
      // are read.
      file_range_ = record.range;
      return LoadResult::kOk;
    case RecordKind::kName:
      // There is no stop at the first match, so of several equal names before the first cell
      // record the last one counts.
      if (request_.combine && !request_.range_name.empty() && !name_resolved_ &&
          SameRangeName(record.text, request_.range_name)) {
        named_ = {static_cast<int16_t>(record.range.first_column - file_range_.first_column),
                  static_cast<int16_t>(record.range.first_row - file_range_.first_row),
                  static_cast<int16_t>(record.range.last_column - file_range_.first_column),
                  static_cast<int16_t>(record.range.last_row - file_range_.first_row)};
        name_found_ = true;
      }
      return LoadResult::kOk;
    default:
      break;
  }
  if (!IsCellKind(record.kind)) return LoadResult::kOk;
  // Waiting for the first cell record gives the NAME records ahead of it the chance to match
  // before the text is tried as an address.
  if (request_.combine && !request_.range_name.empty() && !name_resolved_ && !ResolveName()) {
    return LoadResult::kRangeNotFound;
  }
  int column = 0, row = 0;
  if (!Place(record, column, row)) return LoadResult::kOk;
  const bool arithmetic = request_.combine && request_.mode != CombineMode::kCopy;
  LoadValue value;
  bool numeric = false;
  switch (record.kind) {
    case RecordKind::kBlank:
      // When combining, a blank in the file leaves the target cell's content alone.
      if (!request_.combine) cells_.EraseEntry(column, row);
      return LoadResult::kOk;
    case RecordKind::kOverride: {
      if (arithmetic) return LoadResult::kOk;
      TargetCell target = cells_.Target(column, row);
      // The mark has to be set before the value record arrives, because StoreValue reads the
      // target again and lets a plain Get replace the formula only if it finds the mark.
      if (target.exists && target.calculated) cells_.MarkOverridden(column, row);
      return LoadResult::kOk;
    }
    case RecordKind::kInteger:
      value.number = record.integer;
      numeric = true;
      break;
    case RecordKind::kNumber:
    case RecordKind::kFormula:
      numeric = true;
      switch (record.number_class) {
        case StoredDouble::kValue:
          value.number = record.number;
          break;
        case StoredDouble::kNa:
          value.kind = LoadValue::Kind::kNa;
          break;
        case StoredDouble::kErr:
          // In Add or Sub a formula's ERR leaves the target untouched, while an ERR in a NUMBER
          // record is still passed on to be stored.
          if (record.kind == RecordKind::kFormula && arithmetic) return LoadResult::kOk;
          value.kind = LoadValue::Kind::kErr;
          break;
        case StoredDouble::kNotANumber:
          // A formula's stand-in for a text result (its STRING record follows); a NUMBER that
          // holds no number is an error value rather than a value nobody can compute with.
          if (record.kind == RecordKind::kFormula) return LoadResult::kOk;
          value.kind = LoadValue::Kind::kErr;
          break;
      }
      break;
    case RecordKind::kLabel:
      value.kind = LoadValue::Kind::kText;
      if (IsPrefixCharacter(record.prefix)) {
        value.prefix = record.prefix;
        value.text = record.text;
      } else {
        // A character that is no label prefix belongs to the text and goes back in front of it; a
        // zero is dropped. The value's own prefix stays 0, meaning none was given.
        value.text = record.prefix == 0 ? record.text : record.prefix + record.text;
      }
      break;
    // As with labels, numeric stays false, so StoreValue drops the text in Add and Sub.
    case RecordKind::kString:
      value.kind = LoadValue::Kind::kText;
      value.text = record.text;
      break;
    default:
      return LoadResult::kOk;
  }
  if (!StoreValue(column, row, std::move(value), numeric)) return LoadResult::kOutOfRoom;
  return LoadResult::kOk;
}

}  // namespace sheetrun::files
