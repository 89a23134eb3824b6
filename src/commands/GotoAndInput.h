#pragma once
// The go-to command of F5 ("Enter address to go to") and Range Input, which starts the input mode
// on a range.
#include <functional>

#include "cells/CellStore.h"
#include "commands/CommandScreen.h"
#include "entry/InputMode.h"
#include "screen/MovePointer.h"
#include "screen/WindowState.h"
#include "screen/WorksheetColumns.h"

namespace sheetrun::commands {

// What the two commands ask of the rest of the run.
struct WindowHooks {
  std::function<bool()> macro_running;
  // The pointer moved within the window: draw it and the cell line.
  std::function<void()> show_pointer;
  // The window's first cell changed: draw the windows again.
  std::function<void()> redraw_windows;
  // A running macro lets the user answer the input mode (the macro's pause flag 2).
  std::function<void()> pause_for_user;
};

class GotoAndInput {
 public:
  static constexpr int kMsgGoto = 2;
  static constexpr int kMsgInvalidAddress = 3;
  static constexpr int kMsgColumnHidden = 23;
  static constexpr int kMsgEnterRange = 201;

  GotoAndInput(cells::CellStore& store, screen::WindowSet& windows,
               screen::WorksheetColumns& columns, screen::MovePointer& mover,
               entry::InputMode& input, CommandScreen& screen, WindowHooks hooks)
      : store_(store),
        windows_(windows),
        columns_(columns),
        mover_(mover),
        input_(input),
        screen_(screen),
        hooks_(std::move(hooks)) {}

  // The macro layer's pause for the user's answer, set once macros are wired.
  void SetPauseForUser(std::function<void()> pause) { hooks_.pause_for_user = std::move(pause); }

  // F5.
  void GotoCell();
  // Goes to the first cell of a range already read (also the macro form).
  void GotoRange(const cells::CellRange& range);
  // /Range Input; false when the prompt was cancelled.
  bool RangeInput();

 private:
  bool InsideArea(int column, int row) const;

  cells::CellStore& store_;
  screen::WindowSet& windows_;
  screen::WorksheetColumns& columns_;
  screen::MovePointer& mover_;
  entry::InputMode& input_;
  CommandScreen& screen_;
  WindowHooks hooks_;
};

}  // namespace sheetrun::commands
