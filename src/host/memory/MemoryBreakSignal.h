#pragma once
// Ctrl+Break on demand: Raise() stands for the key. A break raised while not installed is lost,
// as it is on a PC with the default handler.
#include "host/BreakSignal.h"

namespace sheetrun::host {

class MemoryBreakSignal : public BreakSignal {
 public:
  void Install() override { installed_ = true; }
  void Remove() override { installed_ = false; }
  bool TakeBreak() override {
    if (!installed_ || pending_ == 0) return false;
    --pending_;
    return true;
  }

  void Raise() {
    if (installed_) ++pending_;
  }
  bool Installed() const { return installed_; }

 private:
  bool installed_ = false;
  int pending_ = 0;
};

}  // namespace sheetrun::host
