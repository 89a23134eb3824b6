#pragma once
// Writes a DIF file: the four header items, then tuples of data items, lines ending in carriage
// return and line feed. Errors stay in the file's error state for the caller to look at after
// each item.
#include <string>
#include <string_view>

#include "program/CodecFile.h"
#include "screen/FormatNumber.h"
#include "screen/FormatSettings.h"

namespace sheetrun::files {

class DifWriter {
 public:
  explicit DifWriter(program::CodecFile& file);

  void Header(int vectors, int tuples);
  void BeginTuple();  // "-1,0" and "BOT"
  // A missing cell, a blank number and an empty text all go as the empty quoted text.
  void Empty() { Text(""); }
  void Text(std::string_view text);
  void Number(double value);
  // ERR and NA as the value indicators other programs know for them.
  void Err() { Special("ERROR"); }
  void Na() { Special("NA"); }
  void End();  // "-1,0" and "EOD"

  // The number's text in the data item: 15 decimals in scientific notation, blanks removed.
  std::string NumberText(double value) const;

 private:
  void Line(std::string_view text);
  void Special(std::string_view indicator);

  program::CodecFile& file_;
  // DIF numbers always use a point, whatever the worksheet's own settings show.
  screen::FormatSettings settings_;
  screen::NumberFormatter formatter_;
};

}  // namespace sheetrun::files
