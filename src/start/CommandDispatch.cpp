/*
 * Walks the tree of command menus by the codes the hooks return. One sign rule carries control: a
 * positive code picks an item, 0 steps back one menu, a negative one leaves the menus. Show and
 * RunCommand both store their result in choice, so it holds just the latest answer and must be
 * read before the next call. Submenus below the top-level ones return true to leave everything and
 * false to have the calling menu shown again; Run repeats the main menu until an item returns
 * kReturn.
 */
#include "start/CommandDispatch.h"

namespace sheetrun::start {

namespace {

// The menu numbers of the tree.
constexpr int kGlobal = 4;
constexpr int kFile = 5;
constexpr int kFileMode = 21;
constexpr int kData = 25;
constexpr int kRange = 28;
constexpr int kWorksheet = 34;
constexpr int kColumn = 39;
constexpr int kRecalc = 42;
constexpr int kZero = 43;
constexpr int kDefault = 44;
constexpr int kProtect = 45;
constexpr int kXtract = 52;
constexpr int kCombineMode = 53;
constexpr int kCombineWhat = 54;

// Messages the dispatcher asks with itself.
constexpr int kZeroLabelMsg = 146;     // "Enter label: "
constexpr int kHideMsg = 238;          // "Select columns to hide"
constexpr int kDisplayMsg = 239;       // "Select columns to display"
constexpr int kGetMsg = 26;            // "Enter file name to Get"
constexpr int kCombineMsg = 288;       // "Enter file name to Combine"
constexpr int kCombineRangeMsg = 247;  // "Range to Combine in"
constexpr size_t kRangeNameLength = 16;

}  // namespace

// A nonzero slash_off still lets a running macro in while mode_word is 0. input_mode refuses
// everyone, macros included; a refusal leaves choice untouched.
void CommandMenu::Open(bool macro_running, int16_t mode_word, bool input_mode) {
  const bool menus_allowed = slash_off == 0 || (macro_running && mode_word == 0);
  if (!menus_allowed || input_mode) {
    if (hooks_.error_beep) hooks_.error_beep();
    return;
  }
  Run();
}

void CommandMenu::Run() {
  for (;;) {
    const int16_t code = Show(kMainMenu);
    if (code <= 0) return;
    if (MainItem(code) == Next::kReturn) return;
  }
}

// Without a show_menu hook the answer is 0, a step back, so the menu loops end instead of
// spinning.
int16_t CommandMenu::Show(int menu_no) {
  choice = hooks_.show_menu ? hooks_.show_menu(menu_no) : 0;
  return choice;
}

// The result is returned and also left in choice; RangeMenu and DataMenu ignore the return value
// and test choice. A command the registry does not run counts as 0, so a menu that repeats on 0
// comes back.
int16_t CommandMenu::RunCommand(Command command, int code) {
  if (std::optional<int16_t> left = registry_.Run(command, code)) {
    choice = *left;
  } else {
    // Nothing stands behind the command yet: the user is told and gets the menu back.
    if (hooks_.show_message_no) hooks_.show_message_no(kNotImplementedMsg);
    choice = 0;
  }
  return choice;
}

CommandMenu::Next CommandMenu::MainItem(int16_t code) {
  switch (code) {
    case 1:
      return WorksheetMenu();
    case 2:
      return RangeMenu();
    case 3:
      return FileMenu();
    case 4:
      RunCommand(Command::kPrint);
      return AfterCommand();
    case 5:
      return DataMenu();
    case 6:
      Quit();
      return Next::kReturn;
    case 7:
      if (hooks_.show_message_no) hooks_.show_message_no(kNotImplementedMsg);
      return Next::kReturn;
    case 8:
      RunCommand(Command::kSystem);
      return Next::kReturn;
    case 9:
      RunCommand(Command::kVideo);
      return AfterCommand();
    case 10:
      RunCommand(Command::kCopy);
      return AfterCommand();
    case 11:
      RunCommand(Command::kMove);
      return AfterCommand();
    case 12:
      // Cleared first so that a request left from an earlier run draws nothing.
      graph_view_request = false;
      RunCommand(Command::kGraph);
      // A request raised while kGraph runs is answered by drawing and then running kGraph again,
      // which may raise it once more; a negative choice ends the exchange even with the flag set.
      while (graph_view_request && choice >= 0) {
        graph_view_request = false;
        RunCommand(Command::kDrawGraph);
        RunCommand(Command::kGraph);
      }
      return AfterCommand();
    default:
      Call(hooks_.restore_panel);
      return Next::kReturn;
  }
}

void CommandMenu::Quit() {
  // Without ask_yes_no the program cannot be left here, and the second use below needs no test of
  // its own. The second question comes only when confirm_quit and worksheet_changed both answer
  // true; with either false, one yes ends the program.
  if (!hooks_.ask_yes_no || !hooks_.ask_yes_no(kQuitMsg)) return;
  const bool confirm = hooks_.confirm_quit && hooks_.confirm_quit();
  const bool changed = hooks_.worksheet_changed && hooks_.worksheet_changed();
  if (confirm && changed && !hooks_.ask_yes_no(kChangesNotSavedMsg)) return;
  Call(hooks_.end_program);
}

CommandMenu::Next CommandMenu::WorksheetMenu() {
  for (;;) {
    const int16_t code = Show(kWorksheet);
    if (code < 0) return Next::kReturn;
    if (code == 0) return Next::kMainMenu;
    switch (code) {
      case 1:
        if (GlobalMenu()) return Next::kReturn;
        break;
      case 2:
        if (ColumnMenu()) return Next::kReturn;
        break;
      case 3:
        RunCommand(Command::kClearInputCells);
        return AfterCommand();
      case 4:
      case 5:
      case 6:
      case 7:
      case 8: {
        static constexpr Command kCommands[] = {Command::kTitles, Command::kWindows,
                                                Command::kInsert, Command::kDelete,
                                                Command::kStatus};
        // Codes 4 to 8 become indexes 0 to 4, so 6 runs kInsert. Any nonzero result, positive or
        // negative, leaves the menus; 0 shows this one again.
        if (RunCommand(kCommands[code - 4]) != 0) return Next::kReturn;
        break;
      }
      default:
        Call(hooks_.restore_panel);
        return Next::kReturn;
    }
  }
}

bool CommandMenu::GlobalMenu() {
  for (;;) {
    const int16_t code = Show(kGlobal);
    if (code < 0) return true;
    if (code == 0) return false;
    switch (code) {
      case 1:
        if (RunCommand(Command::kGlobalFormat) != 0) return true;
        break;
      case 2:
        if (RunCommand(Command::kGlobalColumnWidth) != 0) return true;
        break;
      case 3:
        if (RecalcMenu()) return true;
        break;
      case 4:
        if (ProtectMenu()) return true;
        break;
      case 5:
        if (DefaultMenu()) return true;
        break;
      case 6:
        if (ZeroMenu()) return true;
        break;
      case 7:
        if (RunCommand(Command::kGlobalLabel) != 0) return true;
        break;
      default:
        Call(hooks_.restore_panel);
        return true;
    }
  }
}

// Shown once, without a loop: 0 goes back to the Global menu, a negative code changes nothing and
// leaves, and kIteration leaves too whatever its result. Code 1 sets automatic to true, 2 to
// false.
bool CommandMenu::RecalcMenu() {
  const int16_t code = Show(kRecalc);
  if (code == 0) return false;
  if (code == 1 || code == 2) {
    if (hooks_.set_recalc_automatic) hooks_.set_recalc_automatic(code == 1);
  } else if (code == 3) {
    RunCommand(Command::kIteration);
  }
  return true;
}

bool CommandMenu::ProtectMenu() {
  const int16_t code = Show(kProtect);
  if (code == 0) return false;
  if ((code == 1 || code == 2) && hooks_.set_global_protection)
    hooks_.set_global_protection(code == 1);
  return true;
}

bool CommandMenu::DefaultMenu() {
  for (;;) {
    const int16_t code = Show(kDefault);
    if (code < 0) return true;
    if (code == 0) return false;
    switch (code) {
      case 1:
        RunCommand(Command::kPrintDefaults);
        break;
      case 2:
        RunCommand(Command::kDefaultDirectory);
        break;
      case 3:
        RunCommand(Command::kOtherDefaults);
        break;
      default:
        return true;
    }
    // The menu stays open after a finished command, where GlobalMenu leaves on any nonzero result:
    // a choice of 0 or 1 shows it again, -1 leaves.
    if (choice < 0) return true;
  }
}

bool CommandMenu::ZeroMenu() {
  for (;;) {
    const int16_t code = Show(kZero);
    if (code < 0) return true;
    if (code == 0) return false;
    // Codes 1 to 3 become modes 0 to 2. Only mode 2 asks for a label, starting from the present
    // one; modes 0 and 1 pass an empty label.
    const int mode = code - 1;
    std::string label;
    if (mode == 2) {
      label = hooks_.zero_label ? hooks_.zero_label() : std::string();
      // An escaped label leaves the setting as it was: the menu is offered again.
      if (!hooks_.prompt_text || !hooks_.prompt_text(kZeroLabelMsg, label)) continue;
    }
    if (hooks_.set_zero_display) hooks_.set_zero_display(mode, label);
    Call(hooks_.redraw);
    return true;
  }
}

bool CommandMenu::ColumnMenu() {
  for (;;) {
    const int16_t code = Show(kColumn);
    if (code < 0) return true;
    if (code == 0) return false;
    if (code == 1 || code == 2 || code == 5) {
      if (RunCommand(Command::kColumnWidth, code) != 0) return true;
      continue;
    }
    if (code == 3 || code == 4) {
      cells::CellRange range;
      if (!hooks_.point_range || !hooks_.point_range(code == 3 ? kHideMsg : kDisplayMsg, range))
        continue;
      range = cells::NormalizeRange(range);
      if (hooks_.set_columns_hidden)
        hooks_.set_columns_hidden(range.first_column, range.last_column, code == 3);
      Call(hooks_.redraw);
      return true;
    }
    Call(hooks_.restore_panel);
    return true;
  }
}

CommandMenu::Next CommandMenu::RangeMenu() {
  static constexpr Command kCommands[] = {
      Command::kRangeErase,     Command::kRangeInput,      Command::kRangeName,
      Command::kRangeValues,    Command::kTranspose,       Command::kProtectRange,
      Command::kUnprotectRange, Command::kRangeFormat,     Command::kRangeLabel,
      Command::kSearch,         Command::kRemoveOverrides, Command::kTabStops,
      Command::kJustify,        Command::kModify};
  for (;;) {
    const int16_t code = Show(kRange);
    if (code < 0) return Next::kReturn;
    if (code == 0) return Next::kMainMenu;
    if (code > 14) {
      Call(hooks_.restore_panel);
      return Next::kReturn;
    }
    RunCommand(kCommands[code - 1]);
    // Of these commands just the first, kRangeErase, is followed by a recalculation here, and only
    // on a positive result.
    if (code == 1 && choice > 0) Call(hooks_.recalc_if_automatic);
    if (choice == 0) continue;
    Call(hooks_.refresh_current_cell);
    return Next::kReturn;
  }
}

CommandMenu::Next CommandMenu::DataMenu() {
  static constexpr Command kCommands[] = {
      Command::kFill,         Command::kSort,  Command::kDataTable,  Command::kQuery,
      Command::kDistribution, Command::kParse, Command::kRegression, Command::kMatrix};
  for (;;) {
    const int16_t code = Show(kData);
    if (code < 0) return Next::kReturn;
    if (code == 0) return Next::kMainMenu;
    if (code > 8) {
      Call(hooks_.restore_panel);
      return Next::kReturn;
    }
    RunCommand(kCommands[code - 1]);
    if (choice > 0) {
      Call(hooks_.recalc_if_automatic);
      return Next::kReturn;
    }
    if (choice < 0) return Next::kReturn;
  }
}

CommandMenu::Next CommandMenu::FileMenu() {
  for (;;) {
    combine_mode = 0;
    Call(hooks_.restore_panel);
    const int16_t code = Show(kFile);
    if (code < 0) return Next::kReturn;
    if (code == 0) return Next::kMainMenu;
    bool done = false;
    switch (code) {
      case 1:
        done = FileGet();
        break;
      case 2:
        done = RunCommand(Command::kFileSave) != 0;
        break;
      case 3:
        done = RunCommand(Command::kFileErase) != 0;
        break;
      case 4:
        done = RunCommand(Command::kImport) != 0;
        break;
      case 5:
        done = RunCommand(Command::kDif) != 0;
        break;
      case 6:
        done = RunCommand(Command::kFileList) != 0;
        break;
      case 7:
        done = RunCommand(Command::kFileAdmin) != 0;
        break;
      case 8: {
        const int16_t mode = Show(kFileMode);
        if (mode < 0) return Next::kReturn;
        if (mode >= 1 && mode <= 3) {
          // Items 1, 2 and 3 become save modes 0, 1 and -1; 0 or a higher code leaves the setting
          // alone and the File menu returns.
          save_mode = mode == 1 ? 0 : mode == 2 ? 1 : -1;
          if (hooks_.set_save_mode) hooks_.set_save_mode(save_mode);
          Call(hooks_.redraw_status);
        }
        break;
      }
      case 9:
        done = FileCombine();
        break;
      case 10: {
        const int16_t what = Show(kXtract);
        if (what < 0) return Next::kReturn;
        if (what > 0) done = RunCommand(Command::kXtract, what) != 0;
        break;
      }
      case 11:
        // Only a positive result raises reload_request. Otherwise the screen is redrawn with done
        // still false, so a negative result leaves through the test of choice after the switch.
        if (RunCommand(Command::kRetrieveProgram) > 0) {
          reload_request = true;
          return Next::kReturn;
        }
        Call(hooks_.redraw);
        break;
      case 12:
        done = RunCommand(Command::kDirectory) != 0;
        break;
      default:
        Call(hooks_.restore_panel);
        return Next::kReturn;
    }
    if (done || choice < 0) return Next::kReturn;
  }
}

bool CommandMenu::Retrieve(int msg_no, const RetrieveRequest& request) {
  const std::string extension = hooks_.data_extension ? hooks_.data_extension() : std::string();
  std::string name;
  // A missing hook, an escaped prompt and an empty name all count as cancelled: choice is 0 and
  // the File menu is offered again.
  if (!hooks_.prompt_file || !hooks_.prompt_file(msg_no, extension, name) || name.empty()) {
    choice = 0;
    return false;
  }
  const bool worked = hooks_.retrieve && hooks_.retrieve(name, request);
  // Called whether or not the reading worked; the recalculation below needs success.
  Call(hooks_.note_changed);
  // A combined file is recalculated by the combining itself.
  if (worked && !request.combine) Call(hooks_.recalc_if_automatic);
  // True means that a name was given, not that the file was read: the menus close even when
  // retrieve fails.
  choice = 1;
  return true;
}

bool CommandMenu::FileGet() {
  return Retrieve(kGetMsg, RetrieveRequest{});
}

bool CommandMenu::FileCombine() {
  // The mode shows on the status line while the command runs and goes back to Copy however the
  // command ends.
  const auto end = [this](bool done) {
    combine_mode = 0;
    Call(hooks_.redraw_status);
    return done;
  };
  // The outer loop asks for the mode, the inner one for what to combine. Stepping back from the
  // inner menu returns to the mode, and from the mode to the File menu.
  for (;;) {
    const int16_t mode = Show(kCombineMode);
    if (mode < 0) return end(true);
    if (mode == 0 || mode > 3) return end(false);
    // Items 1, 2 and 3 become 0, 1 and -1, and the status line is redrawn with the new mode before
    // the next menu opens.
    combine_mode = mode == 1 ? 0 : mode == 2 ? 1 : -1;
    Call(hooks_.redraw_status);
    for (;;) {
      const int16_t what = Show(kCombineWhat);
      if (what < 0) return end(true);
      if (what == 0) break;  // back to the Combine mode
      RetrieveRequest request;
      request.combine = true;
      request.combine_mode = combine_mode;
      if (what == 2) {
        std::string range_name;
        // An escaped range name repeats the inner menu with the mode kept.
        if (!hooks_.prompt_text || !hooks_.prompt_text(kCombineRangeMsg, range_name)) continue;
        // Longer names are cut, not refused: of 20 typed characters the first 16 reach the
        // request.
        if (range_name.size() > kRangeNameLength) range_name.resize(kRangeNameLength);
        request.range_name = range_name;
      }
      // Retrieve runs before end, as its argument, so combine_mode still stands while the file is
      // read; the request carries its own copy.
      return end(Retrieve(kCombineMsg, request));
    }
  }
}

}  // namespace sheetrun::start
