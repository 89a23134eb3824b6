#pragma once
// The key reader's words as the status line reads them: overwrite mode and the shift byte (the
// lock indicators and the held-key legends). The other words stay plain until their owners
// report them.
#include "screen/DisplayInputs.h"
#include "screen/KeyInput.h"

namespace sheetrun::screen {

class KeyInputDisplayWords : public DisplayInputWords {
 public:
  explicit KeyInputDisplayWords(const KeyInput& keys) : keys_(keys) {}
  bool OverwriteMode() const override { return keys_.overwrite_mode != 0; }
  uint8_t ShiftByte() const override { return keys_.shift_state; }

 private:
  const KeyInput& keys_;
};

}  // namespace sheetrun::screen
