/*
 * Sorts key codes by their numbers alone and keeps no state; a code outside the tested ranges
 * gives 0 or false.
 */
#include "screen/KeyInputCodes.h"

namespace sheetrun::screen::key {

char AltLetter(KeyCode code) {
  // Scan codes 10h..19h, 1Eh..26h and 2Ch..32h are the three letter rows of the keyboard.
  static constexpr char kTopRow[] = "QWERTYUIOP";
  static constexpr char kMiddleRow[] = "ASDFGHJKL";
  static constexpr char kBottomRow[] = "ZXCVBNM";
  // Each row's first code is taken off to index its string: 431 - 430 = 1 gives 'S'. Codes in the
  // gaps between rows, such as 426, fall through to 0.
  if (code >= 416 && code <= 425) return kTopRow[code - 416];
  if (code >= 430 && code <= 438) return kMiddleRow[code - 430];
  if (code >= 444 && code <= 450) return kBottomRow[code - 444];
  return 0;
}

bool IsFunctionKey(KeyCode code) {
  // Shift, Ctrl and Alt forms run on without a gap from 484 to 513, so one range covers them.
  return (code >= kF1 && code <= kF10) || (code >= kShiftF1 && code <= kAltF1 + 9) ||
         (code >= kF11 && code <= kAltF12);
}

bool IsPointerKey(KeyCode code) {
  switch (code) {
    case kTab:
    case kBackTab:
    case kF6:
    case kHome:
    case kUp:
    case kPgUp:
    case kLeft:
    case kRight:
    case kEnd:
    case kDown:
    case kPgDn:
      return true;
    default:
      return false;
  }
}

}  // namespace sheetrun::screen::key
