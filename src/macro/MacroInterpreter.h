#pragma once
// The macro side of the key reader. While a macro runs, the key reader takes its keys from the
// text of the macro's label cells: characters as keys, "~" as Enter, key names in braces with
// their counts, and macro commands in braces or as /X commands, which run here and never reach
// the caller. It keeps the macro stack and the state the commands share, starts macros (by name,
// Alt+letter, function keys, the start-up names, Run Macro, drill-down), and takes errors and
// breaks to {ONERROR} or ends the macro with them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cells/CellTypes.h"
#include "macro/KeyNames.h"
#include "macro/MacroArguments.h"
#include "macro/MacroFile.h"
#include "macro/MacroParts.h"
#include "macro/MacroStack.h"
#include "macro/MacroState.h"
#include "screen/KeyInputHooks.h"

namespace sheetrun::macro {

class MacroInterpreter : public screen::MacroKeySide {
 public:
  static constexpr int kMsgInvalidAddress = 3;  // "Invalid cell or range address"
  static constexpr int kMsgSelectMacro = 6;     // "Select the macro to run"
  static constexpr int kMsgNotImplemented = 109;
  static constexpr int kMsgStackOverflow = 252;  // "Macro Stack Overflow"
  static constexpr int kMsgWrongTarget = 255;    // "Target cell is of wrong type: "
  static constexpr int kMsgUnsupported = 256;    // "Unsupported macro command: "
  static constexpr int kMsgCommandError = 278;   // "Error in macro command: "
  static constexpr int kMaxRepeat = 32000;

  MacroInterpreter(const MacroParts& parts, MacroHooks hooks = {});

  MacroParts& Parts() { return p_; }
  MacroHooks& Hooks() { return hooks_; }

  // ---- The key reader's side ----
  int MacroLevel() const override { return stack_.Level(); }
  bool ReadsKeyboard() const override { return pause_flags != 0; }
  screen::KeyCode NextMacroKey() override;
  bool InRangeInput() const override { return p_.input.Active(); }
  void EndMacro() override;
  bool StartAltMacro(char letter) override;
  FunctionKeyUse FunctionKey(screen::KeyCode code, bool typed) override;
  bool TypedKeyInPause(screen::KeyCode code) override;
  void StopForBreak() override;
  bool TakeErrorMessage(std::string_view text) override;
  void SettleError() override;
  int HelpTopic() override;
  void PauseForReading(bool on) override {
    pause_flags = static_cast<uint16_t>(on ? pause_flags | pause::kUserReads
                                           : pause_flags & ~pause::kUserReads);
  }

  // ---- Starting ----
  // The range text (an address, a range or a range name) starts a macro one level up; false when
  // it names no range (nothing changes).
  bool StartMacro(std::string_view range_text);
  // A macro by its range name, only when the name is defined ("\1" on Esc in READY).
  void StartNamedMacro(std::string_view name);
  // The macro that starts in a cell, as if started from the keyboard (drill-down).
  void StartAt(int column, int row);
  // At the end of loading: "\1", then "\0", then "\@", each a level above the one before, each
  // only when defined; so "\@" runs first.
  void StartStartupMacros();
  // Run Macro (Alt+F3): a name from the list, or the first cell pointed at; the command's result
  // for the registry (0 when cancelled).
  int16_t RunMacroCommand();
  // A program was loaded: nothing of an earlier one runs on.
  void Reset();

  // ---- What the commands share ----
  uint16_t pause_flags = 0;
  OnErrorTarget on_error;
  FunctionKeyTable function_keys;
  int16_t help_context = 0;
  cells::CellRange help_table{};
  bool macro_menu_showing = false;
  MacroFile file;

  MacroStack& Stack() { return stack_; }
  // Errors and breaks taken so far: a command that waited for the user compares it with the value
  // from before, and goes no further when one came in between.
  uint64_t Interruptions() const { return interruptions_; }

