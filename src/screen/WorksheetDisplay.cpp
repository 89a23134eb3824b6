/*
 * Turns the display's words into screen writes: the layout places the windows, the windows place
 * their columns, and each row is drawn from its right end to its left. Full redraws, single rows
 * and scrolls all end in DrawRow, which leaves the pointer's mark to its callers; hence the order
 * hide, change, draw, show around it. Two tests gate the drawing: Suppressed for a shown graph or
 * a frozen panel, WindowsSuppressed for frozen windows as well.
 */
#include "screen/WorksheetDisplay.h"

#include <algorithm>
#include <cstdlib>

#include "screen/FormatWords.h"
#include "screen/ScreenWrite.h"

namespace sheetrun::screen {

namespace {

constexpr uint8_t kPlainAttribute = 0x07;
// Value cells whose attribute flags carry prefix bits 01 in bits 4-5 without bit 14 are left to
// another drawing than the row's.
constexpr uint16_t kUndrawnMask = 0x4030;
constexpr uint16_t kUndrawnBits = 0x0010;

}  // namespace

// Members are built in declaration order: the public words first, then formatter_, resolver_ and
// the rest, so each part is handed objects that already exist. frame_ keeps references to video,
// text and switches. Reordering the members in the class can break this.
WorksheetDisplay::WorksheetDisplay(Video& video, cells::TextBuilder& text, VideoServices& services,
                                   DisplayCellSource& cells, const DisplayInputs& inputs,
                                   const FormatSettings& settings)
    : video_(video),
      text_(text),
      cells_(cells),
      settings_(settings),
      formatter_(settings),
      resolver_(text, cells, formatter_, windows, inputs),
      panel_layout_(text, resolver_, services, inputs),
      status_(video, text, inputs, panel_texts, panel_layout_, layout, switches),
      panel_(video, text, cells, formatter_, settings, windows, panel_texts, panel_layout_, layout,
             switches, status_),
      frame_(video, text, switches),
      pointer_(video, frame_) {}

DecodedAttributes WorksheetDisplay::Decode(const WorksheetWindow& window,
                                           const DisplayCell& cell) const {
  return DecodeAttributes(cell.flags, {cell.entry_flags, cell.entry_format_a, cell.entry_format_b},
                          {window.global_flags, window.global_format_a, window.global_format_b});
}

void WorksheetDisplay::RedrawScreen() {
  if (Suppressed()) return;
  video_.SetScreenLines();
  // The layout has to stand before windows.LayOut uses it, and the windows before ScrollToShow.
  // The scroll's result is dropped because no lines are moved here: the windows are drawn whole
  // below, or not at all while frozen.
  layout = ComputeLayout(switches, video_.screen_width, video_.last_screen_row);
  video_.work_area_right = layout.panel_right;
  windows.LayOut(layout, columns);
  ScrollToShow(windows.Current(), columns, windows.pointer);

  if (window_frozen != 0) {
    // The windows keep what they show until they are drawn again.
    panel_.DrawControlPanel();
    status_.DrawStatusLine();
    return;
  }
  // Whatever the pointer had marked is about to be wiped, and ShowCellPointer below starts with a
  // Hide that must not recolour the old place.
  pointer_.Forget();
  const int screen_rows = video_.last_screen_row + 1;
  // Rows count from 1, so last_screen_row 24 means 25 rows; a status line on row 24 then makes the
  // layout smaller, and each row is blanked over the full screen width.
  const bool smaller =
      layout.panel_right < video_.screen_width || layout.StatusLineRow() < screen_rows;
  if (smaller) {
    for (int row = 1; row <= screen_rows; ++row) {
      WriteBlanks(video_, text_, row, 1, kPlainAttribute, video_.screen_width);
    }
  } else {
    video_.ClearScreen();
  }
  for (int n = 1; n <= windows.window_count; ++n) DrawWindow(windows.Window(n));
  ShowCellPointer();  // also draws panel line 1
  panel_.DrawControlPanel();
  status_.DrawStatusLine();
}

void WorksheetDisplay::RedrawWindows() {
  // The mark comes off while the windows still have the column positions it was drawn at. New
  // widths may push the pointer's column out of the window; ShowCellPointer then scrolls after the
  // drawing.
  HideCellPointer();
  for (int n = 1; n <= windows.window_count; ++n) {
    WorksheetWindow& window = windows.Window(n);
    LayOutColumns(window, columns);
    DrawWindow(window);
  }
  ShowCellPointer();
  DrawStatusLine();
}

void WorksheetDisplay::DrawLetterLine(const WorksheetWindow& window) {
  // The window is recognised by its address, so pass a reference into windows: a copy of the
  // second window would get the first one's text.
  const std::string& own = panel_texts.border[&window == &windows.windows[1] ? 1 : 0];
  if (own.empty() || window.letter_lines == 0) {
    frame_.DrawColumnBorder(window);
    return;
  }
  const int width = window.right - window.left + 1;
  if (width <= 0) return;
  // Cut or padded to exactly the window's width, so that no old letters stay visible: 5 characters
  // in a window 72 wide get 67 blanks.
  std::string line = own.substr(0, static_cast<size_t>(width));
  line.resize(static_cast<size_t>(width), ' ');
  WriteText(video_, text_, window.top, window.left, video_.colours[kFrame], line);
}

void WorksheetDisplay::DrawWindow(WorksheetWindow& window) {
  if (WindowsSuppressed()) return;
  if (window.column_count == 0) {
    for (int line = window.top; line <= window.bottom; ++line) {
      WriteBlanks(video_, text_, line, window.left, video_.colours[kNormalText],
                  window.right - window.left + 1);
    }
    text_.PushEmptyText();
    text_.AppendMessage(kAllColumnsHidden);
    text_.CutTo(window.right - window.left + 1);
    video_.state.row = static_cast<int16_t>(window.CellsTop());
    video_.state.column = window.left;
    video_.state.attribute = video_.colours[kErrorMessage];
    video_.PutText();
    return;
  }
  DrawLetterLine(window);
  for (int line = window.CellsTop(); line <= window.bottom; ++line) {
    DrawRow(window, window.RowOfLine(line));
  }
}

void WorksheetDisplay::DrawRow(const WorksheetWindow& window, int row) {
  if (WindowsSuppressed()) return;
  const int line = window.LineOfRow(row);
  if (line == 0) return;
  const ColourTable& colours = video_.colours;
  const uint8_t blank = colours[kNormalText];
  // Only a drawn field moves this limit left. With A at 5 and B at 14, both 9 wide, and the window
  // ending at 22, it starts at 23: an empty B leaves A 23 - 5 = 18 columns for a long label, a
  // filled B leaves it 14 - 5 = 9.
  int right_limit = window.right + 1;  // first screen column the next field may not reach
  for (int i = window.column_count - 1; i >= 0; --i) {
    const VisibleColumn& column = window.columns[static_cast<size_t>(i)];
    if (!cells_.ReadCell(column.column, row, cell_)) continue;
    const DecodedAttributes decoded = Decode(window, cell_);
    if (decoded.hidden) continue;
    if (decoded.Kind() < 2 && (decoded.attribute_flags & kUndrawnMask) == kUndrawnBits) continue;
    const int room = right_limit - column.screen_column;
    const int width = std::min<int>(column.width, room);
    if (width <= 0) continue;
    formatter_.FormatCell(decoded, {true, cell_.number, cell_.long_value, cell_.text}, width,
                          field_);
    const int length = std::min(field_.length, room);
    WriteText(video_, text_, line, column.screen_column, colours[field_.colour_slot],
              {field_.text, static_cast<size_t>(length)});
    WriteBlanks(video_, text_, line, column.screen_column + length, blank, room - length);
    right_limit = column.screen_column;
  }
  // Empty fields are not drawn one by one: what is left of the row is blanked at once.
  WriteBlanks(video_, text_, line, window.CellsLeft(), blank, right_limit - window.CellsLeft());
  frame_.DrawRowNumber(window, line, row);
}

void WorksheetDisplay::RedrawRow(int row) {
  for (int n = 1; n <= windows.window_count; ++n) {
    const WorksheetWindow& window = windows.Window(n);
    if (pointer_.On(window, row)) {
      pointer_.Hide();
      DrawRow(window, row);
      pointer_.Show(window, windows.pointer, CellUnprotected(windows.pointer),
                    range_highlight == 0);
    } else {
      DrawRow(window, row);
    }
  }
}

// An empty cell counts as protected. The cell is read into the shared cell_, so this must not run
// while DrawRow still uses it.
bool WorksheetDisplay::CellUnprotected(CellPosition cell) {
  if (!cells_.ReadCell(cell.column, cell.row, cell_)) return false;
  return Decode(windows.Current(), cell_).unprotected;
}

void WorksheetDisplay::FollowScroll(WorksheetWindow& window, const ScrollChange& change) {
  // A scroll by the window's full height or more leaves no line to reuse, and a column change
  // shifts the fields, so both draw the whole window.
  if (change.columns || std::abs(change.rows) >= window.ScrollLines()) {
    DrawWindow(window);
    return;
  }
  if (change.rows == 0 || WindowsSuppressed()) return;
  const int lines = std::abs(change.rows);
  video_.state.run_length = static_cast<int16_t>(lines);
  const int top = window.ScrollTop();
  if (change.rows > 0) {
    video_.ScrollWindowUp(top, window.left, window.bottom, window.right);
    for (int line = window.bottom - lines + 1; line <= window.bottom; ++line) {
      DrawRow(window, window.RowOfLine(line));
    }
  } else {
    video_.ScrollWindowDown(top, window.left, window.bottom, window.right);
    for (int line = top; line < top + lines; ++line) DrawRow(window, window.RowOfLine(line));
  }
}

void WorksheetDisplay::SyncOtherWindow(const WorksheetWindow& window, const ScrollChange& change) {
  if (windows.window_count != 2 || windows.sync_scrolling == 0) return;
  WorksheetWindow& other = &window == &windows.windows[0] ? windows.windows[1] : windows.windows[0];
  if (windows.split_direction == 0) {
    if (change.rows == 0 || other.first_row == window.first_row) return;
    const ScrollChange moved{window.first_row - other.first_row, false};
    // Set before FollowScroll, which asks the window for the row on each uncovered line.
    other.first_row = window.first_row;
    FollowScroll(other, moved);
  } else {
    if (!change.columns || other.first_column == window.first_column) return;
    other.first_column = window.first_column;
    LayOutColumns(other, columns);
    DrawWindow(other);
  }
}

void WorksheetDisplay::ShowCellPointer() {
  if (window_frozen != 0) {
    // The window follows the pointer in its words; the screen shows it once it is drawn again.
    ScrollToShow(windows.Current(), columns, windows.pointer);
    panel_.DrawCellLine();
    return;
  }
  // Hidden before scrolling, or the old mark's colours would travel with the moved lines.
  pointer_.Hide();
  WorksheetWindow& window = windows.Current();
  const ScrollChange change = ScrollToShow(window, columns, windows.pointer);
  if (change.Any()) {
    FollowScroll(window, change);
    SyncOtherWindow(window, change);
  }
  if (!Suppressed()) {
    pointer_.Show(window, windows.pointer, CellUnprotected(windows.pointer), range_highlight == 0);
  }
  panel_.DrawCellLine();
}

void WorksheetDisplay::MovePointerTo(CellPosition cell) {
  HideCellPointer();
  windows.pointer = cell;
  ShowCellPointer();
}

}  // namespace sheetrun::screen
