// The flow of control: branches, subroutines, conditions, loops and the error branch.
#include <cmath>

#include "macro/CommandRoutines.h"
#include "macro/MacroInterpreter.h"

namespace sheetrun::macro::routines {

// Moves the current level to the first character of the target cell. The stack depth stays the
// same, so a later {RETURN} still goes back to this level's caller.
CommandResult Branch(CommandContext& c) {
  c.run.Branch(c.Cell(0));
  return CommandResult::kDone;
}

// Opens a new level at the target cell, and the calling level keeps its position for the return.
// Call reports a full stack itself, so its result is not looked at here.
CommandResult MacSub(CommandContext& c) {
  c.run.Call(c.Cell(0));
  return CommandResult::kDone;
}

CommandResult Return(CommandContext& c) {
  c.run.ReturnFromLevel();
  return CommandResult::kDone;
}

CommandResult Quit(CommandContext& c) {
  c.run.EndMacro();
  return CommandResult::kDone;
}

CommandResult Restart(CommandContext& c) {
  c.run.Stack().Restart();
  return CommandResult::kDone;
}

CommandResult If(CommandContext& c) {
  double value = 0;
  // Zero, a text, ERR or NA, and a condition that does not parse, are all false.
  if (c.run.EvaluateNumber(c.Arg(0).written, value) && value != 0) return CommandResult::kGoOn;
  return CommandResult::kNextCell;
}

// Branches through a cell: the label in it is read as a location. If the cell holds the label B7,
// the macro goes on at B7, and for a range at its first cell.
CommandResult Dispatch(CommandContext& c) {
  std::optional<std::string> text = c.run.LabelOf(c.Cell(0));
  if (!text) return CommandResult::kWrongTarget;
  cells::CellRange target;
  if (!c.run.ReadLocation(*text, target)) return CommandResult::kFail;
  c.run.Branch({target.first_column, target.first_row});
  return CommandResult::kDone;
}

CommandResult Define(CommandContext& c) {
  const std::string passed = c.run.Stack().Current().arguments;
  if (passed.empty()) return CommandResult::kFail;
  // The call's texts are split as written; their types are {DEFINE}'s own.
  SplitArguments call = Split(passed, c.run.separator, false);
  if (call.too_many || static_cast<int>(call.arguments.size()) != c.Count()) {
    return CommandResult::kFail;
  }
  struct Binding {
    cells::CellRef cell;
    entry::EntryValue value;
  };
  // Each argument is evaluated before the first one is stored. A bad location or value then leaves
  // every cell unchanged, and no argument sees a cell already filled by an earlier one.
  std::vector<Binding> bindings;
  for (int i = 0; i < c.Count(); ++i) {
    cells::CellRange range;
    if (!c.run.ReadLocation(c.Arg(i).text, range)) return CommandResult::kWrongTarget;
    const MacroArgument& given = call.arguments[static_cast<size_t>(i)];
    Binding b{{range.first_column, range.first_row}, {}};
    if (c.Arg(i).type == ArgumentType::kValue) {
      if (!c.run.Evaluate(given.written, b.value)) return CommandResult::kWrongTarget;
    } else {
      // The apostrophe is the label prefix, so a passed 12 without :VALUE becomes the label 12 and
      // not a number.
      b.value = entry::EntryValue::Text("'" + given.text);
    }
    bindings.push_back(std::move(b));
  }
  for (const Binding& b : bindings) {
    if (!c.run.StoreValue(b.cell, b.value)) return CommandResult::kDone;
  }
  c.run.RequestRecalc();
  return CommandResult::kGoOn;
}

CommandResult For(CommandContext& c) {
  MacroStack& stack = c.run.Stack();
  if (stack.LoopsFull()) {
    c.run.Parts().bell.ErrorBeep();
    return CommandResult::kGoOn;
  }
  const double start = c.Number(1);
  const double stop = c.Number(2);
  const double step = c.Number(3);
  // A step of 0 would repeat for ever wherever the start is not below the stop, and under
  // {BREAKOFF} nothing could stop it.
  if (step == 0 || !std::isfinite(step)) return CommandResult::kFail;
  ForFrame loop;
  loop.level = stack.Level();
  loop.counter = c.Cell(0);
  // Makes the first pass test the start value without adding the step. With start 1, stop 3 and
  // step 1 the body runs for 1, 2 and 3, and the counter is left at 4.
  loop.first_pass = true;
  loop.stop = stop;
  loop.step = step;
  loop.step_positive = step > 0;
  loop.body = c.Cell(4);
  if (!c.run.StoreValue(loop.counter, entry::EntryValue::Number(start)))
    return CommandResult::kDone;
  stack.PushLoop(loop);
  return CommandResult::kGoOn;
}

CommandResult ForBreak(CommandContext& c) {
  MacroStack& stack = c.run.Stack();
  ForFrame* loop = stack.InnermostLoop();
  // The body runs one level above its {FOR}: a loop of level 1 can be left from level 2, but not
  // from a subroutine at level 3.
  if (loop == nullptr || loop->level != stack.Level() - 1) {
    c.run.Parts().bell.ErrorBeep();
    return CommandResult::kGoOn;
  }
  // Were the loop left on the stack, the next read at the level of its {FOR} would start another
  // pass.
  stack.PopLoop();
  c.run.RequestRecalc();
  c.run.ReturnFromLevel();
  return CommandResult::kDone;
}

CommandResult OnError(CommandContext& c) {
  OnErrorTarget& target = c.run.on_error;
  // Cleared first, so that {ONERROR} without arguments switches the branch off and one with a
  // single argument keeps no earlier message cell.
  target = {};
  if (c.Count() >= 1) target.branch = c.Cell(0);
  if (c.Count() == 2) target.message = c.Cell(1);
  return CommandResult::kGoOn;
}

}  // namespace sheetrun::macro::routines
