#pragma once
// Pointer movement over the worksheet display and the key reader: the redraw after the moves, the
// END indicator, Scroll Lock from the shift byte, and the keys typed ahead.
#include "host/Keyboard.h"
#include "screen/KeyInput.h"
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
    if (keys_.repeat_count > 0) return key::kNone;
    // Keys leave the BIOS buffer one at a time, as GetKey takes them: the next one is read only
    // when the type-ahead has none, so a break typed behind them is seen in its turn.
    if (keys_.typeahead_text.Empty() && !keys_.BreakPending()) keys_.ReadTypedKey();
    if (keys_.BreakPending()) return key::kNone;
    return keys_.typeahead_text.Front();
  }
  void DropTypedKey() override { keys_.typeahead_text.Take(); }
  bool MacroRunning() const override { return keys_.Macro().MacroLevel() > 0; }

 private:
  KeyInput& keys_;
};

}  // namespace sheetrun::screen
