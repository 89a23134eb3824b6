#pragma once
// The protection and security words of the running application, and whether the keyboard is in
// control (no macro runs, or the running macro reads the keyboard), which decides the
// keyboard-only security bits.
#include <cstdint>

#include "entry/EntryRules.h"
#include "screen/KeyInputHooks.h"

namespace sheetrun::entry {

class ProtectionState {
 public:
  // SecurityFlags from the settings block; no command changes it.
  uint16_t security_flags = 0;
  // Worksheet Global Protect: 1 enabled, 0 disabled.
  int16_t global_protection = 0;

  void SetMacroSide(const screen::MacroKeySide* macro) { macro_ = macro; }

  bool KeyboardInControl() const {
    return macro_ == nullptr || macro_->MacroLevel() == 0 || macro_->ReadsKeyboard();
  }
  ProtectionWords Words() const {
    return ProtectionWords{security_flags, global_protection, KeyboardInControl()};
  }

 private:
  const screen::MacroKeySide* macro_ = nullptr;
};

// The bulk commands switch global protection off while they work and put it back after.
class ProtectionOff {
 public:
  explicit ProtectionOff(ProtectionState& state)
      : state_(state), saved_(state.global_protection) {
    state_.global_protection = 0;
  }
  ~ProtectionOff() { state_.global_protection = saved_; }
  ProtectionOff(const ProtectionOff&) = delete;
  ProtectionOff& operator=(const ProtectionOff&) = delete;

 private:
  ProtectionState& state_;
  int16_t saved_;
};

}  // namespace sheetrun::entry
