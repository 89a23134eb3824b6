#pragma once
// The input mode of Range Input: while it is active the pointer keys move the pointer only to the
// unprotected cells of the input range, right and left row by row, down and up column by column,
// each wrapping at the range's ends. When no such cell is left, "No Input Cells in Input Range"
// ends the mode. Leaving it puts the window back as it was when the mode began.
#include <cstdint>

#include "cells/CellTypes.h"
#include "entry/EntryCells.h"
#include "entry/GridSearch.h"
#include "screen/MovePointer.h"
#include "screen/WindowState.h"
#include "screen/WorksheetColumns.h"

namespace sheetrun::entry {

// What the restricted movements ask of the rest of the program.
class ModeScreen {
 public:
  virtual ~ModeScreen() = default;
  virtual void ShowMessageNo(int msg_no) = 0;
  virtual int ModeNo() const = 0;
  virtual void SetMode(int mode_no) = 0;
  // The windows were set anew: lay them out and draw them.
  virtual void RedrawWindows() = 0;
  // A key fed through the key-repeat slot, read next.
  virtual void FeedKey(screen::KeyCode key) = 0;
  // The movement area of every window becomes the whole worksheet.
  virtual void ResetMovementArea() = 0;
};

using screen::RestoreWindowPosition;
using screen::SavedWindowPosition;
using screen::SaveWindowPosition;

class InputMode : public screen::RestrictedMovement {
 public:
  static constexpr int kMsgNoInputCells = 208;

  InputMode(EntryCells& cells, screen::WindowSet& windows, screen::WorksheetColumns& columns,
            ModeScreen& screen)
      : cells_(cells), windows_(windows), columns_(columns), screen_(screen) {}

  // InputRange: active while its first row is not 0.
  cells::CellRange input_range{};

  bool Active() const override { return input_range.first_row != 0; }
  Result Move(screen::KeyCode key, bool& end_mode) override;

  // Starts the mode on the range (normalised): the window scrolls to its first cell, the pointer
  // goes there, hidden columns are shown, and when that cell is no input cell one Right is fed so
  // that the pointer moves to the first one.
  void Start(const cells::CellRange& range);
  // Esc, Enter in READY mode, Ctrl+Break, or no input cell left. Esc also gives the movement area
  // back to the whole worksheet.
  void Leave(bool by_escape);

 private:
  struct Probe : GridProbe {
    InputMode& mode;
    explicit Probe(InputMode& m) : mode(m) {}
    bool Accepts(int c, int r) override { return mode.cells_.Inspect(c, r).IsInputStop(); }
    bool SkipsColumn(int c) override {
      return mode.columns_.Show(c) == screen::ColumnShow::kHidden;
    }
  };
  GridArea Area() const;
  Result Search(GridCell start, int dc, int dr, bool start_counts);

  EntryCells& cells_;
  screen::WindowSet& windows_;
  screen::WorksheetColumns& columns_;
  ModeScreen& screen_;
  SavedWindowPosition saved_;
};

}  // namespace sheetrun::entry
