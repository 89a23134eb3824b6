#pragma once
// What the key reader hands to other parts of the program. Each is a small interface with a
// plain default, so that the key reader works before the macro interpreter, help or the
// worksheet display are wired to it, and tests can see exactly what was handed over.
#include <stdexcept>
#include <string_view>

#include "screen/KeyInputCodes.h"

namespace sheetrun::screen {

// The error bell: refused keys and errors.
class ErrorBell {
 public:
  virtual ~ErrorBell() = default;
  virtual void ErrorBeep() = 0;
};

// The status line's redraw, for the lock indicators, the held-key legends and "OVR".
class StatusLineHook {
 public:
  virtual ~StatusLineHook() = default;
  virtual void DrawStatusLine() = 0;
};

// Help: F1 and Ctrl+F1.
class HelpHook {
 public:
  virtual ~HelpHook() = default;
  // F1: help for the menu on screen (0 when none); help itself first asks the worksheet's help
  // table for the current cell.
  virtual void OpenHelp(int menu_no) = 0;
  // Ctrl+F1: help at a fixed context.
  virtual void OpenHelpAt(int context) = 0;
};

// The macro side of the key reader and of messages. The defaults are those of a run without
// macros.
class MacroKeySide {
 public:
  enum class FunctionKeyUse { kDeliver, kConsumed };

  virtual ~MacroKeySide() = default;
  // The depth of running macros, 0 when none.
  virtual int MacroLevel() const { return 0; }
  // A running macro waits for the keyboard (a pause): typed keys are read as without a macro.
  virtual bool ReadsKeyboard() const { return false; }
  // The next key from the running macro's text; 0 when this pass delivered none (a command ran,
  // or the macro ended), and the key reader then starts another pass.
  virtual KeyCode NextMacroKey() { return key::kNone; }
  // The input mode of Range Input is active under the running macro.
  virtual bool InRangeInput() const { return false; }
  // Ends the running macro (an Alt+letter typed under Range Input starts another one).
  virtual void EndMacro() {}
  // Starts the macro named by the range name backslash and letter ("\A"); false when no such
  // name exists.
  virtual bool StartAltMacro(char letter) { return false; }
  // The function-key table: a key typed at the keyboard (typed) or read from macro text.
  virtual FunctionKeyUse FunctionKey(KeyCode code, bool typed) { return FunctionKeyUse::kDeliver; }
  // A key typed while the running macro waits for the keyboard: true when the pause took it (Enter
  // ends a {?} pause and goes no further).
  virtual bool TypedKeyInPause(KeyCode code) { return false; }
  // A break is taken: a running macro is stopped, and "Break" is offered to it.
  virtual void StopForBreak() {}
  // A message while a macro runs: true when the macro's error branch took it (it is then not
  // shown).
  virtual bool TakeErrorMessage(std::string_view text) { return false; }
  // After a message was shown: the running macro's error state is settled.
  virtual void SettleError() {}
  // The help topic the macros set for F1 ({CONTEXT}, or {HELPTABLE} for the pointer's cell); 0
  // when they set none, and help takes its own.
  virtual int HelpTopic() { return 0; }
  // Help, or a print pause, waits for the user to read: a running macro's keys wait meanwhile and
  // the keyboard is read.
  virtual void PauseForReading(bool on) {}
};

// What happens when no key can ever come again (the scripted keys of a headless run ran out):
// the program ends. The default throws KeysRanOut; the run wires it to the orderly end.
class InputEndHook {
 public:
  virtual ~InputEndHook() = default;
  [[noreturn]] virtual void KeysRanOut() = 0;
};

class KeysRanOut : public std::runtime_error {
 public:
  KeysRanOut() : std::runtime_error("no more keys") {}
};

}  // namespace sheetrun::screen
