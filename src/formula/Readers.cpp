/*
 * Turns typed text into a Number: plain numbers, amounts with currency, parentheses or fractions,
 * dates and times of day. ReadNumber is the base; ReadValue strips the extra notation and calls
 * it, again for each part of a fraction if the whole text fails. ReadDate and ReadTime walk a
 * position through a trimmed, upper-cased copy, with SmallNumber and a local take that advances
 * only on a match. Text left over after an accepted form gives ERR, so a bad entry comes back as a
 * value. No state is kept between calls.
 */
#include "formula/Readers.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "formula/SerialDate.h"
#include "formula/TextFunctions.h"

namespace sheetrun::formula {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// Reads a run of 1..5 digits at t[pos]; nothing when there is none.
std::optional<int> SmallNumber(std::string_view t, size_t& pos) {
  size_t start = pos;
  int v = 0;
  while (pos < t.size() && IsDigit(t[pos])) {
    // A sixth digit fails the whole run instead of splitting it, and the cap of 99999 keeps v from
    // overflowing. On this failure pos has already moved.
    if (pos - start >= 5) return std::nullopt;
    v = v * 10 + (t[pos] - '0');
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return v;
}

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Matches exactly three upper-case letters, so the caller must upper-case first. pos moves only on
// a match; it must not be past the end, or the unsigned subtraction would wrap.
std::optional<int> MonthName(std::string_view t, size_t& pos) {
  if (t.size() - pos < 3) return std::nullopt;
  for (int m = 0; m < 12; ++m)
    if (t.compare(pos, 3, kMonths[m]) == 0) {
      pos += 3;
      return m + 1;
    }
  return std::nullopt;
}

// Four-digit years from 1900 to 2099 become offsets, so 2024 gives 124; other values pass through
// as offsets already, so 85 stays 85.
int YearSince1900(int y) {
  if (y >= 1900 && y <= 2099) return y - 1900;
  return y;
}

// The readers do not check month and day ranges themselves: a date for which DateSerial gives
// nothing becomes ERR here.
Number MakeDate(int y, int m, int d) {
  auto serial = DateSerial(y, m, d);
  return serial ? Number::MakeLong(*serial) : Number::MakeErr();
}

}  // namespace

Number ReadNumber(std::string_view t, const ReaderSettings& s) {
  size_t pos = 0;
  bool negative = false;
  if (pos < t.size() && t[pos] == '-') negative = true, ++pos;
  // A plus is skipped without being copied, because std::from_chars does not accept a leading one.
  if (pos < t.size() && t[pos] == '+') ++pos;
  std::string digits;
  if (negative) digits.push_back('-');
  size_t int_digits = 0;
  size_t group_digits = 0;
  bool grouped = false;
  while (pos < t.size()) {
    char c = t[pos];
    if (IsDigit(c)) {
      digits.push_back(c);
      ++int_digits;
      ++group_digits;
      ++pos;
    } else if (c == s.thousands && s.thousands != s.decimal_point && int_digits > 0) {
      // Each group between two separators must have three digits, and the check after the loop
      // covers the last one: 1,234,567 passes, 1,23 is ERR.
      if (grouped && group_digits != 3) return Number::MakeErr();
      grouped = true;
      group_digits = 0;
      ++pos;
    } else {
      break;
    }
  }
  if (grouped && group_digits != 3) return Number::MakeErr();
  bool point = false, exponent = false;
  size_t frac_digits = 0;
  if (pos < t.size() && t[pos] == s.decimal_point) {
    point = true;
    ++pos;
    // The copy gets '.' whatever the setting is, since std::from_chars reads that form regardless
    // of locale.
    digits.push_back('.');
    while (pos < t.size() && IsDigit(t[pos])) digits.push_back(t[pos++]), ++frac_digits;
  }
  // One digit on either side of the point is enough: .5 and 5. pass, a lone point does not.
  if (int_digits + frac_digits == 0) return Number::MakeErr();
  if (pos < t.size() && (t[pos] == 'E' || t[pos] == 'e' || t[pos] == 'D' || t[pos] == 'd')) {
    exponent = true;
    ++pos;
    // D is accepted as an exponent letter too, but std::from_chars knows only e.
    digits.push_back('e');
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) digits.push_back(t[pos++]);
    size_t n = 0;
    while (pos < t.size() && IsDigit(t[pos]) && n < 4) digits.push_back(t[pos++]), ++n;
    // The loop takes up to four digits so that a fourth can be seen and refused here.
    if (n == 0 || n > 3) return Number::MakeErr();
  }
  bool percent = false;
  if (pos < t.size() && t[pos] == '%') percent = true, ++pos;
  while (pos < t.size() && t[pos] == ' ') ++pos;
  if (pos != t.size()) return Number::MakeErr();

