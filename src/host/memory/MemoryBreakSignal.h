#pragma once
// Ctrl+Break on demand: Raise() stands for the key, and so does a break typed into the script of
// the in-memory keyboard, which comes in its turn among the keys (MemoryKeyboard::TypeBreak). A
// break raised while not installed is lost, as it is on a PC with the default handler.
#include "host/BreakSignal.h"
#include "host/memory/MemoryKeyboard.h"

namespace sheetrun::host {

class MemoryBreakSignal : public BreakSignal {
 public:
  MemoryBreakSignal() = default;
  explicit MemoryBreakSignal(MemoryKeyboard& script) : script_(&script) {}

  void Install() override { installed_ = true; }
  void Remove() override { installed_ = false; }
  bool TakeBreak() override {
    const bool scripted = script_ != nullptr && script_->TakeScriptedBreak();
    if (!installed_) return false;
    if (scripted) return true;
    if (pending_ == 0) return false;
    --pending_;
    return true;
  }

  void Raise() {
    if (installed_) ++pending_;
  }
  bool Installed() const { return installed_; }

 private:
  MemoryKeyboard* script_ = nullptr;
  bool installed_ = false;
  int pending_ = 0;
};

}  // namespace sheetrun::host
