// Settings and the system: the pointer's area, help, parameter saving, the worksheet file form,
// the shell, and the drill-down words.
#include "macro/CommandRoutines.h"
#include "macro/MacroInterpreter.h"
#include "start/ProgramSaveSwitch.h"

namespace sheetrun::macro::routines {

CommandResult Restrict(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  screen::WindowSet& windows = p.display.windows;
  screen::MovementArea& area = p.mover.Area();
  if (c.Count() == 0) {
    // Without an argument the limits are lifted: the area becomes the whole worksheet, from column
    // 1, row 1 to the store's last column and row.
    area = {1, 1, static_cast<int16_t>(p.store.LastColumn()),
            static_cast<int16_t>(p.store.LastRow())};
  } else {
    const cells::CellRange r = c.Range(0);
    area = {r.first_column, r.first_row, r.last_column, r.last_row};
    screen::CellPosition& pointer = windows.pointer;
    // A pointer inside the area stays. One outside in either direction moves to the top left
    // corner: with columns 2 to 4 and rows 5 to 10, a pointer at column 3, row 12 goes to column
    // 2, row 5.
    if (pointer.column < r.first_column || pointer.column > r.last_column ||
        pointer.row < r.first_row || pointer.row > r.last_row) {
      pointer = {r.first_column, r.first_row};
    }
    screen::WorksheetWindow& window = windows.Current();
    // The window's own top left cell is tested apart from the pointer, so the window may scroll
    // although the pointer stays. Only the current window is adjusted.
    if (window.first_column < r.first_column || window.first_column > r.last_column ||
        window.first_row < r.first_row || window.first_row > r.last_row) {
      window.first_column = r.first_column;
      window.first_row = r.first_row;
    }
  }
  p.display.RedrawScreen();
  return CommandResult::kGoOn;
}

CommandResult Context(CommandContext& c) {
  const double n = c.Number(0);
  // The range is checked while the value is a double, since converting one that does not fit
  // int16_t is undefined. NaN fails as well; 12.9 becomes 12.
  if (!(n >= 0 && n <= 32767)) return CommandResult::kFail;
  c.run.help_context = static_cast<int16_t>(n);
  return CommandResult::kGoOn;
}

CommandResult HelpTable(CommandContext& c) {
  // Without an argument the table is set back to a default range.
  c.run.help_table = c.Count() == 1 ? c.Range(0) : cells::CellRange{};
  return CommandResult::kGoOn;
}

CommandResult SaveOvrOff(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  start::SaveOvrOff(p.settings, p.program_file);
  return CommandResult::kGoOn;
}

CommandResult SaveOvrOn(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  start::SaveOvrOn(p.settings, p.runner_mode, p.program_file);
  return CommandResult::kGoOn;
}

CommandResult CompatibleOn(CommandContext& c) {
  // The word is 0 for on and -1 for off, so a test for nonzero finds the off state.
  c.run.Parts().settings.SetWord(program::settings_offset::kCompatibleFiles, 0);
  return CommandResult::kGoOn;
}

CommandResult CompatibleOff(CommandContext& c) {
  c.run.Parts().settings.SetWord(program::settings_offset::kCompatibleFiles, -1);
  return CommandResult::kGoOn;
}

CommandResult System(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  // An error or a break during the shell raises this count. The comparison below then returns
  // kDone, without redrawing.
  const uint64_t before = c.run.Interruptions();
  // No argument and an argument with empty text are treated alike: both run the menu's command.
  // Only a text that is not empty goes to the shell hook.
  if (c.Count() == 0 || c.Text(0).empty()) {
    // The shell for the user: the System command of the menu.
    if (!p.registry.Run(commands::Command::kSystem)) {
      c.run.ShowMessageNo(MacroInterpreter::kMsgNotImplemented);
      return CommandResult::kDone;
    }
  } else if (c.run.Hooks().run_shell_command) {
    c.run.Hooks().run_shell_command(c.Text(0));
  } else {
    c.run.ShowMessageNo(MacroInterpreter::kMsgNotImplemented);
    return CommandResult::kDone;
  }
  if (c.run.Interruptions() != before) return CommandResult::kDone;
  p.display.RedrawScreen();
  return CommandResult::kGoOn;
}

CommandResult DrillDownTable(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  if (c.Count() == 1) {
    const cells::CellRange range = c.Range(0);
    // The pointer is to a local that ends with this block, so it is valid only during the call;
    // nullptr below stands for no table.
    p.drill.SetTable(&range);
  } else {
    p.drill.SetTable(nullptr);
  }
  p.display.RedrawWindows();
  return CommandResult::kGoOn;
}

CommandResult DrillDownOn(CommandContext& c) {
  // DrillDownOn and DrillDownControl differ only in this flag. Both draw the cell pointer again
  // once the mode has started.
  c.run.Parts().drill.StartMode(false);
  c.run.Parts().display.ShowCellPointer();
  return CommandResult::kGoOn;
}

CommandResult DrillDownControl(CommandContext& c) {
  c.run.Parts().drill.StartMode(true);
  c.run.Parts().display.ShowCellPointer();
  return CommandResult::kGoOn;
}

CommandResult DrillDownOff(CommandContext& c) {
  c.run.Parts().drill.EndMode();
  return CommandResult::kGoOn;
}

}  // namespace sheetrun::macro::routines
