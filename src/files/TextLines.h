#pragma once
// Lines of a text file as DIF reads them: a line feed ends a line, a carriage return before it
// is part of the line end. No line of a DIF file comes near the limit (a type line is two numbers,
// a value line one label), so a longer line ends the reading there: a file without line feeds,
// or a device that never ends, is refused after the limit rather than read to its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "program/CodecFile.h"

namespace sheetrun::files {

class TextLines {
 public:
  static constexpr size_t kMaxLine = 4096;

  enum class Result {
    kLine,
    kEnd,
    kIoError,
    kTooLong,  // more than kMaxLine characters before the line feed; nothing more is read
  };

  explicit TextLines(program::CodecFile& file) : file_(file) {}

  // The next line without its line end. A last line without a line feed is still a line.
  Result Next(std::string& line);

 private:
  bool Fill();
  Result TooLong(std::string& line);

  program::CodecFile& file_;
  uint8_t buffer_[2048];
  size_t fill_ = 0;
  size_t next_ = 0;
  bool end_ = false;
  bool too_long_ = false;
};

}  // namespace sheetrun::files
