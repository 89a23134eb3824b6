/*
 * Turns curses input into key words held in two queues, one for words the program stores and one
 * for typed keys. Poll reads one event and sends it by kind: curses key codes to TakeKeyName, an
 * Escape to ReadAfterEscape, other characters straight to translation. What comes out as a key
 * passes through Take, where substitutes may change or absorb it, and then Add, which queues it
 * and notes its modifiers. Input is read only while a caller asks for it, so the queues and the
 * shift state stand still between calls.
 */
#include "host/linux/LinuxKeyboard.h"

#include <curses.h>
#include <signal.h>
#include <term.h>

#include <algorithm>

#include "host/BiosKeys.h"
#include "host/linux/EscapeSequence.h"

namespace sheetrun::host {
namespace {

constexpr wint_t kEscape = 27;

}  // namespace

void LinuxKeyboard::Start() {
  terminal_.Start();
  if (started_) return;
  started_ = true;
  char* kf13 = tigetstr("kf13");
  // tigetstr gives (char*)-1 when the name is no string capability and null when the terminal
  // lacks it; either way the default scheme stays.
  if (kf13 != nullptr && kf13 != reinterpret_cast<char*>(-1)) scheme_ = SchemeOfF13(kf13);
}

void LinuxKeyboard::Add(const TerminalKey& key) {
  // The BIOS flips the Insert state when Ins is pressed.
  if (key.word == bios::Extended(bios::kScanIns)) insert_state_ ^= kInsertState;
  // Replaced, not merged: a key without modifiers clears the bits of the one before.
  modifiers_ = key.shift_bits;
  modifiers_until_ = Clock::now() + std::chrono::milliseconds(kModifierShowMs);
  pending_.push_back(key.word);
}

void LinuxKeyboard::Take(const TerminalKey& key) {
  SubstituteResult result = substitutes_.Take(key);
  if (result.toggle_scroll_lock) locks_.ToggleScrollLock();
  if (result.key) Add(*result.key);
}

void LinuxKeyboard::TakeKeyName(int code, bool with_alt) {
  if (code == KEY_RESIZE) {
    terminal_.Invalidate();
    return;
  }
  const char* name = keyname(code);
  if (name == nullptr) return;
  // The Pause/Break key, where a terminal reports it: Ctrl+Break.
  if (std::string_view(name) == "KEY_BREAK") {
    raise(SIGINT);
    return;
  }
  if (auto key = KeyOfKeyName(name, with_alt, scheme_)) Take(*key);
}

// The bytes start at the introducer, without the Escape, and are scanned again after each new one
// until the sequence is complete or ruled out.
void LinuxKeyboard::ReadEscapeSequence(char introducer) {
  std::string bytes(1, introducer);
  for (;;) {
    switch (ScanEscapeSequence(bytes)) {
      case SequenceState::kComplete:
        if (auto key = KeyOfEscapeSequence(bytes)) Take(*key);
        return;
      case SequenceState::kNone:
        // Not a sequence after all: Alt with the introducer, then the rest as typed.
        if (auto key = KeyOfCharacter(static_cast<unsigned char>(bytes[0]), true)) Take(*key);
        for (size_t i = 1; i < bytes.size(); ++i) {
          if (auto key = KeyOfCharacter(static_cast<unsigned char>(bytes[i]), false)) Take(*key);
        }
        return;
      case SequenceState::kIncomplete:
        break;
    }
    timeout(kAltPrefixMs);
    wint_t next = 0;
    int kind = get_wch(&next);
    if (kind == ERR) {
      // Escape and "[" or "O" alone were Alt+[ and Alt+O; a sequence cut short is dropped.
      if (bytes.size() == 1) {
        if (auto key = KeyOfCharacter(static_cast<unsigned char>(bytes[0]), true)) Take(*key);
      }
      return;
    }
    if (kind == KEY_CODE_YES) {
      // A curses key code cannot continue the sequence, so the bytes gathered so far are dropped
      // and the key is taken by itself.
      TakeKeyName(static_cast<int>(next), false);
      return;
    }
    if (next >= 0x80) return;
    bytes.push_back(static_cast<char>(next));
  }
}

void LinuxKeyboard::ReadAfterEscape() {
  timeout(kAltPrefixMs);
  wint_t next = 0;
  int kind = get_wch(&next);
  if (kind == ERR) {
    Take({bios::kEsc, 0});
    return;
  }
  if (kind == KEY_CODE_YES) {
    // A resize is not a key typed with Alt, so the Escape before it counts as a lone Esc.
    if (next == KEY_RESIZE) Take({bios::kEsc, 0});
    TakeKeyName(static_cast<int>(next), true);
    return;
  }
  // Esc Esc is Esc twice.
  if (next == kEscape) {
    Take({bios::kEsc, 0});
    Take({bios::kEsc, 0});
    return;
  }
  if (next == '[' || next == 'O') {
    ReadEscapeSequence(static_cast<char>(next));
    return;
  }
  if (auto key = KeyOfCharacter(static_cast<char32_t>(next), true)) Take(*key);
}

void LinuxKeyboard::Poll(int timeout_ms) {
  Start();
  timeout(timeout_ms);
  wint_t key = 0;
  int kind = get_wch(&key);
  if (kind != ERR) {
    if (kind == KEY_CODE_YES) {
      TakeKeyName(static_cast<int>(key), false);
    } else if (key == kEscape) {
      ReadAfterEscape();
    } else if (auto translated = KeyOfCharacter(static_cast<char32_t>(key), false)) {
      Take(*translated);
    }
  }
  // The timeout belongs to the curses window and would outlive this call, so it goes back to not
  // waiting.
  timeout(0);
}

bool LinuxKeyboard::KeyWaiting() {
  if (!stored_.empty() || !pending_.empty()) return true;
  Poll(0);
  return !pending_.empty();
}

// Returns 0 when no key waits. KeyWaiting has polled by then, so the chosen queue is not empty.
uint16_t LinuxKeyboard::ReadKeyWord() {
  if (!KeyWaiting()) return 0;
  std::deque<uint16_t>& from = stored_.empty() ? pending_ : stored_;
  uint16_t key_word = from.front();
  from.pop_front();
  return key_word;
}

// The limit counts stored words only; typed keys waiting in the other queue take no room here.
bool LinuxKeyboard::StoreKeyWord(uint16_t key_word) {
  if (static_cast<int>(stored_.size()) >= kBufferCapacity) return false;
  stored_.push_back(key_word);
  return true;
}

uint8_t LinuxKeyboard::ShiftByte() {
  uint8_t bits = static_cast<uint8_t>(locks_.Bits() | insert_state_);
  if (modifiers_ != 0) {
    if (Clock::now() < modifiers_until_) {
      bits |= modifiers_;
    } else {
      modifiers_ = 0;
    }
  }
  return bits;
}

// True says only that the wait is over, perhaps with no key; a negative timeout does not wait at
// all.
bool LinuxKeyboard::WaitForKey(int timeout_ms) {
  if (!stored_.empty() || !pending_.empty()) return true;
  int wait = timeout_ms < 0 ? 0 : timeout_ms;
  if (modifiers_ != 0) {
    // Wake when the modifier bits go, so that the legends leave the status line on time.
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(modifiers_until_ - Clock::now());
    if (left.count() < 0) {
      modifiers_ = 0;
    } else {
      // The cast drops fractions, so one is added to wake after the bits expire: with 499.6 ms
      // left, 499 becomes 500.
      wait = std::min(static_cast<int>(left.count()) + 1, wait);
    }
  }
  Poll(wait);
  return true;
}

}  // namespace sheetrun::host
