#pragma once
// Keys of the PC that a terminal cannot send, or that the terminal, the desktop or the window
// manager keeps for itself, typed as control keys the run time has no other use for (it refuses
// every control character but Backspace, Tab, Enter and Esc):
//   Ctrl+S             Scroll Lock on and off (flow control is off while the program runs)
//   Ctrl+B             Shift+Tab ("back"; the Linux console sends Tab for it)
//   Ctrl+A, key        the key with Alt: Ctrl+A X is Alt+X, Ctrl+A F3 is Alt+F3
//   Ctrl+F, [s|c|a], digit or F-key
//                      a function key: Ctrl+F 5 is F5, Ctrl+F a 3 is Alt+F3, Ctrl+F c 1 is
//                      Ctrl+F1, Ctrl+F s 0 is Shift+F10, Ctrl+F c F5 is Ctrl+F5; - and = are F11
//                      and F12
// Esc ends a pending prefix without a key; any other key ends it and is taken as it is.
#include <optional>

#include "host/linux/KeyTranslation.h"

namespace sheetrun::host {

struct SubstituteResult {
  std::optional<TerminalKey> key;  // what the PC keyboard gives, if anything
  bool toggle_scroll_lock = false;
};

class KeySubstitutes {
 public:
  SubstituteResult Take(const TerminalKey& key);
  bool Pending() const { return state_ != State::kNone; }

 private:
  enum class State { kNone, kAlt, kFunction };
  SubstituteResult TakeFunction(const TerminalKey& key);

  State state_ = State::kNone;
  Modifiers chord_;
};

}  // namespace sheetrun::host
