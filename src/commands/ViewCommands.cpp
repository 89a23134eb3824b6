/*
 * Turns menu choices into calls on the titles-and-windows object and reports how each went. The
 * result passes through Report, which signals refusals and reduces it to whether anything changed,
 * and then to Finish, which stores the window state and redraws only after a change. A menu code
 * of 0 or below skips both steps and goes back to the caller as it is.
 */
#include "commands/ViewCommands.h"

#include "screen/ProgramSettings.h"

namespace sheetrun::commands {

namespace {

// Item codes of the two menus.
constexpr int kHoriz = 1, kVert = 2;
constexpr int kTitlesBoth = 3, kTitlesClear = 4;
constexpr int kWindowsClear = 3, kWindowsSync = 4, kWindowsUnsync = 5;

}  // namespace

bool ViewCommands::Report(screen::ViewChange change) {
  switch (change) {
    case screen::ViewChange::kChanged:
      return true;
    case screen::ViewChange::kUnchanged:
      return false;
    case screen::ViewChange::kRefused:
      p_.error_beep();
      return false;
    case screen::ViewChange::kHiddenColumn:
      p_.show_message(screen::TitlesAndWindows::kHiddenInTitlesMsg);
      return false;
  }
  return false;
}

// Returns 1 even without a change, so a refused command still counts as done.
int16_t ViewCommands::Finish(bool changed) {
  if (changed) {
    screen::StoreWindowState(p_.windows, p_.state);
    p_.redraw();
  }
  return 1;
}

int16_t ViewCommands::Titles() {
  const int code = p_.menu(kTitlesMenu);
  if (code <= 0) return static_cast<int16_t>(code);
  bool changed = false;
  switch (code) {
    case kHoriz:
      changed = Report(views_.TitlesHorizontal());
      break;
    case kVert:
      changed = Report(views_.TitlesVertical());
      break;
    case kTitlesBoth:
      changed = Report(views_.TitlesHorizontal());
      // Report stands first so that the vertical titles are tried even when the horizontal ones
      // changed. With the operands swapped, || would skip the call. One success is enough for a
      // redraw.
      changed = Report(views_.TitlesVertical()) || changed;
      break;
    case kTitlesClear:
      changed = Report(views_.ClearTitles(p_.mover.Area()));
      break;
    default:
      return 0;
  }
  return Finish(changed);
}

int16_t ViewCommands::Windows() {
  const int code = p_.menu(kWindowsMenu);
  if (code <= 0) return static_cast<int16_t>(code);
  bool changed = false;
  switch (code) {
    case kHoriz:
      changed = Report(views_.SplitHorizontal());
      break;
    case kVert:
      changed = Report(views_.SplitVertical());
      break;
    case kWindowsClear:
      changed = Report(views_.ClearWindows());
      break;
    case kWindowsSync:
      changed = Report(views_.SetSync(true));
      break;
    case kWindowsUnsync:
      changed = Report(views_.SetSync(false));
      break;
    default:
      return 0;
  }
  return Finish(changed);
}

}  // namespace sheetrun::commands
