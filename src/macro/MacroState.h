#pragma once
// The words the macro commands set and other parts of the run read: the pause flags, the error
// branch of {ONERROR}, the function-key table of {FON}, {FOFF} and {FDO}, and the help context.
#include <array>
#include <cstdint>
#include <string>

#include "cells/CellTypes.h"
#include "screen/KeyInputCodes.h"

namespace sheetrun::macro {

// Pause flags: while any is set and a macro runs, the key reader reads the keyboard.
namespace pause {
inline constexpr uint16_t kForEnter = 1;     // {?}: until Enter, which is consumed
inline constexpr uint16_t kUserAnswers = 2;  // {GET}, a macro menu, a prompt, Range Input
inline constexpr uint16_t kUserReads = 4;    // help or a print pause
}  // namespace pause

// {ONERROR}: where the next error goes; column 0 means none.
struct OnErrorTarget {
  cells::CellRef branch;
  cells::CellRef message;
  bool Set() const { return branch.column != 0; }
};

// Entry n: Fn for n 1..12, Alt+Fn 13..24, Ctrl+Fn 25..36, Shift+Fn 37..48.
class FunctionKeyTable {
 public:
  static constexpr int kEntries = 48;
  static constexpr int16_t kAsUsual = 0;
  static constexpr int16_t kOff = -1;
  static constexpr int16_t kRunsMacro = 1;

  struct Entry {
    int16_t state = kAsUsual;
    std::string text;  // the macro's address for state 1
  };

  // The entry of a function key, 1..48; 0 for any other key.
  static int EntryOf(screen::KeyCode code);
  Entry& At(int n) { return entries_[static_cast<size_t>(n - 1)]; }
  void Clear() { entries_ = {}; }

 private:
  std::array<Entry, kEntries> entries_{};
};

}  // namespace sheetrun::macro
