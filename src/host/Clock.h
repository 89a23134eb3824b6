#pragma once
// DOS date and time, and a monotonic millisecond counter for waits and timing.
#include <cstdint>

namespace sheetrun::host {

struct DateTime {
  int year = 1980;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;     // 0-23
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  virtual int64_t MonotonicMilliseconds() = 0;
  // Waits (or, in memory, advances time).
  virtual void Sleep(int milliseconds) = 0;
};

}  // namespace sheetrun::host
