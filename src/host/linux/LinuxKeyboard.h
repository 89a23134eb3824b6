#pragma once
// The BIOS keyboard over curses input: each terminal key becomes the key word a PC keyboard gives
// (KeyTranslation; EscapeSequence for sequences terminfo does not list), an Escape followed at
// once by a key is that key with Alt, and a lone Escape is Esc. The substitute keys of
// KeySubstitutes are applied before a word is stored. Words stored by service 05h come first.
//
// The shift byte: the lock bits of LockIndicators, the Insert state, and the Shift, Ctrl and Alt
// bits of the last key that came with them, for a moment after it came (a terminal does not tell
// of a modifier held alone), so that the status line's Alt, Ctrl and Shift legends show as they
// did while the key was held on a PC.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "host/Keyboard.h"
#include "host/linux/KeySubstitutes.h"
#include "host/linux/KeyTranslation.h"
#include "host/linux/LockIndicators.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {

class LinuxKeyboard : public Keyboard {
 public:
  static constexpr int kBufferCapacity = 15;
  // How long an Escape waits for the key it may belong to, and each byte of a sequence for the
  // next.
  static constexpr int kAltPrefixMs = 30;
  // How long the modifier bits of a key stay in the shift byte.
  static constexpr int kModifierShowMs = 500;

  explicit LinuxKeyboard(Terminal& terminal) : terminal_(terminal), locks_(terminal.InputFd()) {}

  bool KeyWaiting() override;
  uint16_t ReadKeyWord() override;
  bool StoreKeyWord(uint16_t key_word) override;
  uint8_t ShiftByte() override;
  bool WaitForKey(int timeout_ms) override;

 private:
  using Clock = std::chrono::steady_clock;

  void Start();
  // Reads what the terminal has (waiting up to timeout_ms; 0: not at all) into pending_.
  void Poll(int timeout_ms);
  void ReadAfterEscape();
  void ReadEscapeSequence(char introducer);
  // A key of the terminal on its way in: resize, substitutes, then the buffer.
  void Take(const TerminalKey& key);
  void TakeKeyName(int code, bool with_alt);
  void Add(const TerminalKey& key);

  Terminal& terminal_;
  LockIndicators locks_;
  KeySubstitutes substitutes_;
  FunctionKeyScheme scheme_ = FunctionKeyScheme::kXterm;
  bool started_ = false;
  std::deque<uint16_t> stored_;
  std::deque<uint16_t> pending_;
  uint8_t insert_state_ = 0;
  uint8_t modifiers_ = 0;
  Clock::time_point modifiers_until_{};
};

}  // namespace sheetrun::host
