/*
 * Turns keys into actions, one key per turn. A turn clears the value stack, forgets an old break,
 * redraws, then waits on the key reader and dispatches what it gives. A command asks for another
 * program by setting the reload request, which Run sees once the turn is over and answers by
 * loading again. The bits of mode_word give some keys a second meaning until Esc or PgUp clears
 * them.
 */
#include "start/MainLoop.h"

namespace sheetrun::start {

namespace key = screen::key;

void MainLoop::Run() {
  for (;;) {
    // Cleared before the load, not after it, so a request raised while loading is kept and leads
    // straight to another load.
    commands_.reload_request = false;
    Call(hooks_.load_program);
    while (!commands_.reload_request) Turn();
  }
}

void MainLoop::Turn() {
  CheckStackLevel();
  commands_.choice = 0;
  // A break pressed while nothing could take it is forgotten here, not carried into the next
  // command.
  services_.PollBreak();
  services_.break_flag = 0;
  Call(hooks_.refresh_screen);
  const screen::KeyCode code = keys_.GetKey();
  if (code == key::kNone) return;
  Dispatch(code);
}

void MainLoop::CheckStackLevel() {
  const int level = stack_.Top();
  if (level == 0) return;
  if (hooks_.show_message_no) hooks_.show_message_no(kStackLevelMsg);
  // A command left texts behind: they are dropped so that the next command starts clean. The
  // stack cannot go below 0 without having ended the program already.
  if (level < 0) end_.End(kFailed);
  stack_.SetTop(0);
}

// The order of the tests matters: '<' is 60 and would start a cell entry if the printable range
// came first.
void MainLoop::Dispatch(screen::KeyCode code) {
  if (code == key::kSlash || code == '<') {
    RemovePendingMessage();
    if (!MacroRunning()) Call(hooks_.reset_menu_typeahead);
    commands_.Open(MacroRunning(), mode_word, InputModeActive());
    return;
  }
  if (code >= 32 && code <= 255) {
    if (hooks_.enter_cell) hooks_.enter_cell(static_cast<uint8_t>(code));
    return;
  }
  // Returns ahead of the cleanup below, as typed characters do, so overwrite_mode is still set for
  // the entry.
  if (code == key::kF2) {
    Call(hooks_.edit_cell);
    return;
  }

  RemovePendingMessage();
  // Overwrite mode lasts from one entry to the next, not past a key of another kind.
  if (keys_.overwrite_mode != 0) {
    keys_.overwrite_mode = 0;
    Call(hooks_.draw_status_line);
  }
  switch (code) {
    case key::kEsc:
      OnEscape();
      return;
    case key::kF10:
      commands_.RunCommand(Command::kDrawGraph);
      return;
    case key::kEnter:
      OnEnter();
      return;
    case key::kF7:
      commands_.RunCommand(Command::kRepeatQuery);
      return;
    case key::kF8:
      commands_.RunCommand(Command::kRepeatTable);
      return;
    case key::kF9:
      Call(hooks_.recalc_now);
      return;
    case key::kF5:
      Call(hooks_.go_to);
      return;
    case key::kAltF3:
      commands_.RunCommand(Command::kRunMacro);
      return;
    default:
      break;
  }
  // With this bit set PgUp and PgDn are no longer pointer keys; PgDn is used up even on a cell
  // without drill-down.
  if ((mode_word & kModeDrillLayout) != 0) {
    if (code == key::kPgUp) {
      mode_word = static_cast<int16_t>(mode_word & ~kModeDrillLayout);
      ResetWindowLayout();
      return;
    }
    if (code == key::kPgDn) {
      if (hooks_.on_drill_down_cell && hooks_.on_drill_down_cell())
        Call(hooks_.start_drill_down_macro);
      return;
    }
  }
  if (!hooks_.move_pointer || !hooks_.move_pointer(code)) bell_.ErrorBeep();
}

// Both modes can end on one key: with mode_word 6 and input mode active, the word goes to 2 and
// then to 0. The macro starts only when there was nothing to end.
void MainLoop::OnEscape() {
  bool ended = false;
  if ((mode_word & kModeWindowLayout) != 0) {
    mode_word = static_cast<int16_t>(mode_word & ~kModeWindowLayout);
    ResetWindowLayout();
    ended = true;
  }
  if (InputModeActive()) {
    if (hooks_.end_input_mode) hooks_.end_input_mode(true);
    mode_word = static_cast<int16_t>(mode_word & ~kModeRangeInput);
    ResetWindowLayout();
    ended = true;
  }
  if (!ended && !MacroRunning() && hooks_.start_macro) hooks_.start_macro("\\1");
}

// A request of 1 inside a macro is left alone while mode_word is 0, but acted on when it is 8. In
// the drill layout Enter does not start the drill-down macro, since PgDn does that there.
void MainLoop::OnEnter() {
  const int16_t request = hooks_.recalc_request ? hooks_.recalc_request() : 0;
  if (request < 0 || (request > 0 && (!MacroRunning() || mode_word != 0)))
    Call(hooks_.recalc_as_mode_says);
  if ((mode_word & kModeDrillLayout) == 0 && hooks_.on_drill_down_cell &&
      hooks_.on_drill_down_cell())
    Call(hooks_.start_drill_down_macro);
  if (InputModeActive() && hooks_.end_input_mode) hooks_.end_input_mode(false);
}

}  // namespace sheetrun::start
