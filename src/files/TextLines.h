#pragma once
// Lines of a text file as DIF reads them: a line feed ends a line, a carriage return before it
// is part of the line end. Lines longer than the limit are cut and the rest of them passed over,
// so a file without line feeds cannot make one line hold the whole file.
#include <cstddef>
#include <string>

#include "program/CodecFile.h"

namespace sheetrun::files {

class TextLines {
 public:
  static constexpr size_t kMaxLine = 4096;

  enum class Result { kLine, kEnd, kIoError };

  explicit TextLines(program::CodecFile& file) : file_(file) {}

  // The next line without its line end. A last line without a line feed is still a line.
  Result Next(std::string& line);

 private:
  bool Fill();

  program::CodecFile& file_;
  uint8_t buffer_[2048];
  size_t fill_ = 0;
  size_t next_ = 0;
  bool end_ = false;
};

}  // namespace sheetrun::files
