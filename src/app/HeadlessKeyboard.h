#pragma once
// The keyboard of a headless run: the scripted keys of --keys in the in-memory keyboard, with what
// a person at a PC does that a queue of key words cannot. A scripted pause takes its time on the
// wall clock as well as on the run's own clock, so that two runs side by side over the same files
// meet as two people at two PCs would. And walking away: when the script has run out and the
// program waits for a key, the run ends as the orderly end does (the `ran_out` action, which does
// not return). Ctrl+Break comes through the break signal (MemoryBreakSignal takes it from the
// script in its turn), as the terminal's Ctrl+C does.
#include <chrono>
#include <functional>
#include <thread>

#include "host/Keyboard.h"
#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryKeyboard.h"

namespace sheetrun::app {

class HeadlessKeyboard : public host::Keyboard {
 public:
  HeadlessKeyboard(host::MemoryKeyboard& keys, host::MemoryClock& clock,
                   std::function<void()> ran_out)
      : keys_(keys), clock_(clock), ran_out_(std::move(ran_out)) {}

  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  uint16_t ReadKeyWord() override { return keys_.ReadKeyWord(); }
  bool StoreKeyWord(uint16_t key_word) override { return keys_.StoreKeyWord(key_word); }
  uint8_t ShiftByte() override { return keys_.ShiftByte(); }
  bool WaitForKey(int timeout_ms) override {
    const int64_t before = clock_.MonotonicMilliseconds();
    const bool more = keys_.WaitForKey(timeout_ms);
    const int64_t paused = clock_.MonotonicMilliseconds() - before;
    if (paused > 0) std::this_thread::sleep_for(std::chrono::milliseconds(paused));
    if (more) return true;
    if (ran_out_) ran_out_();
    return false;
  }

 private:
  host::MemoryKeyboard& keys_;
  host::MemoryClock& clock_;
  std::function<void()> ran_out_;
};

}  // namespace sheetrun::app
