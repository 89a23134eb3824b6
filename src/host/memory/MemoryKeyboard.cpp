#include "host/memory/MemoryKeyboard.h"

#include "host/BiosKeys.h"

namespace sheetrun::host {

bool MemoryKeyboard::KeyWaiting() {
  if (!buffer_.empty()) return true;
  return !script_.empty() && script_.front().pause_ms == 0 && !script_.front().ctrl_break;
}

bool MemoryKeyboard::TakeScriptedBreak() {
  if (!break_pressed_ || !BreakNext()) return false;
  break_pressed_ = false;
  script_.pop_front();
  return true;
}

uint16_t MemoryKeyboard::ReadKeyWord() {
  if (!KeyWaiting()) return 0;
  uint16_t key_word;
  if (!buffer_.empty()) {
    key_word = buffer_.front();
    buffer_.pop_front();
  } else {
    key_word = script_.front().key_word;
    script_.pop_front();
  }
  // The BIOS flips the Insert state as the Ins key goes by.
  if (key_word == bios::Extended(bios::kScanIns)) shift_byte_ ^= kInsertState;
  return key_word;
}

bool MemoryKeyboard::StoreKeyWord(uint16_t key_word) {
  if (static_cast<int>(buffer_.size()) >= kBufferCapacity) return false;
  buffer_.push_back(key_word);
  return true;
}

bool MemoryKeyboard::WaitForKey(int timeout_ms) {
  if (KeyWaiting()) return true;
  if (script_.empty()) {
    if (!open_ended_) return false;
    clock_.Advance(timeout_ms);
    return true;
  }
  // The program waits with the keys before the break read: now it is pressed, and no time passes
  // until the break signal has taken it.
  if (BreakNext()) {
    break_pressed_ = true;
    return true;
  }
  // A pause at the front: let time pass, up to the timeout, and use up the pause.
  Entry& pause = script_.front();
  int step = timeout_ms <= 0 ? pause.pause_ms
                             : (timeout_ms < pause.pause_ms ? timeout_ms : pause.pause_ms);
  clock_.Advance(step);
  pause.pause_ms -= step;
  if (pause.pause_ms <= 0) script_.pop_front();
  return KeyWaiting() || !script_.empty() || open_ended_;
}

}  // namespace sheetrun::host
