#pragma once
// Reads the records of a worksheet file one at a time, checking every length before it is used:
// a body longer than the file, a cell record shorter than its fields, a LABEL or STRING without
// its closing NUL and a NAME or RANGE too short all make the file a bad one.
//
// A file that goes on past what any worksheet file can be is a bad one too, found where it stops
// being one rather than at its end (a long run of zero bytes after a good start, a device):
//   - a file has one BOF, its first record: another one (four zero bytes read as a BOF) is bad;
//   - a file holds no more records than kMaxRecords: two for each cell of the largest worksheet
//     of the family (a value and the record 211 before it, or a FORMULA and its STRING), 256
//     columns of 32768 rows, and kOtherRecords for the names, settings and all the rest.
#include <cstdint>
#include <vector>

#include "files/WorksheetRecord.h"
#include "files/WorksheetStream.h"

namespace sheetrun::files {

class WorksheetRecordReader {
 public:
  enum class Result {
    kRecord,
    kBadFile,  // the bytes are not a worksheet file (or a packed stream broke)
    kIoError,  // the file layer failed; its error is the file's
  };

  static constexpr uint32_t kOtherRecords = 65536;
  static constexpr uint32_t kMaxRecords = 2u * 256u * 32768u + kOtherRecords;

  explicit WorksheetRecordReader(WorksheetInput& in) : in_(in) { body_.reserve(256); }

  // The next record. The file must end with an EOF record: bytes running out before it are a
  // bad file.
  Result Next(WorksheetRecord& record);

  // Parses one record's body (exposed for the tests); false when the body is too short or
  // malformed for its type.
  static bool ParseBody(uint16_t type, const uint8_t* body, size_t length, WorksheetRecord& record);

 private:
  Result Failure() const { return in_.IoFailed() ? Result::kIoError : Result::kBadFile; }

  WorksheetInput& in_;
  std::vector<uint8_t> body_;
  uint32_t records_ = 0;  // read so far
};

}  // namespace sheetrun::files
