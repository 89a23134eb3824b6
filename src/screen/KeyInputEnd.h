#pragma once
// The end of a headless run whose scripted keys ran out: the program ends in order, as through
// Quit.
#include "screen/KeyInputHooks.h"
#include "start/EndProgram.h"

namespace sheetrun::screen {

class EndProgramWhenKeysRunOut : public InputEndHook {
 public:
  explicit EndProgramWhenKeysRunOut(start::EndProgram& end) : end_(end) {}
  [[noreturn]] void KeysRanOut() override { end_.End(); }

 private:
  start::EndProgram& end_;
};

}  // namespace sheetrun::screen
