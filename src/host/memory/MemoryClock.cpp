/*
 * Keeps the date and time as milliseconds since 1970 next to a separate counter of elapsed
 * milliseconds. Set turns a date into days and milliseconds, Now turns them back, and Advance
 * moves both values by the same amount. Set leaves the elapsed counter alone.
 */
#include "host/memory/MemoryClock.h"

namespace sheetrun::host {
namespace {

constexpr int64_t kDayMs = 86'400'000;

// Days since 1970-01-01 of a civil date and back (the proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as months of the year before, which puts the leap day at a year's
  // end. 1 January 1990 is taken in year 1989 with day-of-year 306 and gives 7305.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

MemoryClock::MemoryClock() {
  Set(DateTime{1990, 1, 1, 9, 0, 0, 0});
}

void MemoryClock::Set(const DateTime& now) {
  wall_ms_ = DaysFromCivil(now.year, now.month, now.day) * kDayMs +
             ((now.hour * 60 + now.minute) * 60 + now.second) * 1000LL + now.hundredths * 10LL;
}

void MemoryClock::Advance(int64_t milliseconds) {
  // Zero and negative steps are ignored, so the elapsed counter cannot run backwards.
  if (milliseconds <= 0) return;
  wall_ms_ += milliseconds;
  monotonic_ms_ += milliseconds;
}

DateTime MemoryClock::Now() {
  DateTime now;
  int64_t days = wall_ms_ / kDayMs;
  int64_t in_day = wall_ms_ % kDayMs;
  CivilFromDays(days, now.year, now.month, now.day);
  now.hour = static_cast<int>(in_day / 3'600'000);
  now.minute = static_cast<int>(in_day / 60'000 % 60);
  now.second = static_cast<int>(in_day / 1000 % 60);
  // Milliseconds below ten are dropped here but stay in wall_ms_, so short steps add up.
  now.hundredths = static_cast<int>(in_day % 1000 / 10);
  return now;
}

}  // namespace sheetrun::host
