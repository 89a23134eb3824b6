#pragma once
// The worksheet screen of a run as cell entry, the restricted movements and pointer movement see
// it: the display's mode word and redraws, the panel's messages, the bell and the key reader.
#include "cells/CellStore.h"
#include "entry/CellEntry.h"
#include "entry/InputMode.h"
#include "formula/Recalculation.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputText.h"
#include "screen/MessageDisplay.h"
#include "screen/MovePointer.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::app {

class EntryScreenOfRun : public entry::EntryScreen {
 public:
  EntryScreenOfRun(screen::WorksheetDisplay& display, screen::MessageDisplay& messages,
                   screen::ErrorBell& bell, formula::Recalculation& recalc)
      : display_(display), messages_(messages), bell_(bell), recalc_(recalc) {}

  void ErrorBeep() override { bell_.ErrorBeep(); }
  void ShowMessageNo(int msg_no) override { messages_.ShowMessageNo(msg_no); }
  int ModeNo() const override { return display_.ModeNo(); }
  void SetMode(int mode_no) override { display_.DrawModeIndicator(mode_no); }
  void RedrawCell(int, int row) override {
    display_.RedrawRow(row);
    display_.DrawCellLine();
  }
  void RecalcIfAutomatic() override { recalc_.RecalcIfAutomatic(); }
  uint16_t GlobalFormatA() const override {
    return display_.windows.Current().global_format_a;
  }

 private:
  screen::WorksheetDisplay& display_;
  screen::MessageDisplay& messages_;
  screen::ErrorBell& bell_;
  formula::Recalculation& recalc_;
};

class ModeScreenOfRun : public entry::ModeScreen {
 public:
  ModeScreenOfRun(screen::WorksheetDisplay& display, screen::MessageDisplay& messages,
                  screen::KeyInput& keys, screen::MovePointer& pointer,
                  const cells::CellStore& store)
      : display_(display), messages_(messages), keys_(keys), pointer_(pointer), store_(store) {}

  void ShowMessageNo(int msg_no) override { messages_.ShowMessageNo(msg_no); }
  int ModeNo() const override { return display_.ModeNo(); }
  void SetMode(int mode_no) override { display_.DrawModeIndicator(mode_no); }
  void RedrawWindows() override { display_.RedrawScreen(); }
  void FeedKey(screen::KeyCode key) override { keys_.PushBackKey(key, 1); }
  void ResetMovementArea() override { pointer_.ResetAreas(store_.LastColumn(), store_.LastRow()); }

 private:
  screen::WorksheetDisplay& display_;
  screen::MessageDisplay& messages_;
  screen::KeyInput& keys_;
  screen::MovePointer& pointer_;
  const cells::CellStore& store_;
};

// Pointer movement draws through the display: the pointer's old field is put back and the new
// one highlighted; a move that set the window's first row or column draws the window anew.
class PointerScreenOfRun : public screen::PointerScreen, public screen::PointerKeys {
 public:
  PointerScreenOfRun(screen::WorksheetDisplay& display, screen::ErrorBell& bell,
                     screen::KeyInput& keys)
      : display_(display), bell_(bell), keys_(keys) {}

  // Set by each PointerMoved: the mover that did not call it leaves the screen to its caller.
  bool moved = false;

  void ErrorBeep() override { bell_.ErrorBeep(); }
  void DrawStatusLine() override { display_.DrawStatusLine(); }
  void PointerMoved(bool window_changed) override {
    moved = true;
    if (window_changed) {
      display_.HideCellPointer();
      for (int n = 1; n <= display_.windows.window_count; ++n) {
        screen::WorksheetWindow& window = display_.windows.Window(n);
        screen::LayOutColumns(window, display_.columns);
        display_.DrawWindow(window);
      }
    }
    display_.ShowCellPointer();
  }
  bool ScrollLock() const override { return (keys_.shift_state & 0x10) != 0; }

  screen::KeyCode PeekTypedKey() override {
    // Keys still in the BIOS buffer count as typed ahead.
    while (keys_.KeyWaiting()) {
      const screen::KeyCode code = keys_.ReadBiosKey();
      if (code != screen::key::kNone) screen::AppendKey(keys_.typeahead_text, code);
    }
    std::string copy = keys_.typeahead_text;
    return screen::TakeKey(copy);
  }
  void DropTypedKey() override { screen::TakeKey(keys_.typeahead_text); }
  bool MacroRunning() const override { return keys_.Macro().MacroLevel() > 0; }

 private:
  screen::WorksheetDisplay& display_;
  screen::ErrorBell& bell_;
  screen::KeyInput& keys_;
};

}  // namespace sheetrun::app
