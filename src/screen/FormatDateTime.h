#pragma once
// Date and time formats of a cell: a day serial (1 = 1 January 1900, with 29 February 1900
// counted) and its fraction of a day, shown by one of the nine date and time format numbers in
// the date order and time style of the settings.
#include <cstdint>

#include "screen/FormatSettings.h"

namespace sheetrun::screen {

struct CalendarDate {
  int year = 0;   // years since 1900, 0..199
  int month = 1;  // 1..12
  int day = 0;    // 1..31; 0 only for serial 0
};

struct ClockTime {
  int hour = 0;  // 0..23
  int minute = 0;
  int second = 0;
};

// The date of the whole days of a serial, as the worksheet's date functions count them: the
// serial's integer part as @INT takes it (nudged one unit in the last place away from zero, and
// 0 below 1 in size). False when that lies outside 0..73050 (31 December 2099).
bool SerialToDate(double serial, CalendarDate& date);
// The time of day of a serial's fraction, rounded to the nearest second.
ClockTime SerialToTime(double serial);

// Longest text a date or time format gives ("DD-Mon-YYYY", "HH:MM:SS AM").
inline constexpr int kMaxDateTimeText = 11;

// Writes the text of date/time format `format_no` (1..9) for the value to out, which has room
// for kMaxDateTimeText characters, and returns its length; -1 when the format number is not one
// of the nine or the value is no date that can be shown.
int DateTimeText(double value, int format_no, const FormatSettings& settings, char* out);

}  // namespace sheetrun::screen
