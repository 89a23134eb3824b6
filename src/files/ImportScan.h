#pragma once
// How File Import with Numbers takes a line apart: numbers at the front of the remaining text,
// double-quoted labels, and every other character dropped as a separator.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formula/Number.h"
#include "formula/Readers.h"

namespace sheetrun::files {

// How many characters at the front of the text form a number; 0 when it does not start with one.
size_t NumberScan(std::string_view text);

struct ImportItem {
  enum class Kind {
    kNumber,
    kLabel,
    kUnreadable,  // a number-like front the number reader refused: the import ends here
  };
  Kind kind = Kind::kNumber;
  formula::Number number;
  std::string text;  // the label, or the characters that could not be read
};

// The items of one line, left to right; an unreadable number is the last item.
std::vector<ImportItem> ParseNumbersLine(std::string_view line,
                                         const formula::ReaderSettings& settings);

}  // namespace sheetrun::files
