#pragma once
// Pointer movement over the worksheet display and the key reader: the redraw after the moves, the
// END indicator, Scroll Lock from the shift byte, and the keys typed ahead.
#include <string>

#include "host/Keyboard.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputText.h"
#include "screen/MovePointer.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::screen {

class DisplayPointerScreen : public PointerScreen {
 public:
  DisplayPointerScreen(WorksheetDisplay& display, KeyInput& keys, ErrorBell& bell)
      : display_(display), keys_(keys), bell_(bell) {}

  void ErrorBeep() override { bell_.ErrorBeep(); }
  void DrawStatusLine() override { display_.DrawStatusLine(); }
  void PointerMoved(bool window_changed) override {
    if (window_changed) {
      display_.HideCellPointer();
      for (int n = 1; n <= display_.windows.window_count; ++n) {
        WorksheetWindow& w = display_.windows.Window(n);
        LayOutColumns(w, display_.columns);
        display_.DrawWindow(w);
      }
    }
    display_.ShowCellPointer();
  }
  bool ScrollLock() const override { return (keys_.shift_state & host::kScrollLock) != 0; }

 private:
  WorksheetDisplay& display_;
  KeyInput& keys_;
  ErrorBell& bell_;
};

class TypeaheadPointerKeys : public PointerKeys {
 public:
  explicit TypeaheadPointerKeys(KeyInput& keys) : keys_(keys) {}

  KeyCode PeekTypedKey() override {
    // Keys still in the BIOS buffer join the type-ahead first.
    while (keys_.KeyWaiting()) {
      const KeyCode k = keys_.ReadBiosKey();
      if (k != key::kNone) AppendKey(keys_.typeahead_text, k);
    }
    if (keys_.repeat_count > 0 || keys_.typeahead_text.empty()) return key::kNone;
    std::string copy = keys_.typeahead_text;
    return TakeKey(copy);
  }
  void DropTypedKey() override { TakeKey(keys_.typeahead_text); }
  bool MacroRunning() const override { return keys_.Macro().MacroLevel() > 0; }

 private:
  KeyInput& keys_;
};

}  // namespace sheetrun::screen
