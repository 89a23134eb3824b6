#include "macro/MacroState.h"

namespace sheetrun::macro {

int FunctionKeyTable::EntryOf(screen::KeyCode code) {
  namespace key = screen::key;
  if (code >= key::kF1 && code <= key::kF10) return code - key::kF1 + 1;
  if (code >= key::kShiftF1 && code < key::kShiftF1 + 10) return code - key::kShiftF1 + 37;
  if (code >= key::kCtrlF1 && code < key::kCtrlF1 + 10) return code - key::kCtrlF1 + 25;
  if (code >= key::kAltF1 && code < key::kAltF1 + 10) return code - key::kAltF1 + 13;
  // F11 and F12, then with Shift, Ctrl and Alt: scan codes 85h to 8Ch.
  if (code >= key::kF11 && code <= key::kAltF12) {
    const int pair = (code - key::kF11) / 2;  // 0 plain, 1 Shift, 2 Ctrl, 3 Alt
    const int which = (code - key::kF11) % 2;
    static constexpr int kBase[] = {11, 47, 35, 23};
    return kBase[pair] + which;
  }
  return 0;
}

}  // namespace sheetrun::macro
