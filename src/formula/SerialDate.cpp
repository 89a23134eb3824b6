/*
 * Converts dates and clock times to serial numbers and back, counting days in cycles of four
 * years, 1461 days each with the leap year first. DateSerial and SplitSerial undo each other for
 * valid dates and give nothing outside their range. The clock functions use only the fraction of a
 * day.
 */
#include "formula/SerialDate.h"

#include <cmath>

namespace sheetrun::formula {
namespace {

constexpr int kDaysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double kHalfSecond = 1.0 / 172800.0;

// A time of day scaled up from a value so large that it overflows has no fraction left (and the
// infinity must not become a not-a-number and then an int).
double Frac(double v) {
  return std::isfinite(v) ? v - std::floor(v) : 0.0;
}

}  // namespace

int MonthLength(int year, int month) {
  if (month == 2 && year % 4 == 0) return 29;
  return kLength[month];
}

std::optional<int32_t> DateSerial(int y, int m, int d) {
  if (y < 0 || y > 199 || m < 1 || m > 12 || d < 1 || d > MonthLength(y, m)) return std::nullopt;
  // The leap day counts from March of a cycle's first year and in the three years after: 1 March
  // 1900 is 0 + 1 + 59 + 1 = 61.
  int o = (y % 4 != 0) ? (y % 4) * 365 + 1 : (m > 2 ? 1 : 0);
  return (y / 4) * 1461 + o + kDaysBefore[m] + d;
}

std::optional<DateParts> SplitSerial(int32_t s) {
  if (s < 0 || s > kLastSerial) return std::nullopt;
  // The negative quotient takes off leap days already passed: for 367 it is -1, so the year is 365
  // / 365 = 1 and the day 367 - 365 - 1 = 1.
  int t = (-1095 - s) / 1461;
  int y = (t + s - 1) / 365;
  int day_of_year = s - 365 * y - ((y + 3) / 4);
  DateParts p;
  p.year = y;
  int m = 1;
  while (m < 12 && day_of_year > MonthLength(y, m)) {
    day_of_year -= MonthLength(y, m);
    ++m;
  }
  p.month = m;
  p.day = day_of_year;
  return p;
}

std::optional<double> TimeFraction(int h, int m, int s) {
  if (h < 0 || h >= 24 || m < 0 || m >= 60 || s < 0 || s >= 60) return std::nullopt;
  return ((h * 60.0 + m) * 60.0 + s) / 86400.0;
}

int HourOf(double x) {
  return static_cast<int>(std::floor((x - std::floor(x) + kHalfSecond) * 24.0));
}
int MinuteOf(double x) {
  return static_cast<int>(std::floor(Frac((x + kHalfSecond) * 24.0) * 60.0));
}
int SecondOf(double x) {
  return static_cast<int>(std::floor(Frac((x + kHalfSecond) * 1440.0) * 60.0));
}

}  // namespace sheetrun::formula
