#pragma once
// The keyboard of tests and headless runs: a script of key words and pauses, behind the small
// BIOS buffer that service 05h stores into. When the script has run out (and the keyboard is not
// open-ended), WaitForKey says that no key can come any more. A script may hold Ctrl+Break in its
// place among the keys: it is no key word but the break signal's (MemoryBreakSignal takes it),
// pressed when the program has read the keys typed before it and waits for the next, as a person
// presses it on seeing what those keys did.
#include <cstdint>
#include <deque>

#include "host/Keyboard.h"
#include "host/memory/MemoryClock.h"

namespace sheetrun::host {

class MemoryKeyboard : public Keyboard {
 public:
  // The BIOS buffer holds 15 key words.
  static constexpr int kBufferCapacity = 15;

  explicit MemoryKeyboard(MemoryClock& clock) : clock_(clock) {}

  bool KeyWaiting() override;
  uint16_t ReadKeyWord() override;
  bool StoreKeyWord(uint16_t key_word) override;
  uint8_t ShiftByte() override { return shift_byte_; }
  bool WaitForKey(int timeout_ms) override;

  // The script: key words typed in order, and pauses during which no key is waiting.
  void Type(uint16_t key_word) { script_.push_back(Entry{key_word, 0}); }
  void Pause(int milliseconds) {
    if (milliseconds > 0) script_.push_back(Entry{0, milliseconds});
  }
  // Ctrl+Break after the keys typed so far. It is pressed when, those keys read, the program
  // waits for a key (WaitForKey); the keys typed after it wait until the break signal took it.
  void TypeBreak() { script_.push_back(Entry{0, 0, true}); }
  // Takes a break that has been pressed; false when none has.
  bool TakeScriptedBreak();
  void SetShiftByte(uint8_t shift_byte) { shift_byte_ = shift_byte; }
  // Open-ended: more keys may still be typed by the test, so an empty script is no end.
  void SetOpenEnded(bool open_ended) { open_ended_ = open_ended; }
  bool ScriptDone() const { return script_.empty() && buffer_.empty(); }

 private:
  struct Entry {
    uint16_t key_word;
    int pause_ms;             // > 0: a pause, not a key
    bool ctrl_break = false;  // Ctrl+Break, not a key
  };
  // The script's next entry is a break and no key comes before it.
  bool BreakNext() const {
    return buffer_.empty() && !script_.empty() && script_.front().ctrl_break;
  }

  MemoryClock& clock_;
  std::deque<uint16_t> buffer_;
  std::deque<Entry> script_;
  uint8_t shift_byte_ = 0;
  bool open_ended_ = false;
  bool break_pressed_ = false;  // the break at the front has been pressed
};

}  // namespace sheetrun::host
