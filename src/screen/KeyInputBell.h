#pragma once
// The error bell on the speaker: 1400 Hz for 85 ms, unless "Sound bell when an error occurs" is
// switched off.
#include <cstdint>

#include "host/Speaker.h"
#include "screen/KeyInputHooks.h"

namespace sheetrun::screen {

class SpeakerBell : public ErrorBell {
 public:
  static constexpr int kFrequencyHz = 1400;
  static constexpr int kDurationMs = 85;

  explicit SpeakerBell(host::Speaker& speaker) : speaker_(speaker) {}

  // The bell setting: not 0 sounds the bell.
  int16_t bell_on = -1;

  void ErrorBeep() override {
    if (bell_on != 0) speaker_.Tone(kFrequencyHz, kDurationMs);
  }

 private:
  host::Speaker& speaker_;
};

}  // namespace sheetrun::screen
