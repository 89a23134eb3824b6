#pragma once
// Reads the data part of a DIF file item by item. The header is taken to be exactly twelve
// lines, whatever they say. Numbers come as type 0 with the value indicator "V" ("NA" and
// "ERROR" stand for those values, as written here); any other type is a text line.
#include <string>

#include "files/TextLines.h"

namespace sheetrun::files {

struct DifItem {
  enum class Kind {
    kBot,
    kEod,
    kNumber,
    kNa,
    kErr,
    kText,
    kFormatError,  // a special item or value indicator not understood, or a line too long
    kEndOfFile,    // the file ended before EOD
    kIoError,
  };
  Kind kind = Kind::kEndOfFile;
  double number = 0;
  std::string text;
};

class DifReader {
 public:
  explicit DifReader(TextLines& lines) : lines_(lines) {}

  // False when the file ends (or fails, or has a line too long for DIF) inside the twelve
  // header lines.
  bool SkipHeader();
  DifItem Next();
  bool HadIoError() const { return io_error_; }
  // A line longer than any DIF line ended the reading: a format error wherever it came.
  bool HadLongLine() const { return long_line_; }

  // The type number at the front of a type line, read as an integer the way C's atoi reads.
  static int TypeOf(std::string_view line);
  // The number after the first comma; false when it is not a number.
  static bool NumberOf(std::string_view line, double& value);

 private:
  bool Line(std::string& line);

  TextLines& lines_;
  bool io_error_ = false;
  bool long_line_ = false;
};

}  // namespace sheetrun::files
