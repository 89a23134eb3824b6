/*
 * Sleeps in steps of at most 50 ms, so that Ctrl+Break can cut a wait short.
 */
#include "print/PrintOutput.h"

#include <algorithm>

namespace sheetrun::print {

bool PrintWaits::Pause(int ms) {
  while (ms > 0) {
    if (BreakPressed()) return false;
    const int step = std::min(ms, kStepMs);
    clock_.Sleep(step);
    ms -= step;
  }
  return !BreakPressed();
}

}  // namespace sheetrun::print
