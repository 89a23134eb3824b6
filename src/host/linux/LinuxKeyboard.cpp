#include "host/linux/LinuxKeyboard.h"

#include <curses.h>

#include "host/BiosKeys.h"
#include "host/linux/KeyTranslation.h"

namespace sheetrun::host {

void LinuxKeyboard::Add(uint16_t key_word) {
  // The BIOS flips the Insert state when Ins is pressed.
  if (key_word == bios::Extended(bios::kScanIns)) shift_byte_ ^= kInsertState;
  pending_.push_back(key_word);
}

void LinuxKeyboard::Poll(int timeout_ms) {
  terminal_.Start();
  timeout(timeout_ms);
  wint_t key = 0;
  int kind = get_wch(&key);
  if (kind == ERR) {
    timeout(0);
    return;
  }
  bool with_alt = false;
  if (kind == OK && key == 27) {
    timeout(kAltPrefixMs);
    wint_t next = 0;
    int next_kind = get_wch(&next);
    if (next_kind == ERR) {
      timeout(0);
      Add(bios::kEsc);
      return;
    }
    // Esc Esc is Esc and then whatever follows.
    if (next_kind == OK && next == 27) {
      Add(bios::kEsc);
    } else {
      with_alt = true;
    }
    key = next;
    kind = next_kind;
  }
  timeout(0);
  if (kind == KEY_CODE_YES) {
    if (key == KEY_RESIZE) {
      terminal_.Invalidate();
      return;
    }
    const char* name = keyname(static_cast<int>(key));
    if (name == nullptr) return;
    if (auto word = KeyWordOfKeyName(name, with_alt)) Add(*word);
    return;
  }
  if (auto word = KeyWordOfCharacter(static_cast<char32_t>(key), with_alt)) {
    Add(*word);
  } else if (with_alt) {
    // Alt has no word for this character: the Escape and the character on their own.
    Add(bios::kEsc);
    if (auto plain = KeyWordOfCharacter(static_cast<char32_t>(key), false)) Add(*plain);
  }
}

bool LinuxKeyboard::KeyWaiting() {
  if (!stored_.empty() || !pending_.empty()) return true;
  Poll(0);
  return !pending_.empty();
}

uint16_t LinuxKeyboard::ReadKeyWord() {
  if (!KeyWaiting()) return 0;
  std::deque<uint16_t>& from = stored_.empty() ? pending_ : stored_;
  uint16_t key_word = from.front();
  from.pop_front();
  return key_word;
}

bool LinuxKeyboard::StoreKeyWord(uint16_t key_word) {
  if (static_cast<int>(stored_.size()) >= kBufferCapacity) return false;
  stored_.push_back(key_word);
  return true;
}

bool LinuxKeyboard::WaitForKey(int timeout_ms) {
  if (!stored_.empty() || !pending_.empty()) return true;
  Poll(timeout_ms < 0 ? 0 : timeout_ms);
  return true;
}

}  // namespace sheetrun::host
