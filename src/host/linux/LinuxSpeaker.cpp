/*
 * Rings one curses bell whatever the pitch and length, provided both are above zero.
 */
#include "host/linux/LinuxSpeaker.h"

#include <curses.h>

namespace sheetrun::host {

void LinuxSpeaker::Tone(int frequency_hz, int duration_ms) {
  if (quiet_ || !terminal_.Started() || frequency_hz <= 0 || duration_ms <= 0) return;
  beep();
}

}  // namespace sheetrun::host
