// Talking to the user: keys, prompts, macro menus, waiting, the file chooser, and the switches of
// the keyboard and the function keys.
#include <algorithm>
#include <cmath>

#include "formula/SerialDate.h"
#include "macro/CommandRoutines.h"
#include "macro/MacroInterpreter.h"
#include "screen/StatusLine.h"

namespace sheetrun::macro::routines {

namespace key = screen::key;

namespace {

constexpr int kMaxPrompt = 80;
constexpr int kMsgDataFileName = 124;  // "Enter Data File Name"
// The longest sleep in Wait between two looks at the keyboard and the break.
constexpr int kPollMs = 50;

// The user answers: the key reader reads the keyboard until the answer is in.
class UserAnswers {
 public:
  // The count is taken before FlushRequests runs, so an interruption raised by the flushed
  // requests is noticed by Interrupted() as well.
  explicit UserAnswers(MacroInterpreter& run) : run_(run), before_(run.Interruptions()) {
    run_.FlushRequests();
    run_.pause_flags |= pause::kUserAnswers;
  }
  // Runs on every way out of the block, early returns included. The flag is a single bit and not a
  // count, so two of these must not be nested: the end of the inner one would clear the flag for
  // the outer one.
  ~UserAnswers() {
    run_.pause_flags = static_cast<uint16_t>(run_.pause_flags & ~pause::kUserAnswers);
  }
  // A copy would clear the flag when it ended, while the original was still waiting for the user.
  UserAnswers(const UserAnswers&) = delete;
  UserAnswers& operator=(const UserAnswers&) = delete;
  // An error or a break came while the user answered: the macro has moved on or ended.
  bool Interrupted() const { return run_.Interruptions() != before_ || run_.MacroLevel() == 0; }

