#pragma once
// The key reader. Every key of the program comes through GetKey, which merges, in this order, a
// key handed back by a caller (with its repeat count), a pending break, the keys typed ahead and
// the text of a running macro. While it waits it keeps the lock indicators and the held-key
// legends of the status line current, takes Ctrl+Break, toggles overwrite mode on Ins and opens
// help on F1.
#include <cstdint>
#include <string>

#include "host/Keyboard.h"
#include "screen/KeyInputCodes.h"
#include "screen/KeyInputHooks.h"
#include "screen/KeyQueue.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"

namespace sheetrun::screen {

class KeyInput {
 public:
  // How long one wait for the keyboard lasts before the poll loop looks again (the shift byte
  // and the break are looked at between waits).
  static constexpr int kWaitMs = 50;

  KeyInput(host::Keyboard& keyboard, VideoServices& services, Video& video, ErrorBell& bell);

  // Late links: these parts themselves read keys through GetKey, so they are wired after
  // construction. Until then the plain defaults of KeyInputHooks.h apply.
  void SetMacroSide(MacroKeySide& macro) { macro_ = &macro; }
  void SetHelp(HelpHook& help) { help_ = &help; }
  void SetStatusLine(StatusLineHook& status) { status_ = &status; }
  void SetInputEnd(InputEndHook& end) { input_end_ = &end; }
  MacroKeySide& Macro() { return *macro_; }

  // The words of the key reader.
  KeyCode current_key = key::kNone;  // the last key GetKey returned
  int16_t repeat_count = 0;          // GetKey returns repeat_key this many more times first
  KeyCode repeat_key = key::kNone;
  KeyQueue typeahead_text;    // keys typed ahead, taken from the BIOS buffer
  uint8_t shift_state = 0;    // the last BIOS shift byte seen
  int16_t cap_indicator = 0;  // Caps, Num and Scroll Lock as the status line shows them
  int16_t num_indicator = 0;
  int16_t scr_indicator = 0;
  int16_t overwrite_mode = 0;  // 0 insert, 1 overwrite
  int16_t escape_off = 0;      // {ESCAPEOFF}: Esc is refused
  int16_t break_off = 0;       // {BREAKOFF}: Ctrl+Break is refused
  int16_t break_allowed = -1;  // the setting that allows Ctrl+Break at all
  uint8_t bios_service = 0;    // 0 standard keyboard, 10h enhanced keyboard
  int16_t help_menu_no = 0;    // the menu on screen, the help context of F1 in MENU mode
  // Help is shown: keys come from the keyboard, as in a macro's pause, even while a macro runs.
  int16_t keyboard_only = 0;
  bool ins_wanted = false;  // a caller takes Ins itself ({GET}): it is not consumed here

  void DetectEnhancedKeyboard();
  bool KeyWaiting();
  // One key from the BIOS, translated; 0 when none was waiting or the key was refused (a refused
  // key sounds the bell).
  KeyCode ReadBiosKey();
  // One key from the BIOS buffer, when one is waiting, joins the end of the type-ahead. A break
  // key does not: the break flag it sets carries it.
  void ReadTypedKey();
  // A break waits to be handled (the flag is set and not yet taken in hand).
  bool BreakPending() const;
  KeyCode GetKey();
  void PushBackKey(KeyCode code, int count);

  // The lock indicators and legends: compares the shift byte with the last one seen.
  void UpdateShiftState();
  // Flushes the screen and waits a little for the keyboard; when no key can ever come again the
  // program ends through the input-end hook.
  void WaitForKeyboard();

 private:
  // The break step: false when the break is refused (bell, flag cleared).
  bool TakeBreak();
  // Named keys from the keyboard that are dealt with here; true when the key was consumed.
  bool ConsumeTypedKey(KeyCode code);
  // The last step with a key taken; true when the key goes to the caller.
  bool Deliver(KeyCode code, bool typed);
  void Refuse();

  host::Keyboard& keyboard_;
  VideoServices& services_;
  Video& video_;
  ErrorBell& bell_;

  MacroKeySide default_macro_;
  MacroKeySide* macro_ = &default_macro_;
  HelpHook* help_ = nullptr;
  StatusLineHook* status_ = nullptr;
  InputEndHook* input_end_ = nullptr;
};

}  // namespace sheetrun::screen
