#pragma once
// The lines of a file to import: a line feed ends a line, a tab becomes blanks up to the next
// tab stop (every 8 columns), every other control character is dropped, and a line is at most
// 512 characters: what follows is read as the next line. The limit holds for the characters a
// line takes from the file as well as for the text it makes, so that a run of dropped characters
// (a file of NUL bytes) ends its line too instead of being read on for ever.
#include <cstddef>
#include <cstdint>
#include <string>

#include "program/CodecFile.h"

namespace sheetrun::files {

class ImportLines {
 public:
  static constexpr size_t kMaxLine = 512;
  static constexpr size_t kTabStop = 8;

  enum class Result { kLine, kEnd, kIoError };

  explicit ImportLines(program::CodecFile& file) : file_(file) {}

  Result Next(std::string& line);

 private:
  bool Peek(uint8_t& c);

  program::CodecFile& file_;
  uint8_t buffer_[2048];
  size_t fill_ = 0;
  size_t next_ = 0;
  bool end_ = false;
};

}  // namespace sheetrun::files
