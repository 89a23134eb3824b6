#pragma once
// The end of a headless run whose scripted keys ran out: the program ends in order, as through
// Quit.
#include "screen/KeyInputHooks.h"
#include "start/EndProgram.h"

namespace sheetrun::start {

class EndProgramWhenKeysRunOut : public screen::InputEndHook {
 public:
  explicit EndProgramWhenKeysRunOut(EndProgram& end) : end_(end) {}
  [[noreturn]] void KeysRanOut() override { end_.End(); }

 private:
  EndProgram& end_;
};

}  // namespace sheetrun::start
