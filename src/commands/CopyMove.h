#pragma once
// Copy (and Range Val, the same operation), Range Trans and Move: the FROM and TO prompts, the
// copy itself (BlockCopy) and what the user is told.
#include <cstdint>

#include "cells/CellTypes.h"
#include "commands/BlockCopy.h"
#include "commands/CommandScreen.h"
#include "commands/EditHooks.h"

namespace sheetrun::commands {

class CopyMove {
 public:
  static constexpr int kFromMsg = 222;     // "Enter FROM range"
  static constexpr int kToMsg = 223;       // "Enter TO Range"
  static constexpr int kOverlapMsg = 242;  // "Transpose ranges may NOT overlap"
  static constexpr int kInvalidMsg = 3;    // "Invalid cell or range address"

  CopyMove(BlockCopy& copy, cells::CellStore& store, CommandScreen& screen, EditHooks edit)
      : copy_(copy), store_(store), screen_(screen), edit_(std::move(edit)) {}

  // The commands: 0 when a prompt was escaped, 1 when they ran.
  int16_t Copy(bool transpose);
  int16_t Move();

 private:
  void ShowOutcome(const CopyOutcome& outcome, const cells::CellRange& block);
  void Finish(const CopyOutcome& outcome, const cells::CellRange& block);

  BlockCopy& copy_;
  cells::CellStore& store_;
  CommandScreen& screen_;
  EditHooks edit_;
};

}  // namespace sheetrun::commands
