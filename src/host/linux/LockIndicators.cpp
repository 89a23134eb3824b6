/*
 * Builds the lock bits from the program's own Scroll Lock flag and a console ioctl, which is not
 * tried again once it has failed.
 */
#include "host/linux/LockIndicators.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include "host/Keyboard.h"

namespace sheetrun::host {

uint8_t LockIndicators::Bits() {
  uint8_t bits = scroll_lock_ ? kScrollLock : 0;
  if (console_) {
    char flags = 0;
    if (ioctl(fd_, KDGKBLED, &flags) == 0) {
      if ((flags & K_CAPSLOCK) != 0) bits |= kCapsLock;
      if ((flags & K_NUMLOCK) != 0) bits |= kNumLock;
    } else {
      console_ = false;
    }
  }
  return bits;
}

}  // namespace sheetrun::host