  double v = 0;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (r.ec != std::errc() || !std::isfinite(v)) return Number::MakeErr();
  // Only text without point or exponent can become an Integer: 12 does, while 12.0 goes on and
  // becomes a Long.
  if (!point && !exponent && std::fabs(v) < 32760) {
    int whole = static_cast<int>(v);
    if (!percent) return Number::MakeInteger(whole);
    // 300% is the Integer 3; 50% does not divide evenly and falls through to become the Real 0.5.
    if (whole % 100 == 0) return Number::MakeInteger(whole / 100);
  }
  if (percent) v /= 100;
  // The strict bound keeps the cast within int32_t and lets ReadValue negate a Long without
  // overflow.
  if (v == std::trunc(v) && std::fabs(v) < 2147483647.0)
    return Number::MakeLong(static_cast<int32_t>(v));
  return Number::MakeReal(v);
}

Number ReadValue(std::string_view text, const ReaderSettings& s) {
  std::string_view t = TrimBlanks(text);
  if (t.empty()) return Number::MakeInteger(0);
  bool currency_taken = false;
  // Called before and after the parentheses are removed, so both $(5) and ($5) are read; the flag
  // allows one symbol in all.
  auto take_currency = [&] {
    if (currency_taken || s.currency.empty()) return;
    if (t.size() >= s.currency.size() && t.substr(0, s.currency.size()) == s.currency) {
      t = TrimBlanks(t.substr(s.currency.size()));
      currency_taken = true;
    } else if (t.size() >= s.currency.size() &&
               t.substr(t.size() - s.currency.size()) == s.currency) {
      t = TrimBlanks(t.substr(0, t.size() - s.currency.size()));
      currency_taken = true;
    }
  };
  take_currency();
  bool negative = false;
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    negative = true;
    t = TrimBlanks(t.substr(1, t.size() - 2));
    take_currency();
  }
  if (t.empty()) return Number::MakeErr();
  Number n = ReadNumber(t, s);
  if (n.IsErr()) {
    // A fraction a/b, or a whole number and a fraction separated by blanks.
    size_t slash = t.find('/');
    // Without a slash there is no fraction to try, and the ERR from ReadNumber stands.
    if (slash == std::string_view::npos) return n;
    std::string_view left = TrimBlanks(t.substr(0, slash));
    std::string_view below = TrimBlanks(t.substr(slash + 1));
    double whole = 0;
    // The last blank separates the whole number from the numerator: 3 1/4 splits into 3, 1 and 4
    // and gives 3.25.
    size_t blank = left.rfind(' ');
    if (blank != std::string_view::npos) {
      Number w = ReadNumber(TrimBlanks(left.substr(0, blank)), s);
      if (w.IsErr()) return w;
      whole = w.AsDouble();
      left = TrimBlanks(left.substr(blank + 1));
    }
    Number a = ReadNumber(left, s), b = ReadNumber(below, s);
    if (a.IsErr() || b.IsErr() || b.AsDouble() == 0) return Number::MakeErr();
    n = Number::MakeReal(whole + a.AsDouble() / b.AsDouble());
  }
  if (!negative) return n;
  switch (n.type) {
    case Number::Integer:
      return Number::MakeInteger(-n.whole);
    case Number::Long:
      return Number::MakeLong(-n.whole);
    case Number::Real:
      return Number::MakeReal(-n.real);
    default:
      return n;
  }
}

