/*
 * Feeds text to the readers for numbers, values, dates and times and checks both the value and the
 * type they choose. Cases run through one helper, which reads the value only if a type other than
 * Err is expected. The settings decide separators, date order and time style; a test changes them
 * step by step on one object, so later checks depend on the assignments above them.
 */
#include "formula/Readers.h"

#include <gtest/gtest.h>

#include "formula/SerialDate.h"

namespace sheetrun::formula {
namespace {

struct NumberCase {
  const char* text;
  Number::Type type;
  double value;
};

void ExpectNumber(Number n, const NumberCase& c) {
  SCOPED_TRACE(c.text);
  // A failed ASSERT leaves just this helper, so the caller's loop goes on with its next case, and
  // the trace names the text.
  ASSERT_EQ(n.type, c.type);
  if (c.type != Number::Err) {
    EXPECT_DOUBLE_EQ(n.AsDouble(), c.value);
  }
}

TEST(ReadNumber, ReadsPlainNumbersWithTheirType) {
  ReaderSettings s;
  // The type follows the value and the way it is written: 32759 is the last Integer here and 32760
  // a Long, yet 5.0 and 1e3, written with a point or an exponent, are Long as well. Groups after a
  // comma need three digits, so 1,23 is refused.
  const NumberCase cases[] = {
      {"5", Number::Integer, 5},
      {"-5", Number::Integer, -5},
      {"+7", Number::Integer, 7},
      {"32759", Number::Integer, 32759},
      {"32760", Number::Long, 32760},
      {"1,234", Number::Integer, 1234},
      {"1,234,567", Number::Long, 1234567},
      {"5.0", Number::Long, 5},
      {"1E+3", Number::Long, 1000},
      {"1e3", Number::Long, 1000},
      {"2D2", Number::Long, 200},
      {"5%", Number::Real, 0.05},
      {"500%", Number::Integer, 5},
      {"250%", Number::Real, 2.5},
      {"0.1", Number::Real, 0.1},
      {".5", Number::Real, 0.5},
      {"3000000000", Number::Real, 3e9},
      {"2147483647", Number::Real, 2147483647.0},
      {"12  ", Number::Integer, 12},
      {"1,23", Number::Err, 0},
      {"1,2345", Number::Err, 0},
      {"", Number::Err, 0},
      {".", Number::Err, 0},
      {"1E", Number::Err, 0},
      {"1E1234", Number::Err, 0},
      {"1E400", Number::Err, 0},
      {"12a", Number::Err, 0},
      {" 12", Number::Err, 0},
      {"--1", Number::Err, 0},
      {"1.2.3", Number::Err, 0},
  };
  for (const auto& c : cases) ExpectNumber(ReadNumber(c.text, s), c);
}

TEST(ReadNumber, FollowsTheDecimalAndThousandsSettings) {
  ReaderSettings s;
  s.decimal_point = ',';
  s.thousands = '.';
  ExpectNumber(ReadNumber("1.234,5", s), {"1.234,5", Number::Real, 1234.5});
  ExpectNumber(ReadNumber("1,5", s), {"1,5", Number::Real, 1.5});
}

TEST(ReadValue, AcceptsCurrencyParenthesesAndFractions) {
  ReaderSettings s;
  // Empty text counts as zero here, while ReadNumber refuses it. Parentheses negate, and one
  // currency sign may stand before or after the number.
  const NumberCase cases[] = {
      {"", Number::Integer, 0},     {"  42  ", Number::Integer, 42}, {"$5", Number::Integer, 5},
      {"5$", Number::Integer, 5},   {"(5)", Number::Integer, -5},    {"($5)", Number::Integer, -5},
      {"1 1/2", Number::Real, 1.5}, {"3/4", Number::Real, 0.75},     {"3/0", Number::Err, 0},
      {"abc", Number::Err, 0},      {"$$5", Number::Err, 0},         {"()", Number::Err, 0},
  };
  for (const auto& c : cases) ExpectNumber(ReadValue(c.text, s), c);
}

TEST(ReadDate, ReadsTheAcceptedForms) {
  ReaderSettings s;
  s.current_year = 95;
  // Years count from 1900, so 101 is 2001. The dereference needs a date that exists.
  auto serial = [](int y, int m, int d) { return static_cast<double>(*DateSerial(y, m, d)); };
  const NumberCase cases[] = {
      {"25-DEC-2001", Number::Long, serial(101, 12, 25)},
      {"25-dec-1995", Number::Long, serial(95, 12, 25)},
      {"25-DEC-95", Number::Long, serial(95, 12, 25)},
      {"25-DEC-105", Number::Long, serial(105, 12, 25)},
      {"25-DEC", Number::Long, serial(95, 12, 25)},
      {" DEC-95 ", Number::Long, serial(95, 12, 1)},
      {"12/25", Number::Long, serial(95, 12, 25)},
      {"12/25/1999", Number::Long, serial(99, 12, 25)},
      {"29-FEB-1900", Number::Long, 60},
      {"29-FEB-1901", Number::Err, 0},
      {"0/25/95", Number::Err, 0},
      {"13/1/95", Number::Err, 0},
      {"25-DECEMBER-95", Number::Err, 0},
      {"1-JAN-2100", Number::Err, 0},
      {"25.12.95", Number::Err, 0},
      {"", Number::Err, 0},
  };
  for (const auto& c : cases) ExpectNumber(ReadDate(c.text, s), c);
  s.date_order = 2;
  // The first string of the expected case is just the label for the trace.
  ExpectNumber(ReadDate("25/12/95", s), {"d/m/y", Number::Long, serial(95, 12, 25)});
  s.date_order = 3;
  ExpectNumber(ReadDate("25.12", s), {"d.m", Number::Long, serial(95, 12, 25)});
  ExpectNumber(ReadDate("25/12", s), {"wrong separator", Number::Err, 0});
  s.date_order = 4;
  ExpectNumber(ReadDate("1995-12-25", s), {"y-m-d", Number::Long, serial(95, 12, 25)});
  ExpectNumber(ReadDate("12-25", s), {"m-d", Number::Long, serial(95, 12, 25)});
}

TEST(ReadTime, ReadsHoursMinutesSecondsAndHalfDays) {
  ReaderSettings s;
  // Twelve AM is hour zero: 750 / 36000 equals 30 / 1440, half an hour as a fraction of a day. PM
  // adds 12 hours, so 1:15PM is 795 minutes of 1440.
  const NumberCase cases[] = {
      {"12:30 AM", Number::Real, 750.0 / 36000},
      {"12:30 PM", Number::Real, 0.5 + 750.0 / 36000},
      {"1:15PM", Number::Real, (13 * 60 + 15) / 1440.0},
      {"1:15 pm", Number::Real, (13 * 60 + 15) / 1440.0},
      {"13:45:30", Number::Real, (13 * 3600 + 45 * 60 + 30) / 86400.0},
      {"24:00", Number::Err, 0},
      {"10:60", Number::Err, 0},
      {"13:00 PM", Number::Err, 0},
      {"10", Number::Err, 0},
      {"10:30x", Number::Err, 0},
  };
  for (const auto& c : cases) ExpectNumber(ReadTime(c.text, s), c);
  s.time_style = 2;
  ExpectNumber(ReadTime("10.30", s), {"10.30", Number::Real, 10.5 / 24});
  ExpectNumber(ReadTime("10:30", s), {"10:30 in style 2", Number::Err, 0});
  ExpectNumber(ReadTime("10:30 AM", s), {"AM keeps the colon", Number::Real, 10.5 / 24});
  s.time_style = 4;
  // 37800 is 10 * 3600 + 30 * 60; the seconds and the letter after the minutes may be left out.
  ExpectNumber(ReadTime("10H30M15S", s), {"10H30M15S", Number::Real, (37800 + 15) / 86400.0});
  ExpectNumber(ReadTime("10H30", s), {"10H30", Number::Real, 10.5 / 24});
}

}  // namespace
}  // namespace sheetrun::formula
