/*
 * Splits a day serial into a calendar date or a clock time and writes it as text in one of nine
 * formats. DateTimeText picks the format by number, gets the parts from SerialToDate or
 * SerialToTime, and passes a write pointer through the writing helpers, which return the position
 * after their last character. The length is the distance that pointer moved; no terminating zero
 * is written, and nothing is kept between calls.
 */
#include "screen/FormatDateTime.h"

#include <cmath>

#include "formula/MathFunctions.h"
#include "formula/SerialDate.h"

namespace sheetrun::screen {
namespace {

constexpr char kMonthNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";

char* TwoDigits(char* p, int n) {
  *p++ = static_cast<char>('0' + n / 10 % 10);
  *p++ = static_cast<char>('0' + n % 10);
  return p;
}

// Years 1900..1999 as two digits, later ones as century and two digits.
char* Year(char* p, int year) {
  // Year 95 gives 95 in two digits, while year 126 is 2026 and gives all four.
  const int full = year + 1900;
  if (full >= 1900 && full <= 1999) return TwoDigits(p, year);
  p = TwoDigits(p, full / 100);
  return TwoDigits(p, full % 100);
}

char* MonthName(char* p, int month) {
  // The month must be 1 to 12; month 3 starts at offset 6 and gives Mar.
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
  // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 01 PM.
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
  // Whole days as @INT takes them, nudged up one unit in the last place, so that a serial
  // computed a hair below a whole day still lands on it.
  bool below_one = false;
  const double whole = formula::IntOfReal(serial, below_one);
  if (whole < 0 || whole > formula::kLastSerial) return false;
  // The range test above has to come first: it makes the cast to a 32-bit integer well defined.
  const auto parts = formula::SplitSerial(static_cast<int32_t>(whole));
  if (!parts) return false;
  date.year = parts->year;
  date.month = parts->month;
  date.day = parts->day;
  return true;
}

ClockTime SerialToTime(double serial) {
  ClockTime time;
  if (!std::isfinite(serial)) return time;
  // Within half a second of midnight the hour comes out as 24: that is midnight again.
  time.hour = formula::HourOf(serial) % 24;
  time.minute = formula::MinuteOf(serial);
  time.second = formula::SecondOf(serial);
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
        // Order 4 puts the year first, orders 2 and 3 the day, and the rest the month: 7 March
        // 1995 gives 95-03-07, then 07/03/95 or 07.03.95, and otherwise 03/07/95.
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
        // Order 4 falls into the second branch, since without the year its month still comes
        // before the day: 03-07.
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
    // SerialToTime turns a value that is not finite into hour 0, so without this test such a value
    // would show as midnight.
    if (!std::isfinite(value)) return -1;
    const ClockTime time = SerialToTime(value);
    // Formats 6 and 7 use the 12-hour clock whatever the time style; 6 and 8 show seconds, 7 and 9
    // do not.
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
