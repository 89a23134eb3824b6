#pragma once
// The keyboard of a headless run: the scripted keys of --keys in the in-memory keyboard, with two
// things a person at a PC does that a queue of key words cannot: Ctrl+Break, which raises the
// break signal as the BIOS raised interrupt 1Bh when it stored the word 0000h, and walking away.
// When the script has run out and the program waits for a key, the run ends as the orderly end
// does (the `ran_out` action, which does not return).
#include <functional>

#include "host/Keyboard.h"
#include "host/memory/MemoryBreakSignal.h"
#include "host/memory/MemoryKeyboard.h"

namespace sheetrun::app {

class HeadlessKeyboard : public host::Keyboard {
 public:
  HeadlessKeyboard(host::MemoryKeyboard& keys, host::MemoryBreakSignal& break_signal,
                   std::function<void()> ran_out)
      : keys_(keys), break_(break_signal), ran_out_(std::move(ran_out)) {}

  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  uint16_t ReadKeyWord() override {
    if (!keys_.KeyWaiting()) return 0;
    uint16_t word = keys_.ReadKeyWord();
    if (word == 0) break_.Raise();
    return word;
  }
  bool StoreKeyWord(uint16_t key_word) override { return keys_.StoreKeyWord(key_word); }
  uint8_t ShiftByte() override { return keys_.ShiftByte(); }
  bool WaitForKey(int timeout_ms) override {
    if (keys_.WaitForKey(timeout_ms)) return true;
    if (ran_out_) ran_out_();
    return false;
  }

 private:
  host::MemoryKeyboard& keys_;
  host::MemoryBreakSignal& break_;
  std::function<void()> ran_out_;
};

}  // namespace sheetrun::app
