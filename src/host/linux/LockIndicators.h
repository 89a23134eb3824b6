#pragma once
// Caps Lock, Num Lock and Scroll Lock for the shift byte. Terminals do not tell of their lock
// keys, except the Linux console, which is asked for its Caps and Num Lock states. Scroll Lock is
// the program's own, turned on and off by a key (see KeySubstitutes): the console's own Scroll
// Lock holds its output and is no use for that.
#include <cstdint>

namespace sheetrun::host {

class LockIndicators {
 public:
  explicit LockIndicators(int terminal_fd) : fd_(terminal_fd) {}

  // kCapsLock, kNumLock and kScrollLock as they are now.
  uint8_t Bits();
  void ToggleScrollLock() { scroll_lock_ = !scroll_lock_; }

 private:
  int fd_;
  bool console_ = true;  // until the terminal says it is not one
  bool scroll_lock_ = false;
};

}  // namespace sheetrun::host
