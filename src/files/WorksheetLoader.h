#pragma once
// Puts the records of a worksheet file into the worksheet: File Get (the file's own positions),
// File Combine (at the cell pointer, the whole file or one named range, copied, added or
// subtracted). Global protection is off while it works and comes back on every way out.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/WorksheetCells.h"
#include "files/WorksheetRecordReader.h"
#include "files/WorksheetStream.h"

namespace sheetrun::files {

enum class CombineMode : int16_t { kCopy = 0, kAdd = 1, kSub = -1 };

struct LoadRequest {
  bool combine = false;  // false: File Get
  CombineMode mode = CombineMode::kCopy;
  int origin_column = 1;  // Combine: the cell pointer
  int origin_row = 1;
  std::string range_name;  // Combine of one named range; empty for the whole file
};

enum class LoadResult {
  kOk,
  kWrongForm,      // "Compatibility mode does not match file"
  kNotWorksheet,   // "Not a valid input file": no BOF first, or a record that lies
  kRangeNotFound,  // "Range not found"
  kIoError,        // the file-error text
  kOutOfRoom,      // the cell store ran out and has said so
};

// Starts reading a worksheet file: the input's form, then the BOF record every file begins with.
LoadResult BeginWorksheet(WorksheetInput& input, WorksheetRecordReader& reader);

// Range names of a file are found without regard to the case of their letters.
bool SameRangeName(std::string_view a, std::string_view b);

class WorksheetLoader {
 public:
  WorksheetLoader(WorksheetCells& cells, const LoadRequest& request)
      : cells_(cells), request_(request) {}

  // Reads the whole file. What was stored before a failure stays in the worksheet.
  LoadResult Load(WorksheetInput& input);

  int CellsStored() const { return stored_; }

 private:
  // Where a cell record goes, or false when it is skipped.
  bool Place(const WorksheetRecord& record, int& column, int& row);
  bool ResolveName();
  LoadResult Apply(const WorksheetRecord& record);
  bool StoreValue(int column, int row, LoadValue value, bool numeric);

  WorksheetCells& cells_;
  const LoadRequest& request_;
  RecordRange file_range_;
  // Named Combine: the named block relative to the file's first cell, once known.
  bool name_resolved_ = false;
  bool name_found_ = false;
  RecordRange named_;
  int stored_ = 0;
};

}  // namespace sheetrun::files
