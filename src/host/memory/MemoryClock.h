#pragma once
// A clock that moves only when told: Sleep and Advance move the date, the time and the
// millisecond counter together.
#include "host/Clock.h"

namespace sheetrun::host {

class MemoryClock : public Clock {
 public:
  MemoryClock();
  DateTime Now() override;
  int64_t MonotonicMilliseconds() override { return monotonic_ms_; }
  void Sleep(int milliseconds) override { Advance(milliseconds); }

  void Set(const DateTime& now);
  void Advance(int64_t milliseconds);
  int64_t SleptMilliseconds() const { return monotonic_ms_; }

 private:
  int64_t wall_ms_;  // milliseconds since 1 January 1970
  int64_t monotonic_ms_ = 0;
};

}  // namespace sheetrun::host
