/*
 * Reads the real-time clock as local calendar time and the monotonic clock for measuring waits,
 * and sleeps for a given time.
 */
#include "host/linux/LinuxClock.h"

#include <time.h>

#include <cerrno>

namespace sheetrun::host {

DateTime LinuxClock::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  // tm counts years from 1900 and months from 0; 987,654,321 ns gives 98 hundredths.
  return DateTime{local.tm_year + 1900,
                  local.tm_mon + 1,
                  local.tm_mday,
                  local.tm_hour,
                  local.tm_min,
                  local.tm_sec,
                  static_cast<int>(now.tv_nsec / 10'000'000)};
}

int64_t LinuxClock::MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void LinuxClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
  // A signal ends nanosleep early with the rest left in wait, so the loop sleeps only that.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace sheetrun::host