 private:
  MacroInterpreter& run_;
  uint64_t before_;
};

// The macro text of a key, as {GET} stores it.
std::string KeyText(screen::KeyCode code) {
  // Enter is tested before the name table so that it is stored as "~" whatever name the table may
  // hold. Named keys then get braces, and codes from 1 to 255 become a single character.
  if (code == key::kEnter) return "~";
  const std::string_view name = NameOfKey(code);
  if (!name.empty()) return "{" + std::string(name) + "}";
  if (code >= 1 && code <= 255) return std::string(1, static_cast<char>(code));
  // Code 0, or a code above 255 without a name, gives an empty text; StoreKey then stores a label
  // that is only its apostrophe.
  return {};
}

CommandResult StoreKey(CommandContext& c, screen::KeyCode code) {
  if (!c.run.StoreLabel(c.Cell(0), KeyText(code))) return CommandResult::kDone;
  c.run.RequestRecalc();
  return CommandResult::kGoOn;
}

// {GETLABEL} and {GETNUMBER}: with one argument it is the location and the prompt is empty.
CommandResult Ask(CommandContext& c, bool number) {
  // The location is the last argument, at index 0 or 1. It is read before the prompt appears, so a
  // bad one fails without asking the user.
  const int last = c.Count() - 1;
  cells::CellRange location;
  if (!c.run.ReadLocation(c.Arg(last).text, location)) return CommandResult::kFail;
  std::string prompt;
  if (c.Count() == 2) {
    if (c.Read(0, 'T') != CommandResult::kGoOn) return CommandResult::kFail;
    prompt = c.Text(0).substr(0, kMaxPrompt);
  }
  std::string answer;
  int16_t result = 0;
  {
    // The block ends the guard before the answer is evaluated and stored, so the pause flag is set
    // only while the user is answering.
    UserAnswers answers(c.run);
    if (c.run.Hooks().remove_graph) c.run.Hooks().remove_graph();
    result =
        c.run.Parts().prompts.PromptTextWith(prompt, screen::edit_start::kNewEntry, "", answer);
    c.run.Parts().display.DrawControlPanel();
    // After an interruption the answer is dropped, because the macro no longer stands at this
    // command.
    if (answers.Interrupted()) return CommandResult::kDone;
  }
  // Cancelling leaves the cell as it was and the macro goes on.
  if (result == screen::kEditCancelled) return CommandResult::kGoOn;
  const cells::CellRef cell{location.first_column, location.first_row};
  // ERR is the value for a number that cannot be had: an empty answer or one that does not
  // evaluate stores ERR. A text answer replaces it even when empty.
  entry::EntryValue value = entry::EntryValue::Err();
  if (!number) {
    value = entry::EntryValue::Text("'" + answer);
  } else if (!answer.empty() && !c.run.Evaluate(answer, value)) {
    value = entry::EntryValue::Err();
  }
  if (!c.run.StoreValue(cell, value)) return CommandResult::kDone;
  c.run.RequestRecalc();
  return CommandResult::kGoOn;
}

// Shows the menu whose first item lies in the given cell and branches to or calls the macro below
// the chosen item. Cancelling goes on in the same macro.
CommandResult ShowMacroMenu(CommandContext& c, bool call) {
  MacroInterpreter& run = c.run;
  MacroParts& p = run.Parts();
  const cells::CellRef cell = c.Cell(0);
  if (!run.LabelOf(cell)) return CommandResult::kWrongTarget;
  // Reached while a macro menu is already up: instead of opening a second one it beeps and leaves
  // the current macro level.
  if (run.macro_menu_showing && p.display.ModeNo() == screen::kMenuMode) {
    p.bell.ErrorBeep();
    run.ReturnFromLevel();
    return CommandResult::kDone;
  }
  if (run.Hooks().remove_graph) run.Hooks().remove_graph();
  p.menus.worksheet_menu.column = cell.column;
  p.menus.worksheet_menu.row = cell.row;
  p.menus.worksheet_menu.last_column = static_cast<int16_t>(p.store.LastColumn());
  // A frozen panel is released so that the menu can be drawn. The old state is put back before the
  // test for an interruption, or an early return would leave the panel released.
  const int16_t frozen = p.video.panel_frozen;
  p.video.panel_frozen = 0;
  int choice = 0;
  {
    UserAnswers answers(run);
    run.macro_menu_showing = true;
    // One past the last menu of the menu source, so the number cannot clash with a menu that the
    // source holds.
    p.menus.current_menu_no = static_cast<int16_t>(p.menu_source.MenuCount() + 1);
    p.menus.ShowMenu();
    choice = p.menus.menu_choice;
    run.macro_menu_showing = false;
    p.video.panel_frozen = frozen;
    if (answers.Interrupted()) return CommandResult::kDone;
  }
  if (choice <= 0) return CommandResult::kGoOn;
  // Items lie side by side and their macros start two rows below: with the menu at column 3, row
  // 10, choice 2 leads to column 4, row 12.
  const cells::CellRef target{static_cast<int16_t>(cell.column + choice - 1),
                              static_cast<int16_t>(cell.row + 2)};
  if (call) {
    run.Call(target);
  } else {
    run.Branch(target);
  }
  // kDone in both cases, as Call or Branch has already set where the macro continues.
  return CommandResult::kDone;
}

// The date and time as @NOW gives them.
double NowSerial(host::Clock& clock) {
  const host::DateTime now = clock.Now();
  // DateSerial takes years counted from 1900, so 2024 is passed as 124.
  const std::optional<int32_t> day = formula::DateSerial(now.year - 1900, now.month, now.day);
  const double seconds =
      now.hour * 3600.0 + now.minute * 60.0 + now.second + now.hundredths / 100.0;
  // Whole days plus the fraction of the day: noon is 43200 seconds and adds 0.5. A date without a
  // serial number counts as day 0.
  return (day ? *day : 0) + seconds / 86400.0;
}

// n of {FON}, {FOFF} and {FDO}: a function key 1 to 12.
bool KeyNumber(double n, int& out) {
  // The negated test also refuses NaN. 12.9 passes and becomes 12; 13 does not.
  if (!(n >= 1 && n < 13)) return false;
  out = static_cast<int>(n);
  return true;
}

}  // namespace

CommandResult Get(CommandContext& c) {
  screen::KeyInput& keys = c.run.Parts().keys;
  screen::KeyCode code = key::kNone;
  {
    UserAnswers answers(c.run);
    const bool ins = keys.ins_wanted;
    // Ins is asked for only during this one read. The former setting returns before the
    // interruption test, so both ways out restore it.
    keys.ins_wanted = true;
    code = keys.GetKey();
    keys.ins_wanted = ins;
    if (answers.Interrupted()) return CommandResult::kDone;
  }
  return StoreKey(c, code);
}

CommandResult Look(CommandContext& c) {
  screen::KeyInput& keys = c.run.Parts().keys;
  // Does not wait for the user, hence no UserAnswers: it lets a typed key into the type-ahead and
  // stores the one at the front, without taking it out here.
  keys.ReadTypedKey();
  return StoreKey(c, keys.typeahead_text.Front());
}

CommandResult GetLabel(CommandContext& c) {
  return Ask(c, false);
}

CommandResult GetNumber(CommandContext& c) {
  return Ask(c, true);
}

CommandResult MenuBranch(CommandContext& c) {
  return ShowMacroMenu(c, false);
}

CommandResult MenuCall(CommandContext& c) {
  return ShowMacroMenu(c, true);
}

// Waits until a serial date and time on the scale of NowSerial. A time already past, or NaN, ends
// the loop at its first test.
CommandResult Wait(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  const double until = c.Number(0);
  c.run.FlushRequests();
  // Kept so that the mode indicator can be put back after the loop, whether time or a break ended
  // it.
  const int previous = p.display.ModeNo();
  p.display.DrawModeIndicator(screen::kWaitMode);
  for (;;) {
    const double now = NowSerial(p.clock);
    if (!(now < until)) break;
    // Keys typed meanwhile wait in the type-ahead; a break ends the wait unless breaks are off.
    p.keys.ReadTypedKey();
    p.services.PollBreak();
    if (p.keys.BreakPending()) {
      // A break ends the wait only if it is both switched on and allowed, and the flag then stays
      // set. Otherwise the flag is cleared after the beep, and the waiting goes on.
      if (p.keys.break_off == 0 && p.keys.break_allowed != 0) break;
      p.bell.ErrorBeep();
      p.services.break_flag = 0;
    }
    p.video.Flush();
    const double left_ms = (until - now) * 86400000.0;
    // Serial days times 86400000 are milliseconds. With 500 ms left it sleeps 50 and looks again,
    // with 12 left it sleeps 12, and with 0.3 left it sleeps 1, so the cast never yields 0.
    p.clock.Sleep(static_cast<int>(std::clamp(left_ms, 1.0, static_cast<double>(kPollMs))));
  }
  p.display.DrawModeIndicator(previous);
  return CommandResult::kGoOn;
}

CommandResult GetFile(CommandContext& c) {
  MacroHooks& hooks = c.run.Hooks();
  if (!hooks.choose_file) {
    c.run.ShowMessageNo(MacroInterpreter::kMsgNotImplemented);
    return CommandResult::kDone;
  }
  std::string chosen;
  {
    UserAnswers answers(c.run);
    chosen = hooks.choose_file(kMsgDataFileName, c.Text(0), c.Text(1));
    c.run.Parts().display.DrawControlPanel();
    if (answers.Interrupted()) return CommandResult::kDone;
  }
  // Nothing chosen: the cell in the third argument keeps its entry and the macro goes on.
  if (chosen.empty()) return CommandResult::kGoOn;
  if (!c.run.StoreLabel(c.Cell(2), chosen)) return CommandResult::kDone;
  c.run.RequestRecalc();
  return CommandResult::kGoOn;
}

CommandResult BreakOff(CommandContext& c) {
  // As with the other switches here, -1 is off and 0 is on. Wait reads this one to decide whether
  // a break may end it.
  c.run.Parts().keys.break_off = -1;
  return CommandResult::kGoOn;
}

CommandResult BreakOn(CommandContext& c) {
  c.run.Parts().keys.break_off = 0;
  return CommandResult::kGoOn;
}

CommandResult EscapeOff(CommandContext& c) {
  c.run.Parts().keys.escape_off = -1;
  return CommandResult::kGoOn;
}

CommandResult EscapeOn(CommandContext& c) {
  c.run.Parts().keys.escape_off = 0;
  return CommandResult::kGoOn;
}

CommandResult SlashOff(CommandContext& c) {
  c.run.Parts().command_menu.slash_off = -1;
  return CommandResult::kGoOn;
}

CommandResult SlashOn(CommandContext& c) {
  c.run.Parts().command_menu.slash_off = 0;
  return CommandResult::kGoOn;
}

CommandResult Fon(CommandContext& c) {
  int n = 0;
  if (!KeyNumber(c.Number(0), n)) return CommandResult::kFail;
  // Only the state changes: a text set by Fdo stays in the entry but is no longer what the state
  // calls for.
  c.run.function_keys.At(n).state = FunctionKeyTable::kAsUsual;
  return CommandResult::kGoOn;
}

CommandResult Foff(CommandContext& c) {
  int n = 0;
  if (!KeyNumber(c.Number(0), n)) return CommandResult::kFail;
  c.run.function_keys.At(n).state = FunctionKeyTable::kOff;
  return CommandResult::kGoOn;
}

CommandResult Fdo(CommandContext& c) {
  int n = 0;
  if (!KeyNumber(c.Number(0), n)) return CommandResult::kFail;
  FunctionKeyTable::Entry& entry = c.run.function_keys.At(n);
  // The location is kept as address text, not as a range, and is written before the state says
  // that the key runs a macro.
  entry.text = MacroInterpreter::AddressText(c.Range(1));
  entry.state = FunctionKeyTable::kRunsMacro;
  return CommandResult::kGoOn;
}

}  // namespace sheetrun::macro::routines
