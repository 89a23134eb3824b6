#pragma once
// The macro commands, one table of them: each command's name (through its code), how many
// arguments it takes, how each is read, and the routine that carries it out. The arguments are
// read from the last to the first before the routine runs, as the commands read them:
//
//   L  a location; one that names no cell is a wrong target (message 255)
//   R  a location that must name a range, else the command fails (message 278)
//   N  a number; a text result or an error fails
//   T  a text: a formula with a text result gives it, anything else is the text itself
//   W  as written: the routine reads it itself
//
// A routine may also take the whole argument text unsplit (the status-line text, for one).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cells/CellTypes.h"
#include "macro/KeyNames.h"
#include "macro/MacroArguments.h"

namespace sheetrun::macro {

class MacroInterpreter;

// What a command leaves for the macro.
enum class CommandResult {
  kGoOn,         // after the command, in the same cell
  kNextCell,     // at the first character of the next cell
  kFail,         // message 278 "Error in macro command: "
  kWrongTarget,  // message 255 "Target cell is of wrong type: "
  kDone,         // the command moved the macro itself, or its message is shown already
};

// The arguments as read, and the macro they run in.
class CommandContext {
 public:
  CommandContext(MacroInterpreter& run, std::string_view whole, SplitArguments split)
      : run(run), whole_text(whole), args_(std::move(split.arguments)) {}

  MacroInterpreter& run;
  // The text after the name, unsplit.
  std::string_view whole_text;

  int Count() const { return static_cast<int>(args_.size()); }
  const MacroArgument& Arg(int i) const { return args_[static_cast<size_t>(i)]; }
  const cells::CellRange& Range(int i) const { return ranges_[static_cast<size_t>(i)]; }
  cells::CellRef Cell(int i) const {
    return {ranges_[static_cast<size_t>(i)].first_column,
            ranges_[static_cast<size_t>(i)].first_row};
  }
  double Number(int i) const { return numbers_[static_cast<size_t>(i)]; }
  const std::string& Text(int i) const { return texts_[static_cast<size_t>(i)]; }

  // Reads argument i as its kind says; the failure it gives, or kGoOn.
  CommandResult Read(int i, char kind);

 private:
  std::vector<MacroArgument> args_;
  std::array<cells::CellRange, kMaxArguments> ranges_{};
  std::array<double, kMaxArguments> numbers_{};
  std::array<std::string, kMaxArguments> texts_{};
};

using CommandRoutine = CommandResult (*)(CommandContext& c);

struct CommandRow {
  MacroCommand command;
  uint8_t min_args = 0;
  uint8_t max_args = 0;
  // One kind letter per argument, first to last (see above); positions past it are as written.
  std::string_view kinds;
  CommandRoutine run = nullptr;
  // Runs before the arguments are read: kGoOn to go on with them (the file commands first ask
  // whether a file is open).
  CommandRoutine before = nullptr;
};

// The table, one entry per command code.
const std::array<CommandRow, kAllCommandCount>& CommandTable();
const CommandRow& RowOf(MacroCommand command);

// Splits, counts, reads and runs one command; shows its failure.
void RunTableCommand(MacroInterpreter& run, MacroCommand command, const BraceItem& item);

}  // namespace sheetrun::macro
