#pragma once
// Writes the records of a worksheet file field by field. Cell positions are the caller's (0-based
// and relative to the saved range); RANGE and NAME carry absolute positions.
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/WorksheetFormat.h"
#include "files/WorksheetRecord.h"
#include "files/WorksheetStream.h"

namespace sheetrun::files {

class WorksheetRecordWriter {
 public:
  // The longest label text a record can carry (the body length is one 16-bit word).
  static constexpr size_t kMaxLabelText = 0xFFFF - 7;

  explicit WorksheetRecordWriter(WorksheetOutput& out) : out_(out) { record_.reserve(64); }

  void Bof();
  void Range(const RecordRange& range);
  // The name is cut to 16 bytes and padded with NULs.
  void Name(std::string_view name, const RecordRange& range);
  // Says that the next cell record overrides its cell's formula.
  void Override(int column, int row);
  void Blank(int column, int row);
  void Integer(int column, int row, int16_t value);
  void Number(int column, int row, double value);
  void NumberBits(int column, int row, uint64_t bits);
  void Err(int column, int row) { NumberBits(column, row, wks::kErrBits); }
  void Na(int column, int row) { NumberBits(column, row, wks::kNaBits); }
  // INTEGER for a whole number whose magnitude is below 32768, NUMBER for any other; a value
  // that is not finite goes as ERR.
  void Value(int column, int row, double value);
  void Label(int column, int row, char prefix, std::string_view text);
  void Eof();

 private:
  void Head(uint16_t type, uint16_t length);
  void CellHead(uint16_t type, uint16_t length, int column, int row);
  void Flush() {
    out_.Write(record_.data(), record_.size());
    record_.clear();
  }

  WorksheetOutput& out_;
  std::vector<uint8_t> record_;
};

}  // namespace sheetrun::files
