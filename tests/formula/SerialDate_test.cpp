/*
 * Checks the conversion between dates and day serials, and between times and fractions of a day.
 * Years count from 1900, and the serial range is walked in full to show that both directions
 * agree. Time parts are read to the nearest second, so a carry can reach the minute and the hour.
 */
#include "formula/SerialDate.h"

#include <gtest/gtest.h>

#include <limits>

namespace sheetrun::formula {
namespace {

TEST(SerialDate, CountsNineteenHundredAsALeapYear) {
  struct Case {
    // Serial 60 is 29 February 1900, so 1901 starts at 366 + 1 = 367.
    int y, m, d;
    int32_t serial;
  } cases[] = {{0, 1, 1, 1},      {0, 2, 28, 59},      {0, 2, 29, 60},
               {0, 3, 1, 61},     {0, 12, 31, 366},    {1, 1, 1, 367},
               {90, 1, 1, 32874}, {100, 2, 29, 36585}, {199, 12, 31, 73050}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    ASSERT_EQ(DateSerial(c.y, c.m, c.d), c.serial);
    auto parts = SplitSerial(c.serial);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->year, c.y);
    EXPECT_EQ(parts->month, c.m);
    EXPECT_EQ(parts->day, c.d);
  }
}

TEST(SerialDate, EverySerialSplitsBackToItself) {
  for (int32_t s = 1; s <= kLastSerial; ++s) {
    auto p = SplitSerial(s);
    ASSERT_TRUE(p);
    ASSERT_EQ(DateSerial(p->year, p->month, p->day), s) << s;
  }
}

TEST(SerialDate, RefusesImpossibleDatesAndSerialsOutside) {
  EXPECT_FALSE(DateSerial(1, 2, 29));
  EXPECT_FALSE(DateSerial(200, 1, 1));
  EXPECT_FALSE(DateSerial(-1, 1, 1));
  EXPECT_FALSE(DateSerial(0, 13, 1));
  EXPECT_FALSE(DateSerial(0, 4, 31));
  EXPECT_FALSE(DateSerial(0, 1, 0));
  EXPECT_FALSE(SplitSerial(73051));
  EXPECT_FALSE(SplitSerial(-1));
  // Serial 0 splits into day 0 of January 1900, which DateSerial refuses, so the round trip above
  // starts at 1.
  auto zero = SplitSerial(0);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->day, 0);
  EXPECT_EQ(zero->month, 1);
  EXPECT_EQ(zero->year, 0);
}

TEST(SerialDate, TimesReadFromHalfASecondOn) {
  EXPECT_EQ(HourOf(0.5), 12);
  // The formula gives 23 for 0.99999 (about 23:59:59.1).
  EXPECT_EQ(HourOf(0.99999), 23);
  // 1 / 200000 of a day is 0.432 seconds; the hour rounds up to 24 and does not wrap to 0.
  EXPECT_EQ(HourOf(1 - 1.0 / 200000), 24);  // within half a second of midnight
  double t = *TimeFraction(13, 45, 30);
  EXPECT_EQ(HourOf(t), 13);
  EXPECT_EQ(MinuteOf(t), 45);
  EXPECT_EQ(SecondOf(t), 30);
  EXPECT_EQ(SecondOf(t - 0.4 / 86400), 30);
  // 10:59:59.6 rounds to 11:00:00, so the minute is 0.
  EXPECT_EQ(MinuteOf(*TimeFraction(10, 59, 59) + 0.6 / 86400), 0);
  EXPECT_FALSE(TimeFraction(24, 0, 0));
  EXPECT_FALSE(TimeFraction(0, 60, 0));
  EXPECT_FALSE(TimeFraction(0, 0, -1));
  EXPECT_DOUBLE_EQ(*TimeFraction(12, 0, 0), 0.5);
}

TEST(SerialDate, HugeValuesHaveNoTimeOfDay) {
  // Scaled to minutes or seconds these overflow; a value this large is a whole number.
  for (double x : {1e308, -1e308, std::numeric_limits<double>::max(), 1e300}) {
    EXPECT_EQ(HourOf(x), 0) << x;
    EXPECT_EQ(MinuteOf(x), 0) << x;
    EXPECT_EQ(SecondOf(x), 0) << x;
  }
}

}  // namespace
}  // namespace sheetrun::formula
