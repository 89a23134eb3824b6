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
  // SecurityFlags from the settings block; no command changes it. The display reads the same
  // word (bit 15 keeps hidden columns hidden), so a run shares one word between both.
  uint16_t& SecurityFlags() { return *security_; }
  uint16_t SecurityFlags() const { return *security_; }
  void ShareSecurityFlags(uint16_t& word) { security_ = &word; }
  // Worksheet Global Protect: 1 enabled, 0 disabled; shared with the display's cell line.
  int16_t& GlobalProtection() { return *global_; }
  int16_t GlobalProtection() const { return *global_; }
  void ShareGlobalProtection(int16_t& word) { global_ = &word; }

  void SetMacroSide(const screen::MacroKeySide* macro) { macro_ = macro; }

  bool KeyboardInControl() const {
    return macro_ == nullptr || macro_->MacroLevel() == 0 || macro_->ReadsKeyboard();
  }
  ProtectionWords Words() const {
    return ProtectionWords{*security_, *global_, KeyboardInControl()};
  }

 private:
  uint16_t own_security_ = 0;
  int16_t own_global_ = 0;
  uint16_t* security_ = &own_security_;
  int16_t* global_ = &own_global_;
  const screen::MacroKeySide* macro_ = nullptr;
};

// The bulk commands switch global protection off while they work and put it back after.
class ProtectionOff {
 public:
  explicit ProtectionOff(ProtectionState& state) : state_(state), saved_(state.GlobalProtection()) {
    state_.GlobalProtection() = 0;
  }
  ~ProtectionOff() { state_.GlobalProtection() = saved_; }
  ProtectionOff(const ProtectionOff&) = delete;
  ProtectionOff& operator=(const ProtectionOff&) = delete;

 private:
  ProtectionState& state_;
  int16_t saved_;
};

}  // namespace sheetrun::entry
