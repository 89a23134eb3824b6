#pragma once
// Worksheet Titles and Worksheet Windows: title rows and columns frozen at the top and left of
// the current window, and the screen split into two windows, horizontally or vertically, with or
// without synchronized scrolling. Each operation changes the window words only; the caller
// redraws the whole screen after a change (the display lays the windows out from these words).
//
// Title rows are only added to the ones a window has while they join them; a window never keeps
// more title rows than its cell lines less one, nor title columns as wide as it is, so a second
// window takes the first one's titles only as far as they fit in it.
#include "screen/MovePointer.h"
#include "screen/WindowState.h"
#include "screen/WorksheetColumns.h"

namespace sheetrun::screen {

enum class ViewChange {
  kChanged,
  kUnchanged,     // nothing to do (Clear without titles)
  kRefused,       // the bell
  kHiddenColumn,  // "Hidden columns not allowed in title region" (message 254)
};

class TitlesAndWindows {
 public:
  static constexpr int kHiddenInTitlesMsg = 254;

  TitlesAndWindows(WindowSet& windows, const WorksheetColumns& columns)
      : windows_(windows), columns_(columns) {}

  // The rows from the window's first scrolling row to the row above the pointer become title
  // rows; refused on the first scrolling row.
  ViewChange TitlesHorizontal();
  // The columns from the first scrolling column to the column left of the pointer become title
  // columns; refused in the first scrolling column, and with message 254 over a hidden column.
  ViewChange TitlesVertical();
  // The title rows and columns scroll again, the first scrolling row and column moving back no
  // further than the window's movement area.
  ViewChange ClearTitles(const MovementArea& area);

  // Window 2 takes the screen from the pointer's line (or column) on, with window 1's scroll
  // position and titles; refused while split, on the window's first or last line (column), or
  // when either window would keep fewer than two cell lines.
  ViewChange SplitHorizontal();
  ViewChange SplitVertical();
  // One window again: the pointer goes back to window 1, which keeps its titles and scrolling.
  ViewChange ClearWindows();
  ViewChange SetSync(bool on);

 private:
  void StartSecondWindow();
  // Cuts a window's titles to what fits in its rectangle.
  void FitTitles(WorksheetWindow& window) const;
  int WidthOf(const WorksheetWindow& window, int first_column, int last_column) const;

  WindowSet& windows_;
  const WorksheetColumns& columns_;
};

}  // namespace sheetrun::screen
