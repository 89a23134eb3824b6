#pragma once
// The PC speaker as the terminal bell: one bell per tone while the terminal is in use, nothing
// when quiet (or when there is no terminal to ring).
#include "host/Speaker.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {

class LinuxSpeaker : public Speaker {
 public:
  LinuxSpeaker(Terminal& terminal, bool quiet) : terminal_(terminal), quiet_(quiet) {}
  void Tone(int frequency_hz, int duration_ms) override;

 private:
  Terminal& terminal_;
  bool quiet_;
};

}  // namespace sheetrun::host
