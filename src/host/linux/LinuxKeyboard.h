#pragma once
// The BIOS keyboard over curses input: each terminal key becomes the key word a PC keyboard gives
// (see KeyTranslation), an Escape followed at once by a key is that key with Alt, and a lone
// Escape is Esc. Words stored by service 05h come first.
#include <cstdint>
#include <deque>

#include "host/Keyboard.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {

class LinuxKeyboard : public Keyboard {
 public:
  static constexpr int kBufferCapacity = 15;
  // How long an Escape waits for the key it may belong to.
  static constexpr int kAltPrefixMs = 30;

  explicit LinuxKeyboard(Terminal& terminal) : terminal_(terminal) {}

  bool KeyWaiting() override;
  uint16_t ReadKeyWord() override;
  bool StoreKeyWord(uint16_t key_word) override;
  uint8_t ShiftByte() override { return shift_byte_; }
  bool WaitForKey(int timeout_ms) override;

 private:
  // Reads what the terminal has (waiting up to timeout_ms; 0: not at all) into pending_.
  void Poll(int timeout_ms);
  void Add(uint16_t key_word);

  Terminal& terminal_;
  std::deque<uint16_t> stored_;
  std::deque<uint16_t> pending_;
  uint8_t shift_byte_ = 0;
};

}  // namespace sheetrun::host