  // ---- Flow, for the commands ----
  // A subroutine call: a new frame at the cell; false after "Macro Stack Overflow" (shown).
  bool Call(cells::CellRef cell, std::string arguments = {});
  // The current frame goes on at the cell (no push).
  void Branch(cells::CellRef cell);
  // The current level ends; the caller goes on after its call.
  void ReturnFromLevel();
  // The rest of the current cell is skipped.
  void GoOnAtNextCell();
  // Recalculation when automatic and a redraw, before the next key is handed over.
  void RequestRecalc() { recalc_wanted_ = true; }
  void FlushRequests();

  // Shows message 278 or 255 with the macro cell's address and text (through {ONERROR}).
  void ShowCommandError(int msg_no);
  // Shows a message while the macro runs (through {ONERROR}).
  void ShowMessageText(std::string_view text);
  void ShowMessageNo(int msg_no);

  // The argument separator of the loaded settings.
  char separator = ',';

  // Reading arguments, as the commands read them.
  bool ReadLocation(std::string_view text, cells::CellRange& range);
  // A formula's value: false when it does not parse or leaves no room on the value stack.
  bool Evaluate(std::string_view text, entry::EntryValue& value);
  // A number: false for a text result, ERR, NA or a text that does not parse.
  bool EvaluateNumber(std::string_view text, double& number);
  // A text: a formula with a text result gives its text; anything else is the text as written.
  std::string EvaluateText(std::string_view text);
  // Stores a value into a cell under the entry rules; false after the rule's message (shown).
  bool StoreValue(cells::CellRef cell, const entry::EntryValue& value);
  bool StoreLabel(cells::CellRef cell, std::string_view text);
  // The text of a label cell (a text of value state 0); nothing for any other cell, and for a
  // label too long for the room left on the value stack (too_long is then set).
  std::optional<std::string> LabelOf(cells::CellRef cell, bool* too_long = nullptr);
  // A cell address as the worksheet writes it; a range as two of them joined by "..".
  static std::string AddressText(const cells::CellRange& range);

 private:
  // The next character of the running macro; nothing when this pass is over (the macro ended,
  // a loop step called its body, or an error came).
  std::optional<char> ReadChar();
  // Makes the current frame's cell text the cached one.
  enum class Load { kLoaded, kNoLabel, kFailed };
  Load LoadFrameText();
  // A level ended by reading: down one, and the end's clean-up at level 0.
  void EndLevel();
  void Ended();
  bool LoopStep(ForFrame& loop);
  screen::KeyCode BraceItemAt(size_t open);
  screen::KeyCode KeyName(const KeyNameEntry& entry, const BraceItem& item);
  void Beep(const BraceItem& item);
  void RunCommand(MacroCommand command, const BraceItem& item);
  void SubroutineCall(const BraceItem& item);
  void SlashCommand(char letter);
  // The text of a /X command up to its "~", through the cells of the frame.
  std::optional<std::string> ReadToTilde();
  screen::KeyCode Deliver(screen::KeyCode code);
  // Room on the value stack and in its text area for a text of this length.
  bool RoomFor(size_t length) const;
  void StartLevelOne(cells::CellRef cell);
  void DrawStatus();

  MacroParts p_;
  MacroHooks hooks_;
  MacroStack stack_;
  // The text of the cell last read, in one copy for the whole stack.
  cells::CellRef text_cell_{};
  std::string text_;
  bool text_valid_ = false;
  // The macro cell of the command that runs, for its error message.
  cells::CellRef command_cell_{};
  std::string command_text_;
  bool recalc_wanted_ = false;
  uint64_t interruptions_ = 0;
  // A running macro shows CMD; the status line is drawn when that changes.
  bool cmd_shown_ = false;
  // A macro that runs on without waiting for a key still shows what it draws, this often.
  static constexpr int64_t kShowEveryMs = 100;
  int64_t shown_at_ms_ = 0;
};

}  // namespace sheetrun::macro
