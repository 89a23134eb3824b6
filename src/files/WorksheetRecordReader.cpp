/*
 * Turns the file's bytes into one WorksheetRecord per call. Next reads a four-byte head, type then
 * length, then the whole body, and ParseBody decodes that body by type. Because the body is taken
 * in full before decoding, a decoder that leaves bytes unread cannot shift the next record. Next
 * does not stop by itself at an EOF record, so its caller must.
 */
#include "files/WorksheetRecordReader.h"

#include <bit>
#include <cstring>
#include <span>

#include "files/WorksheetFormat.h"
#include "program/ByteIo.h"

namespace sheetrun::files {

using program::ByteReader;

// Looks at bits, since a not-a-number compares unequal even to itself. NA is known by its top 16
// bits alone, so 0xFFF0'0000'0000'0001 is kNa too, while ERR must match in all 64.
StoredDouble ClassifyDouble(uint64_t bits) {
  uint16_t top = static_cast<uint16_t>(bits >> 48);
  if (top == 0xFFF0) return StoredDouble::kNa;
  if (bits == wks::kErrBits) return StoredDouble::kErr;
  // A full exponent means infinity or not-a-number. NA has one as well, so this test must come
  // after it.
  if ((bits & 0x7FF0'0000'0000'0000ULL) == 0x7FF0'0000'0000'0000ULL) {
    return StoredDouble::kNotANumber;
  }
  return StoredDouble::kValue;
}

namespace {

// Takes five bytes; the one Ok() at the end answers for all three reads.
bool ReadCellHead(ByteReader& r, WorksheetRecord& record) {
  r.Skip(1);  // the format byte: this program keeps formats in the application
  record.column = r.I16Le();
  record.row = r.I16Le();
  return r.Ok();
}

// The low word comes first: words 0 and 0x3FF00000 make 0x3FF0'0000'0000'0000, which is 1.0. The
// caller must check Ok() before using the value.
void ReadDouble(ByteReader& r, WorksheetRecord& record) {
  uint64_t low = r.U32Le();
  uint64_t high = r.U32Le();
  record.number_bits = low | (high << 32);
  record.number = std::bit_cast<double>(record.number_bits);
  record.number_class = ClassifyDouble(record.number_bits);
}

// The text up to the NUL, which must lie inside the body.
bool ReadTextToNul(ByteReader& r, std::string& text) {
  size_t rest = r.Remaining();
  std::span<const uint8_t> bytes = r.Bytes(rest);
  // An empty span may have a null pointer, which memchr must not be given. Bytes after the first
  // NUL are ignored.
  const void* nul = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
  if (nul == nullptr) return false;
  size_t n = static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes.data());
  text.assign(reinterpret_cast<const char*>(bytes.data()), n);
  return true;
}

// Stores the corners as read, without checking their order or sign; Ok() is left to the caller.
void ReadRange(ByteReader& r, RecordRange& range) {
  range.first_column = r.I16Le();
  range.first_row = r.I16Le();
  range.last_column = r.I16Le();
  range.last_row = r.I16Le();
}

}  // namespace

// The record is usable only after true, as a failure can leave it half filled. Text and prefix are
// cleared for each record, but other fields the type does not carry keep the values of the record
// before.
bool WorksheetRecordReader::ParseBody(uint16_t type, const uint8_t* body, size_t length,
                                      WorksheetRecord& record) {
  ByteReader r(std::span<const uint8_t>(body, length));
  record.type = type;
  record.length = static_cast<uint16_t>(length);
  record.text.clear();
  record.prefix = 0;
  switch (type) {
    case wks::kBof:
      record.kind = RecordKind::kBof;
      // A BOF of another length is still a BOF; the retrieve decides whether it accepts it.
      record.integer = length >= 2 ? r.I16Le() : 0;
      return true;
    case wks::kEof:
      record.kind = RecordKind::kEof;
      return true;
    case wks::kRange:
      record.kind = RecordKind::kRange;
      ReadRange(r, record.range);
      return r.Ok();
    case wks::kName:
    case wks::kName2: {
      record.kind = RecordKind::kName;
      std::span<const uint8_t> name = r.Bytes(wks::kNameBytes);
      ReadRange(r, record.range);
      if (!r.Ok()) return false;
      // A name that fills its whole field has no NUL and is taken at full width.
      const void* nul = std::memchr(name.data(), 0, name.size());
      size_t n =
          nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - name.data()) : name.size();
      record.text.assign(reinterpret_cast<const char*>(name.data()), n);
      return true;
    }
    case wks::kOverride:
      record.kind = RecordKind::kOverride;
      return ReadCellHead(r, record);
    case wks::kBlank:
      record.kind = RecordKind::kBlank;
      return ReadCellHead(r, record);
    case wks::kInteger:
      record.kind = RecordKind::kInteger;
      if (!ReadCellHead(r, record)) return false;
      record.integer = r.I16Le();
      return r.Ok();
    case wks::kNumber:
    case wks::kFormula:
      // A FORMULA's code after the value is another program's; only the value is used.
      record.kind = type == wks::kNumber ? RecordKind::kNumber : RecordKind::kFormula;
      if (!ReadCellHead(r, record)) return false;
      ReadDouble(r, record);
      return r.Ok();
    case wks::kLabel:
      record.kind = RecordKind::kLabel;
      if (!ReadCellHead(r, record)) return false;
      if (!ReadTextToNul(r, record.text)) return false;
      // The first character is the label prefix; a LABEL of only its NUL has none.
      if (!record.text.empty()) {
        // A text of 'Total becomes the prefix ' and the text Total.
        record.prefix = record.text[0];
        record.text.erase(0, 1);
      }
      return true;
    case wks::kString:
      record.kind = RecordKind::kString;
      if (!ReadCellHead(r, record)) return false;
      return ReadTextToNul(r, record.text);
    default:
      record.kind = RecordKind::kOther;
      return true;
  }
}

WorksheetRecordReader::Result WorksheetRecordReader::Next(WorksheetRecord& record) {
  // Checked before reading, so 16,842,752 records can be returned and the call after them fails,
  // even on a source that never ends.
  if (records_ == kMaxRecords) return Result::kBadFile;
  uint8_t head[4];
  if (!in_.Read(head, sizeof head)) return Failure();
  uint16_t type = program::LoadU16Le(head);
  uint16_t length = program::LoadU16Le(head + 2);
  body_.resize(length);
  if (length > 0 && !in_.Read(body_.data(), length)) return Failure();
  if (!ParseBody(type, body_.data(), length, record)) return Result::kBadFile;
  // Has to follow ParseBody, which sets the kind. A first record of another kind passes here.
  if (record.kind == RecordKind::kBof && records_ > 0) return Result::kBadFile;
  ++records_;
  return Result::kRecord;
}

}  // namespace sheetrun::files
