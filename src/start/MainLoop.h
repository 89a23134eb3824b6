#pragma once
// The READY loop: one key at a time from the key reader, handed to cell entry, to the command
// menu, to a function-key command or to pointer movement, in a fixed order. It runs for the whole
// life of the program; a File Retr that opened another program file makes it load that one and
// go on. The program ends only through EndProgram.
//
// What the keys lead to belongs to other parts of the program; the wiring of a run sets them as
// hooks, and the function keys that run other parts' commands (F7, F8, F10, Alt+F3) go through
// the command menu's registry. A hook that is not set does nothing, except pointer movement,
// whose absence refuses the key with the bell.
#include <cstdint>
#include <functional>
#include <string_view>

#include "cells/ValueStack.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputHooks.h"
#include "screen/VideoServices.h"
#include "start/CommandDispatch.h"
#include "start/EndProgram.h"

namespace sheetrun::start {

struct ReadyHooks {
  // LoadProgram, at the start and after a File Retr.
  std::function<void()> load_program;
  // MsgNo 1 "Internal Error -- Stack Level" and other numbered messages.
  std::function<void(int msg_no)> show_message_no;
  // Redraws when the pointer's window state changed since the last drawing; the control panel.
  std::function<void()> refresh_screen;
  // A message still on the panel goes before the key is acted on.
  std::function<void()> remove_pending_message;
  // The menus forget the letters typed on the way (back in READY).
  std::function<void()> reset_menu_typeahead;
  std::function<void()> draw_status_line;
  // Cell entry: a typed first character, or F2 on the current cell.
  std::function<void(uint8_t first_key)> enter_cell;
  std::function<void()> edit_cell;
  // Both windows get their layout back (the macro commands' window layouts end).
  std::function<void()> reset_window_layout;
  // Range Input's input mode.
  std::function<bool()> input_mode_active;
  // Ends it and redraws; by Esc the movement area becomes the whole worksheet again.
  std::function<void(bool by_escape)> end_input_mode;
  // A macro by its range name ("\1"); nothing when the name does not exist.
  std::function<void(std::string_view name)> start_macro;
  // The recalculation request of recalculation: negative always, positive only for a key typed
  // outside a macro (or with a mode word set); 0 none.
  std::function<int16_t()> recalc_request;
  // Recalculates as the recalculation mode says: automatic now, manual marks the need and redraws.
  std::function<void()> recalc_as_mode_says;
  std::function<void()> recalc_now;  // F9
  // Drill-down: the current cell is a drill-down cell and drill-down is enabled.
  std::function<bool()> on_drill_down_cell;
  std::function<void()> start_drill_down_macro;
  std::function<void()> go_to;  // F5
  // The pointer layer: false when it does not take the key.
  std::function<bool(screen::KeyCode key)> move_pointer;
};

class MainLoop {
 public:
  static constexpr int kStackLevelMsg = 1;  // "Internal Error -- Stack Level"
  // The bits of the mode word that the macro commands' window layouts set.
  static constexpr int16_t kModeRangeInput = 2;
  static constexpr int16_t kModeWindowLayout = 4;
  static constexpr int16_t kModeDrillLayout = 8;

  MainLoop(screen::KeyInput& keys, cells::ValueStack& stack, screen::VideoServices& services,
           screen::ErrorBell& bell, CommandMenu& commands, EndProgram& end, ReadyHooks hooks = {})
      : keys_(keys),
        stack_(stack),
        services_(services),
        bell_(bell),
        commands_(commands),
        end_(end),
        hooks_(std::move(hooks)) {}

  ReadyHooks& Hooks() { return hooks_; }

  // 0 in the normal READY state; bits set by macro commands.
  int16_t mode_word = 0;

  // LoadProgram, then one turn per key; never returns.
  [[noreturn]] void Run();
  // One turn of the inner loop: the checks, one key and its dispatch.
  void Turn();
  // The dispatch of one key, in the loop's order.
  void Dispatch(screen::KeyCode key);

 private:
  void CheckStackLevel();
  bool MacroRunning() { return keys_.Macro().MacroLevel() > 0; }
  void RemovePendingMessage() {
    if (hooks_.remove_pending_message) hooks_.remove_pending_message();
  }
  void ResetWindowLayout() {
    if (hooks_.reset_window_layout) hooks_.reset_window_layout();
  }
  bool InputModeActive() { return hooks_.input_mode_active && hooks_.input_mode_active(); }
  void OnEscape();
  void OnEnter();
  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }

  screen::KeyInput& keys_;
  cells::ValueStack& stack_;
  screen::VideoServices& services_;
  screen::ErrorBell& bell_;
  CommandMenu& commands_;
  EndProgram& end_;
  ReadyHooks hooks_;
};

}  // namespace sheetrun::start
