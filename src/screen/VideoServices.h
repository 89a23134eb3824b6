#pragma once
// The small machine services that sit beside the video layer: the clock reading, the Ctrl+Break
// handler and its flag, and the maths coprocessor test.
#include <cstdint>

#include "host/BreakSignal.h"
#include "host/Clock.h"

namespace sheetrun::screen {

struct ClockSnapshot {
  int16_t year = 0;  // four digits
  int16_t month = 0;
  int16_t day = 0;
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
};

class VideoServices {
 public:
  VideoServices(host::Clock& clock, host::BreakSignal& break_signal)
      : clock_(clock), break_signal_(break_signal) {}

  // Filled by ReadClock.
  ClockSnapshot clock_snapshot;
  // -1 after Ctrl+Break; the keyboard layer sets 1 for Ctrl+C, reads it and clears it.
  int16_t break_flag = 0;

  void ReadClock();

  void InstallBreakHandler();
  void RemoveBreakHandler();
  bool BreakHandlerInstalled() const { return installed_; }
  // Where the PC's interrupt set the flag at once, the host's break waits to be collected: the
  // key reader and the long loops call this before they test break_flag.
  void PollBreak();

  // IEEE double arithmetic is always there.
  bool CoprocessorPresent() const { return true; }

 private:
  host::Clock& clock_;
  host::BreakSignal& break_signal_;
  bool installed_ = false;
};

}  // namespace sheetrun::screen
