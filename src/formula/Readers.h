#pragma once
// The readers of typed numbers, dates and times: number entry and @VALUE, @DATEVALUE and
// @TIMEVALUE all go through them.
#include <string>
#include <string_view>

#include "formula/Number.h"

namespace sheetrun::formula {

// The settings the readers follow (the worksheet's number and date settings) and the current
// year for dates typed without one.
struct ReaderSettings {
  char decimal_point = '.';
  char thousands = ',';
  std::string currency = "$";
  int date_order = 1;    // 1 m/d/y, 2 d/m/y, 3 d.m.y, 4 y-m-d
  int time_style = 1;    // 1 ":", 2 ".", 3 ",", 4 the letters H, M and S
  int current_year = 0;  // years since 1900
};

// A plain number: sign, digits (grouped by the thousands character), decimal point and fraction,
// exponent, "%"; blanks may follow. Anything else is ERR.
Number ReadNumber(std::string_view text, const ReaderSettings& s);

// @VALUE's reading of a text: blanks at both ends, one currency symbol at the start or end,
// enclosing parentheses for a negative number, and fractions a/b and w a/b besides plain numbers.
// An empty text is the Integer 0.
Number ReadValue(std::string_view text, const ReaderSettings& s);

// A date in one of the accepted forms, as a serial (Long), or ERR.
Number ReadDate(std::string_view text, const ReaderSettings& s);

// A time of day in the form of the time style or with AM/PM, as a Real, or ERR.
Number ReadTime(std::string_view text, const ReaderSettings& s);

}  // namespace sheetrun::formula
