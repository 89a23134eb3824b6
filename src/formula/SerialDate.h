#pragma once
// Serial day numbers: 1 is 1 January 1900, and 1900 is counted as a leap year (so 60 is
// 29 February 1900 and 61 is 1 March 1900); years 1900 to 2099 (0 to 199 since 1900) are
// supported, the largest serial being 73050. Times are fractions of a day.
#include <cstdint>
#include <optional>

namespace sheetrun::formula {

inline constexpr int32_t kLastSerial = 73050;

struct DateParts {
  int year = 0;  // years since 1900
  int month = 1;
  int day = 0;
};

int MonthLength(int year, int month);  // year since 1900; February has 29 days when year % 4 == 0

// The serial of (year since 1900, month, day); nothing for an impossible date.
std::optional<int32_t> DateSerial(int year, int month, int day);

// The parts of a serial 0..73050 (serial 0 is day 0 of month 1 of year 0); nothing outside.
std::optional<DateParts> SplitSerial(int32_t serial);

// ((h * 60 + m) * 60 + s) / 86400 with 0 <= h < 24, 0 <= m < 60, 0 <= s < 60; else nothing.
std::optional<double> TimeFraction(int hours, int minutes, int seconds);

// Hour, minute and second of a time, counted from half a second on, so that a time within half a
// second of a full minute reads as that minute.
int HourOf(double x);
int MinuteOf(double x);
int SecondOf(double x);

}  // namespace sheetrun::formula
