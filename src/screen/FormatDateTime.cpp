#include "screen/FormatDateTime.h"

#include <bit>
#include <cmath>

namespace sheetrun::screen {
namespace {

constexpr int kLastSerial = 73050;
constexpr char kMonthNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";

int MonthLength(int month, int year) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : kLengths[month - 1];
}

// The integer part of a serial as the date functions take it: nudged up by one unit in the last
// place (the low 48 bits of the fraction incremented, a carry out of them dropped) so that a
// value computed a hair below a whole day still lands on it.
double WholeDays(double serial) {
  constexpr uint64_t kLow48 = (uint64_t{1} << 48) - 1;
  uint64_t bits = std::bit_cast<uint64_t>(serial);
  bits = (bits & ~kLow48) | ((bits + 1) & kLow48);
  const double nudged = std::bit_cast<double>(bits);
  return std::fabs(nudged) < 1.0 ? 0.0 : std::trunc(nudged);
}

double Fraction(double v) { return v - std::floor(v); }

char* TwoDigits(char* p, int n) {
  *p++ = static_cast<char>('0' + n / 10 % 10);
  *p++ = static_cast<char>('0' + n % 10);
  return p;
}

// Years 1900..1999 as two digits, later ones as century and two digits.
char* Year(char* p, int year) {
  const int full = year + 1900;
  if (full >= 1900 && full <= 1999) return TwoDigits(p, year);
  p = TwoDigits(p, full / 100);
  return TwoDigits(p, full % 100);
}

char* MonthName(char* p, int month) {
  const char* name = kMonthNames + 3 * (month - 1);
  *p++ = name[0];
  *p++ = name[1];
  *p++ = name[2];
  return p;
}

char DateSeparator(int date_order) {
  switch (date_order) {
    case 3:
      return '.';
    case 4:
      return '-';
    default:
      return '/';
  }
}

// Hours, minutes and perhaps seconds on the 24-hour clock in the time style.
char* ClockText(char* p, const ClockTime& time, int time_style, bool seconds) {
  if (time_style == 4) {
    p = TwoDigits(p, time.hour);
    *p++ = 'h';
    p = TwoDigits(p, time.minute);
    *p++ = 'm';
    if (seconds) {
      p = TwoDigits(p, time.second);
      *p++ = 's';
    }
    return p;
  }
  const char separator = time_style == 2 ? '.' : time_style == 3 ? ',' : ':';
  p = TwoDigits(p, time.hour);
  *p++ = separator;
  p = TwoDigits(p, time.minute);
  if (seconds) {
    *p++ = separator;
    p = TwoDigits(p, time.second);
  }
  return p;
}

char* TwelveHourText(char* p, const ClockTime& time, bool seconds) {
  const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  p = TwoDigits(p, hour);
  *p++ = ':';
  p = TwoDigits(p, time.minute);
  if (seconds) {
    *p++ = ':';
    p = TwoDigits(p, time.second);
  }
  *p++ = ' ';
  *p++ = time.hour < 12 ? 'A' : 'P';
  *p++ = 'M';
  return p;
}

}  // namespace

bool SerialToDate(double serial, CalendarDate& date) {
  if (!std::isfinite(serial)) return false;
  const double whole = WholeDays(serial);
  if (whole < 0 || whole > kLastSerial) return false;
  const int s = static_cast<int>(whole);
  // Years of 365 days with every fourth one a leap year, from the leap year 1900.
  const int t = (-1095 - s) / 1461;
  const int year = (t + s - 1) / 365;
  int day_of_year = s - 365 * year - (year + 3) / 4;
  int month = 1;
  while (month < 12 && day_of_year > MonthLength(month, year)) {
    day_of_year -= MonthLength(month, year);
    ++month;
  }
  date.year = year;
  date.month = month;
  date.day = day_of_year;
  return true;
}

ClockTime SerialToTime(double serial) {
  constexpr double kHalfSecond = 1.0 / 172800.0;
  ClockTime time;
  if (!std::isfinite(serial)) return time;
  // Within half a second of midnight the hour comes out as 24: that is midnight again.
  time.hour = static_cast<int>(std::floor((Fraction(serial) + kHalfSecond) * 24)) % 24;
  time.minute = static_cast<int>(std::floor(Fraction((serial + kHalfSecond) * 24) * 60));
  time.second = static_cast<int>(std::floor(Fraction((serial + kHalfSecond) * 1440) * 60));
  return time;
}

int DateTimeText(double value, int format_no, const FormatSettings& settings, char* out) {
  char* p = out;
  if (format_no >= 1 && format_no <= 5) {
    CalendarDate date;
    if (!SerialToDate(value, date)) return -1;
    const char s = DateSeparator(settings.date_order);
    switch (format_no) {
      case 1:
        p = TwoDigits(p, date.day);
        *p++ = '-';
        p = MonthName(p, date.month);
        *p++ = '-';
        p = Year(p, date.year);
        break;
      case 2:
        p = TwoDigits(p, date.day);
        *p++ = '-';
        p = MonthName(p, date.month);
        break;
      case 3:
        p = MonthName(p, date.month);
        *p++ = '-';
        p = Year(p, date.year);
        break;
      case 4:
        if (settings.date_order == 4) {
          p = Year(p, date.year);
          *p++ = '-';
          p = TwoDigits(p, date.month);
          *p++ = '-';
          p = TwoDigits(p, date.day);
        } else if (settings.date_order == 2 || settings.date_order == 3) {
          p = TwoDigits(p, date.day);
          *p++ = s;
          p = TwoDigits(p, date.month);
          *p++ = s;
          p = Year(p, date.year);
        } else {
          p = TwoDigits(p, date.month);
          *p++ = s;
          p = TwoDigits(p, date.day);
          *p++ = s;
          p = Year(p, date.year);
        }
        break;
      case 5:
        if (settings.date_order == 2 || settings.date_order == 3) {
          p = TwoDigits(p, date.day);
          *p++ = s;
          p = TwoDigits(p, date.month);
        } else {
          p = TwoDigits(p, date.month);
          *p++ = s;
          p = TwoDigits(p, date.day);
        }
        break;
    }
    return static_cast<int>(p - out);
  }
  if (format_no >= 6 && format_no <= 9) {
    if (!std::isfinite(value)) return -1;
    const ClockTime time = SerialToTime(value);
    if (format_no <= 7) {
      p = TwelveHourText(p, time, format_no == 6);
    } else {
      p = ClockText(p, time, settings.time_style, format_no == 8);
    }
    return static_cast<int>(p - out);
  }
  return -1;
}

}  // namespace sheetrun::screen
