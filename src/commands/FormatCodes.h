#pragma once
// The format menu's codes and what each does to the three attribute words of a cell (or to a
// window's global format words). The main formats replace the format; the items of the Other
// menu but Logical add to it, so that "," followed by Other Plus is a comma format with plus signs.
#include <cstdint>

#include "cells/AttributeTable.h"

namespace sheetrun::commands {

// The item codes of the format menus (20 and 93) and the date and time codes 22 to 30.
namespace format_code {
inline constexpr int kHide = 2;
inline constexpr int kPlus = 5;
inline constexpr int kSign = 6;
inline constexpr int kParentheses = 7;
inline constexpr int kAccounting = 8;
inline constexpr int kComma = 9;
inline constexpr int kPoint = 10;
inline constexpr int kZeroSuppress = 11;
inline constexpr int kPercent = 12;
inline constexpr int kCurrency = 13;
inline constexpr int kGeneral = 14;
inline constexpr int kFixed = 15;
inline constexpr int kScientific = 17;
inline constexpr int kBar = 18;
inline constexpr int kDate = 19;  // the Date item: its menu gives 22..26, Time 27..30
inline constexpr int kReset = 20;
inline constexpr int kLogical = 21;
inline constexpr int kOther = 22;  // the Other item: its menu gives the codes above
inline constexpr int kFirstDateTime = 22;
inline constexpr int kLastDateTime = 30;
inline constexpr int kBlank = 31;
}  // namespace format_code

// A chosen format: its code and, for the formats that take them, the decimal places (0 to 15).
struct FormatChoice {
  int code = 0;
  int decimals = 2;
  friend bool operator==(const FormatChoice&, const FormatChoice&) = default;
};

// Does the format take a number of decimal places?
bool TakesDecimals(int code);

// Changes the words by the format. `cell_words`: the words are a cell's, which then stops
// following the window's global format; a window's global words keep that bit as they have it.
void ApplyFormatCode(const FormatChoice& choice, cells::AttributeWords& words, bool cell_words);

}  // namespace sheetrun::commands
