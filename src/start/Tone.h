#pragma once
// Tones of the speaker for the macro commands: a frequency for a duration, or silence for it. A
// tone takes its time as on the PC, where the program waited while the speaker sounded, so that
// tunes keep their rhythm. The error bell of every part is ErrorBeep (screen/KeyInputBell.h),
// the same speaker at 1400 Hz for 85 ms unless the bell is switched off.
#include "host/Clock.h"
#include "host/Speaker.h"

namespace sheetrun::start {

class Tones {
 public:
  Tones(host::Speaker& speaker, host::Clock& clock) : speaker_(speaker), clock_(clock) {}

  // Frequency 0 is silence for the duration (milliseconds).
  void Tone(int duration_ms, int frequency_hz) {
    if (duration_ms <= 0) return;
    if (frequency_hz > 0) speaker_.Tone(frequency_hz, duration_ms);
    clock_.Sleep(duration_ms);
  }

 private:
  host::Speaker& speaker_;
  host::Clock& clock_;
};

}  // namespace sheetrun::start
