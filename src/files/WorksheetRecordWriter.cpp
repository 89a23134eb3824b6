/*
 * Builds each record in record_, head first and then the fields, and sends it out with one Write
 * in Flush, which empties the buffer for the next. The length goes in before the body, so each
 * method must state exactly the bytes it then appends, or a reader loses its place at the next
 * record. The order of the records is the caller's.
 */
#include "files/WorksheetRecordWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "files/WorksheetFormat.h"
#include "program/ByteIo.h"

namespace sheetrun::files {

using program::ByteWriter;

void WorksheetRecordWriter::Head(uint16_t type, uint16_t length) {
  ByteWriter w(record_);
  w.U16Le(type);
  w.U16Le(length);
}

// The format byte, column and row are 5 bytes of the length passed in. Positions must fit 16
// signed bits, or the casts change them.
void WorksheetRecordWriter::CellHead(uint16_t type, uint16_t length, int column, int row) {
  Head(type, length);
  ByteWriter w(record_);
  w.U8(wks::kFormatByte);
  w.I16Le(static_cast<int16_t>(column));
  w.I16Le(static_cast<int16_t>(row));
}

void WorksheetRecordWriter::Bof() {
  Head(wks::kBof, 2);
  ByteWriter(record_).U16Le(wks::kVersion);
  Flush();
}

void WorksheetRecordWriter::Range(const RecordRange& range) {
  Head(wks::kRange, 8);
  ByteWriter w(record_);
  w.I16Le(range.first_column);
  w.I16Le(range.first_row);
  w.I16Le(range.last_column);
  w.I16Le(range.last_row);
  Flush();
}

void WorksheetRecordWriter::Name(std::string_view name, const RecordRange& range) {
  Head(wks::kName, 24);
  ByteWriter w(record_);
  std::string_view kept = name.substr(0, std::min(name.size(), wks::kNameBytes));
  w.Text(kept);
  // The padding keeps the range at byte 16 of the body: a name of 3 bytes gets 13 NULs.
  for (size_t i = kept.size(); i < wks::kNameBytes; ++i) w.U8(0);
  w.I16Le(range.first_column);
  w.I16Le(range.first_row);
  w.I16Le(range.last_column);
  w.I16Le(range.last_row);
  Flush();
}

void WorksheetRecordWriter::Override(int column, int row) {
  CellHead(wks::kOverride, 5, column, row);
  Flush();
}

void WorksheetRecordWriter::Blank(int column, int row) {
  CellHead(wks::kBlank, 5, column, row);
  Flush();
}

void WorksheetRecordWriter::Integer(int column, int row, int16_t value) {
  CellHead(wks::kInteger, 7, column, row);
  ByteWriter(record_).I16Le(value);
  Flush();
}

// Taking bits rather than a double keeps the ERR and NA patterns exact.
void WorksheetRecordWriter::NumberBits(int column, int row, uint64_t bits) {
  CellHead(wks::kNumber, 13, column, row);
  ByteWriter w(record_);
  w.U32Le(static_cast<uint32_t>(bits));
  w.U32Le(static_cast<uint32_t>(bits >> 32));
  Flush();
}

void WorksheetRecordWriter::Number(int column, int row, double value) {
  NumberBits(column, row, std::bit_cast<uint64_t>(value));
}

void WorksheetRecordWriter::Value(int column, int row, double value) {
  // Must come first, since converting an infinity or a not-a-number to an integer is undefined.
  if (!std::isfinite(value)) {
    Err(column, row);
  } else if (std::fabs(value) < 32768.0 && value == std::trunc(value)) {
    // The cast fits, as only -32767 to 32767 get here; -32768 and 12.5 go as NUMBER.
    Integer(column, row, static_cast<int16_t>(value));
  } else {
    Number(column, row, value);
  }
}

void WorksheetRecordWriter::Label(int column, int row, char prefix, std::string_view text) {
  // The 7 bytes besides the text are the cell head's 5, the prefix and the NUL. Text cut to 65528
  // bytes thus gives a length of 65535, the most the word holds.
  std::string_view kept = text.substr(0, std::min(text.size(), kMaxLabelText));
  CellHead(wks::kLabel, static_cast<uint16_t>(kept.size() + 7), column, row);
  ByteWriter w(record_);
  w.U8(static_cast<uint8_t>(prefix));
  w.Text(kept);
  w.U8(0);
  Flush();
}

void WorksheetRecordWriter::Eof() {
  Head(wks::kEof, 0);
  Flush();
}

}  // namespace sheetrun::files
