#pragma once
// The system clock in local time, and the monotonic clock for waits.
#include "host/Clock.h"

namespace sheetrun::host {

class LinuxClock : public Clock {
 public:
  DateTime Now() override;
  int64_t MonotonicMilliseconds() override;
  void Sleep(int milliseconds) override;
};

}  // namespace sheetrun::host
