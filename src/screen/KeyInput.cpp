#include "screen/KeyInput.h"

#include <algorithm>

namespace sheetrun::screen {

namespace {

constexpr uint16_t kMarkWord = 0xFFFF;
constexpr int kDetectReads = 16;

}  // namespace

KeyInput::KeyInput(host::Keyboard& keyboard, VideoServices& services, Video& video, ErrorBell& bell)
    : keyboard_(keyboard), services_(services), video_(video), bell_(bell) {}

void KeyInput::DetectEnhancedKeyboard() {
  bios_service = 0;
  // Only an enhanced BIOS hands the stored mark word back through its own read service.
  if (!keyboard_.StoreKeyWord(kMarkWord)) return;
  for (int i = 0; i < kDetectReads && keyboard_.KeyWaiting(); ++i) {
    if (keyboard_.ReadKeyWord() == kMarkWord) {
      bios_service = 0x10;
      return;
    }
  }
}

bool KeyInput::KeyWaiting() {
  return keyboard_.KeyWaiting();
}

void KeyInput::Refuse() {
  bell_.ErrorBeep();
}

KeyCode KeyInput::ReadBiosKey() {
  if (!keyboard_.KeyWaiting()) return key::kNone;
  const uint16_t word = keyboard_.ReadKeyWord();
  if (word == kMarkWord) {
    services_.break_flag = 1;
    return key::kBreak;
  }
  const auto character = static_cast<uint8_t>(word & 0xFF);
  const auto scan = static_cast<uint8_t>(word >> 8);
  if (character == 0 || character == 0xE0) {
    if (scan == 0) {
      Refuse();
      return key::kNone;
    }
    if (scan == key::kScanCtrlLeft) return key::kBackTab;
    if (scan == key::kScanCtrlRight) return key::kTab;
    return key::Named(scan);
  }
  if (character >= 32 || character == key::kTab || character == key::kEnter ||
      character == key::kBackspace) {
    return character;
  }
  if (character == key::kEsc && escape_off == 0) return key::kEsc;
  if (character == key::kBreak) {
    services_.break_flag = 1;
    return key::kBreak;
  }
  Refuse();
  return key::kNone;
}

void KeyInput::PushBackKey(KeyCode code, int count) {
  // A key handed back while copies of it still repeat (the line editor ends an entry on the first
  // Down of a macro's {DOWN 5}) joins them, so that the count keeps all its keys.
  if (repeat_count > 0 && repeat_key == code) {
    repeat_count = static_cast<int16_t>(std::min(repeat_count + count, 32767));
    return;
  }
  repeat_key = code;
  repeat_count = static_cast<int16_t>(count);
}

void KeyInput::UpdateShiftState() {
  const uint8_t shift = keyboard_.ShiftByte();
  if (shift == shift_state) return;
  cap_indicator = (shift & host::kCapsLock) != 0 ? 1 : 0;
  num_indicator = (shift & host::kNumLock) != 0 ? 1 : 0;
  scr_indicator = (shift & host::kScrollLock) != 0 ? 1 : 0;
  shift_state = shift;
  if (status_ != nullptr) status_->DrawStatusLine();
}

void KeyInput::WaitForKeyboard() {
  video_.Flush();
  if (keyboard_.WaitForKey(kWaitMs)) return;
  if (input_end_ != nullptr) input_end_->KeysRanOut();
  throw KeysRanOut();
}

void KeyInput::ReadTypedKey() {
  if (!keyboard_.KeyWaiting()) return;
  const KeyCode typed = ReadBiosKey();
  if (typed != key::kNone && typed != key::kBreak) typeahead_text.Append(typed);
}

bool KeyInput::BreakPending() const {
  return services_.break_flag != 0 && services_.break_flag != 2;
}

bool KeyInput::TakeBreak() {
  if (break_allowed == 0 || break_off != 0) {
    // A refused break is the bell and nothing else: the keys typed before it are still to come.
    bell_.ErrorBeep();
    services_.break_flag = 0;
    return false;
  }
  typeahead_text.Clear();
  // The flag stays set: menus and prompts up the call chain see it and leave; the main loop
  // clears it before the next command.
  macro_->StopForBreak();
  return true;
}

bool KeyInput::ConsumeTypedKey(KeyCode code) {
  if (code == key::kCtrlF10) {
    video_.ToggleRetraceWait();
    return true;
  }
  if (const char letter = key::AltLetter(code); letter != 0) {
    const bool running = macro_->MacroLevel() > 0;
    if (running && !macro_->InRangeInput()) {
      bell_.ErrorBeep();
      return true;
    }
    if (running) macro_->EndMacro();
    if (!macro_->StartAltMacro(letter)) bell_.ErrorBeep();
    return true;
  }
  return false;
}

bool KeyInput::Deliver(KeyCode code, bool typed) {
  if (key::IsFunctionKey(code) &&
      macro_->FunctionKey(code, typed) == MacroKeySide::FunctionKeyUse::kConsumed) {
    return false;
  }
  if (code == key::kIns && !ins_wanted) {
    overwrite_mode = overwrite_mode == 0 ? 1 : 0;
    if (status_ != nullptr) status_->DrawStatusLine();
    return false;
  }
  if (code == key::kF1) {
    if (help_ != nullptr) help_->OpenHelp(help_menu_no);
    return false;
  }
  if (code == key::kCtrlF1) {
    if (help_ != nullptr) help_->OpenHelpAt(1);
    return false;
  }
  current_key = code;
  return true;
}

KeyCode KeyInput::GetKey() {
  for (;;) {
    UpdateShiftState();
    services_.PollBreak();
    // Keys leave the BIOS buffer one a pass, as soon as they are seen, while a macro runs as
    // well. While a break waits to be handled, the keys typed after it stay where they are, so
    // that an accepted break, which empties the type-ahead, takes only the keys typed before it.
    if (!BreakPending()) ReadTypedKey();

    KeyCode code = key::kNone;
    bool typed = false;
    if (repeat_count > 0) {
      --repeat_count;
      code = repeat_key;
    } else if (BreakPending()) {
      if (!TakeBreak()) continue;
      code = key::kBreak;
    } else if (macro_->MacroLevel() == 0 || macro_->ReadsKeyboard() || keyboard_only != 0) {
      if (typeahead_text.Empty()) {
        WaitForKeyboard();
        continue;
      }
      code = typeahead_text.Take();
      typed = true;
      if (code > key::kNamedBase && ConsumeTypedKey(code)) continue;
      if (macro_->MacroLevel() > 0 && macro_->TypedKeyInPause(code)) continue;
    } else {
      code = macro_->NextMacroKey();
      if (code == key::kNone) continue;
    }
    if (Deliver(code, typed)) return code;
  }
}

}  // namespace sheetrun::screen