Number ReadDate(std::string_view text, const ReaderSettings& s) {
  std::string up;
  TrimText(text, up);
  for (char& c : up) c = UpperChar(c);
  // t views up, so up must stay unchanged from here on.
  std::string_view t = up;
  size_t pos = 0;
  auto at_end = [&] { return pos == t.size(); };
  auto take = [&](char c) {
    if (pos < t.size() && t[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  };
  if (t.empty()) return Number::MakeErr();
  if (!IsDigit(t[0])) {
    // Mon-y
    auto m = MonthName(t, pos);
    if (!m || !take('-')) return Number::MakeErr();
    auto y = SmallNumber(t, pos);
    if (!y || !at_end()) return Number::MakeErr();
    return MakeDate(YearSince1900(*y), *m, 1);
  }
  auto first = SmallNumber(t, pos);
  if (!first || *first == 0) return Number::MakeErr();
  size_t after_first = pos;
  if (take('-')) {
    auto m = MonthName(t, pos);
    if (m) {
      if (at_end()) return MakeDate(s.current_year, *m, *first);
      if (!take('-')) return Number::MakeErr();
      auto y = SmallNumber(t, pos);
      if (!y || !at_end()) return Number::MakeErr();
      return MakeDate(YearSince1900(*y), *m, *first);
    }
  }
  // A '-' not followed by a month name may still be the separator of y-m-d, so the position
  // returns to just after the first number.
  pos = after_first;
  char sep = s.date_order == 1 || s.date_order == 2 ? '/' : s.date_order == 3 ? '.' : '-';
  if (!take(sep)) return Number::MakeErr();
  auto second = SmallNumber(t, pos);
  if (!second) return Number::MakeErr();
  std::optional<int> third;
  if (!at_end()) {
    if (!take(sep)) return Number::MakeErr();
    third = SmallNumber(t, pos);
    if (!third || !at_end()) return Number::MakeErr();
  }
  switch (s.date_order) {
    case 1:
      return MakeDate(third ? YearSince1900(*third) : s.current_year, *first, *second);
    case 2:
    case 3:
      return MakeDate(third ? YearSince1900(*third) : s.current_year, *second, *first);
    default:
      if (third) return MakeDate(YearSince1900(*first), *second, *third);
      // With two numbers in the y-m-d order the year is the part left out: 3-15 is month 3, day 15
      // of the current year.
      return MakeDate(s.current_year, *first, *second);
  }
}

Number ReadTime(std::string_view text, const ReaderSettings& s) {
  std::string up;
  TrimText(text, up);
  for (char& c : up) c = UpperChar(c);
  std::string_view t = up;
  int half = 0;  // 1 AM, 2 PM
  if (t.size() >= 2 && (t.substr(t.size() - 2) == "AM" || t.substr(t.size() - 2) == "PM")) {
    half = t[t.size() - 2] == 'A' ? 1 : 2;
    t.remove_suffix(2);
  }
  bool letters = !half && s.time_style == 4;
  // AM or PM forces ':' whatever the time style is.
  char sep = (half || s.time_style == 1) ? ':'
             : s.time_style == 2         ? '.'
             : s.time_style == 3         ? ','
                                         : 'H';
  size_t pos = 0;
  auto take = [&](char c) {
    if (pos < t.size() && t[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  };
  auto h = SmallNumber(t, pos);
  if (!h || !take(sep)) return Number::MakeErr();
  auto m = SmallNumber(t, pos);
  if (!m) return Number::MakeErr();
  int seconds = 0;
  char second_sep = letters ? 'M' : sep;
  if (take(second_sep)) {
    if (pos < t.size() && IsDigit(t[pos])) {
      auto sec = SmallNumber(t, pos);
      if (!sec) return Number::MakeErr();
      seconds = *sec;
      // With letters, seconds need their closing S, while the M after the minutes may stand alone:
      // 9H30, 9H30M and 9H30M15S are all read.
      if (letters && !take('S')) return Number::MakeErr();
    } else if (!letters) {
      return Number::MakeErr();
    }
  }
  // Lets through the blank left in front of a removed AM or PM, as in 9:30 PM.
  if (pos < t.size() && t[pos] == ' ') ++pos;
  if (pos != t.size()) return Number::MakeErr();
  int hours = *h;
  // 1 PM becomes 13 and 12 PM stays 12, while 12 AM becomes 0.
  if (half == 2 && hours != 12) hours += 12;
  if (half == 1 && hours == 12) hours = 0;
  auto v = TimeFraction(hours, *m, seconds);
  return v ? Number::MakeReal(*v) : Number::MakeErr();
}

}  // namespace sheetrun::formula
