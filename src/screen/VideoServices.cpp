/*
 * Copies the host clock into 16-bit words and turns the host's break signal into the polled
 * break_flag.
 */
#include "screen/VideoServices.h"

namespace sheetrun::screen {

void VideoServices::ReadClock() {
  const host::DateTime now = clock_.Now();
  clock_snapshot.year = static_cast<int16_t>(now.year);
  clock_snapshot.month = static_cast<int16_t>(now.month);
  clock_snapshot.day = static_cast<int16_t>(now.day);
  clock_snapshot.hour = static_cast<int16_t>(now.hour);
  clock_snapshot.minute = static_cast<int16_t>(now.minute);
  clock_snapshot.second = static_cast<int16_t>(now.second);
}

void VideoServices::InstallBreakHandler() {
  // Repeated calls do nothing, so Install and Remove reach the signal strictly in turn.
  if (installed_) return;
  break_signal_.Install();
  installed_ = true;
}

void VideoServices::RemoveBreakHandler() {
  if (!installed_) return;
  break_signal_.Remove();
  installed_ = false;
}

void VideoServices::PollBreak() {
  // Without a break the flag is left alone, so a 1 already there survives.
  if (break_signal_.TakeBreak()) break_flag = -1;
}

}  // namespace sheetrun::screen
