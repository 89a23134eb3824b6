#pragma once
// The movement of the cell pointer by the pointer keys, in READY and POINT mode: one cell, End
// and an arrow, pages, tab stops, Home, End Home, the other window, and Scroll Lock's scrolling.
// The input range and drill-down take the keys first while they are active.
//
// A held key must not fall behind the keyboard: after a move, pointer keys already waiting are
// taken at once and the screen is brought up to date only after the last of them; a key that
// cannot move drops the copies of itself that wait behind it.
#include <array>
#include <cstdint>

#include "screen/KeyInputCodes.h"
#include "screen/WindowState.h"
#include "screen/WorksheetColumns.h"

namespace sheetrun::screen {

// The rectangle one window's pointer may reach (a macro can restrict it).
struct MovementArea {
  int16_t first_column = 1;
  int16_t first_row = 1;
  int16_t last_column = 256;
  int16_t last_row = 32000;
};

// What movement reads of the cells.
class PointerCells {
 public:
  virtual ~PointerCells() = default;
  virtual bool Exists(int column, int row) = 0;
  // Filled for End: an inline-attribute text, or any cell that is not marked as without a value.
  virtual bool Filled(int column, int row) = 0;
  // The first row from `row` on (or, backwards, the last row up to it) within first..last that
  // holds a tab stop in the column; 0 when none.
  virtual int NextTabStopRow(int column, int row, int last_row) = 0;
  virtual int PreviousTabStopRow(int column, int row, int first_row) = 0;
};

// The screen around a move.
class PointerScreen {
 public:
  virtual ~PointerScreen() = default;
  virtual void ErrorBeep() = 0;
  virtual void DrawStatusLine() = 0;
  // The moves are done: the window shows the pointer, the pointer and the cell line are drawn.
  // window_changed: the window's first row or column was set by the move.
  virtual void PointerMoved(bool window_changed) = 0;
  virtual bool ScrollLock() const = 0;
};

// The keys waiting in the type-ahead, for the held-key rule.
class PointerKeys {
 public:
  virtual ~PointerKeys() = default;
  // The next key typed ahead, left in place; 0 when none waits.
  virtual KeyCode PeekTypedKey() = 0;
  virtual void DropTypedKey() = 0;
  virtual bool MacroRunning() const = 0;
};

// The input range and drill-down: while active they move the pointer for every pointer key.
class RestrictedMovement {
 public:
  enum class Result { kMoved, kRefused, kEnded };
  virtual ~RestrictedMovement() = default;
  virtual bool Active() const = 0;
  // May change the pointer (and, when the mode ends, the windows). end_mode: End was pressed
  // before this key; the mode may switch it for End itself.
  virtual Result Move(KeyCode key, bool& end_mode) = 0;
};

// The window position that pointing and the input mode save and put back.
struct SavedWindowPosition {
  int16_t window = 1;
  int16_t first_column = 1;
  int16_t first_row = 1;
  CellPosition pointer;
};

SavedWindowPosition SaveWindowPosition(const WindowSet& windows);
// The saved window becomes current with its first scrolling cell, and the pointer returns to its
// cell, stepping right (or left at the last column) past a column that is hidden by now.
void RestoreWindowPosition(WindowSet& windows, const WorksheetColumns& columns,
                           const SavedWindowPosition& saved);

class MovePointer {
 public:
  MovePointer(WindowSet& windows, WorksheetColumns& columns, PointerCells& cells,
              PointerScreen& screen, PointerKeys& keys)
      : windows_(windows), columns_(columns), cells_(cells), screen_(screen), keys_(keys) {}

  void AddRestricted(RestrictedMovement* mode) {
    for (auto& m : restricted_) {
      if (m == nullptr) {
        m = mode;
        return;
      }
    }
  }

  // The movement area of each window.
  std::array<MovementArea, 2> areas{};
  MovementArea& Area() { return areas[windows_.current_window == 2 ? 1 : 0]; }
  const MovementArea& Area() const { return areas[windows_.current_window == 2 ? 1 : 0]; }
  void ResetAreas(int last_column, int last_row);

  // End was pressed and waits for a direction ("END " on the status line).
  bool end_mode = false;
  // POINT mode: the pointer may stand in title rows and columns.
  bool point_mode = false;
  // The worksheet has been searched without finding a tab stop (until a command changes them).
  bool no_tab_stops = false;

  // One key with the held-key rule; false when it could not move (the bell has sounded).
  bool Move(KeyCode key);
  // One key without drawing; false when it could not move (no bell).
  bool Step(KeyCode key);

  bool Hidden(int column) const { return columns_.Show(column) == ColumnShow::kHidden; }

 private:
  bool StepArrow(int dc, int dr);
  bool StepEndArrow(int dc, int dr);
  bool ScrollBy(int dc, int dr);
  bool Page(int direction);
  bool TabStop(int direction);
  bool ScreenSideways(int direction);
  bool Home();
  bool EndHome();
  bool OtherWindow();
  // The next column from c in direction d that is not hidden, inside the area; 0 when none.
  int NextColumn(int c, int d) const;
  void CarryPointerIntoView();
  void DropCopies(KeyCode key);

  WindowSet& windows_;
  WorksheetColumns& columns_;
  PointerCells& cells_;
  PointerScreen& screen_;
  PointerKeys& keys_;
  std::array<RestrictedMovement*, 2> restricted_{};
  bool window_changed_ = false;
};

}  // namespace sheetrun::screen
