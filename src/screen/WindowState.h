#pragma once
// The worksheet windows: where each lies on the screen, which rows and columns it shows, the
// title rows and columns it keeps fixed, and the cell pointer. One window is used now; the
// words for a second window and for titles are here so that splitting and freezing titles only
// set them and redraw.
#include <array>
#include <cstdint>

#include "host/TextScreen.h"
#include "screen/DisplayLayout.h"
#include "screen/WorksheetColumns.h"

namespace sheetrun::screen {

struct CellPosition {
  int16_t column = 1;  // worksheet column 1..256
  int16_t row = 1;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// One column as the window shows it.
struct VisibleColumn {
  int16_t column = 0;         // worksheet column
  int16_t screen_column = 0;  // where its field starts
  int16_t width = 0;          // positions it takes; the column's width unless cut at the edge
  bool marked = false;        // a hidden column shown while hidden columns are shown
};

struct WorksheetWindow {
  static constexpr int kMaxVisibleColumns = host::TextScreen::kColumns;

  // The screen rectangle, borders included (1-based, inclusive). It is also the rectangle the
  // window's rows scroll in.
  int16_t top = 4;
  int16_t left = 1;
  int16_t bottom = 24;
  int16_t right = 80;
  int16_t letter_lines = 1;  // 1: the top line holds the column letters
  int16_t border_width = 4;  // columns of row numbers on the left

  // The first row and column shown after the titles.
  int16_t first_row = 1;
  int16_t first_column = 1;
  // Title rows and columns (last 0: none).
  int16_t title_first_row = 0;
  int16_t title_last_row = 0;
  int16_t title_first_column = 0;
  int16_t title_last_column = 0;

  int16_t default_column_width = 9;
  // The window's global format words (flags, format word A, format word B).
  uint16_t global_flags = 0;
  uint16_t global_format_a = 0;
  uint16_t global_format_b = 0;
  // The cell its pointer stood on when the window was last left.
  CellPosition saved_pointer;

  // Laid out by LayOutColumns from the words above.
  std::array<VisibleColumn, kMaxVisibleColumns> columns{};
  int16_t column_count = 0;

  int TitleRowCount() const {
    return title_last_row > 0 ? title_last_row - title_first_row + 1 : 0;
  }
  bool HasTitleColumns() const { return title_last_column > 0; }
  int CellsTop() const { return top + letter_lines; }
  int CellsLeft() const { return left + border_width; }
  // The first screen line of the scrolling rows, below the title rows.
  int ScrollTop() const { return CellsTop() + TitleRowCount(); }
  int ScrollLines() const { return bottom - ScrollTop() + 1; }
  int CellLines() const { return bottom - CellsTop() + 1; }
  int LastScrollRow() const { return first_row + ScrollLines() - 1; }

  bool IsTitleRow(int row) const {
    return title_last_row > 0 && row >= title_first_row && row <= title_last_row;
  }
  bool IsTitleColumn(int column) const {
    return title_last_column > 0 && column >= title_first_column && column <= title_last_column;
  }
  // The screen line that shows the row, or 0 when the window does not show it.
  int LineOfRow(int row) const;
  // The worksheet row on a cell line of the window, or 0.
  int RowOfLine(int line) const;
  // The visible column entry, or nullptr when the column is not on the screen.
  const VisibleColumn* FindColumn(int column) const;
};

// Lays out the window's visible columns: title columns, then from the first scrolling column on,
// each taking its width, ending with the last that fits completely; a first column wider than
// the window is shown cut. Hidden columns take no space.
void LayOutColumns(WorksheetWindow& window, const WorksheetColumns& columns);

// Which parts of a window changed when it was scrolled to show a cell.
struct ScrollChange {
  int rows = 0;          // the first scrolling row moved by this many rows
  bool columns = false;  // the first scrolling column changed: the columns were laid out again
  bool Any() const { return rows != 0 || columns; }
};

// Moves the window's first scrolling row and column so that the cell is shown, the fewest rows
// and columns that do it; columns are counted by their widths (hidden columns count 0). Title
// rows and columns stay fixed.
ScrollChange ScrollToShow(WorksheetWindow& window, const WorksheetColumns& columns,
                          CellPosition cell);

class WindowSet {
 public:
  std::array<WorksheetWindow, 2> windows{};
  int16_t window_count = 1;
  int16_t current_window = 1;   // the window that holds the pointer
  int16_t split_direction = 0;  // 0: window 2 below window 1; -1: right of it
  int16_t sync_scrolling = 0;
  // The screen line (horizontal split) or column (vertical split) where window 2 begins.
  int16_t split_at = 0;
  CellPosition pointer;  // the CellPointer

  WorksheetWindow& Current() { return windows[static_cast<size_t>(current_window == 2 ? 1 : 0)]; }
  const WorksheetWindow& Current() const {
    return windows[static_cast<size_t>(current_window == 2 ? 1 : 0)];
  }
  WorksheetWindow& Window(int n) { return windows[static_cast<size_t>(n == 2 ? 1 : 0)]; }

  // Gives the windows their rectangles in the work area of the layout and lays out their
  // columns. A split that would leave a window fewer than two cell lines is dropped.
  void LayOut(const DisplayLayout& layout, const WorksheetColumns& columns);
};

}  // namespace sheetrun::screen
