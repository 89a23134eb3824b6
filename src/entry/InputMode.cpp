/*
 * Runs the pointer through the input range. Starting the mode saves the window position, and
 * leaving it restores that position. In between, each direction key and Home becomes a grid search
 * whose result sets the pointer, and a search that finds nothing ends the mode.
 */
#include "entry/InputMode.h"

namespace sheetrun::entry {

using screen::ColumnShow;
namespace key = screen::key;

GridArea InputMode::Area() const {
  return {input_range.first_column, input_range.first_row, input_range.last_column,
          input_range.last_row};
}

void InputMode::Start(const cells::CellRange& given) {
  const cells::CellRange range = cells::NormalizeRange(given);
  // Saved before the window and the pointer are changed, or leaving would restore the wrong place.
  saved_ = SaveWindowPosition(windows_);
  input_range = range;
  screen::WorksheetWindow& w = windows_.Current();
  w.first_column = range.first_column;
  w.first_row = range.first_row;
  windows_.pointer = {range.first_column, range.first_row};
  // Set before the layout, which is given these columns.
  columns_.show_hidden_mode = 1;
  screen::LayOutColumns(w, columns_);
  screen_.RedrawWindows();
  if (!cells_.Inspect(range.first_column, range.first_row).IsInputStop()) {
    screen_.FeedKey(key::kRight);
  }
}

void InputMode::Leave(bool by_escape) {
  // A second call does nothing, so an old saved position is not restored over a later one.
  if (!Active()) return;
  // Zeroing the range is what makes Active false.
  input_range = {};
  columns_.show_hidden_mode = 0;
  if (by_escape) screen_.ResetMovementArea();
  RestoreWindowPosition(windows_, columns_, saved_);
  screen_.RedrawWindows();
}

InputMode::Result InputMode::Search(GridCell start, int dc, int dr, bool start_counts) {
  Probe probe(*this);
  // GridSearch steps before it tests, so Home has to try its starting cell here.
  if (start_counts && probe.Accepts(start.column, start.row)) {
    windows_.pointer = {static_cast<int16_t>(start.column), static_cast<int16_t>(start.row)};
    return Result::kMoved;
  }
  const GridResult r = GridSearch(Area(), start, dc, dr, probe);
  if (r.outcome == GridOutcome::kFound) {
    windows_.pointer = {static_cast<int16_t>(r.cell.column), static_cast<int16_t>(r.cell.row)};
    return Result::kMoved;
  }
  screen_.ShowMessageNo(kMsgNoInputCells);
  Leave(false);
  return Result::kEnded;
}

InputMode::Result InputMode::Move(screen::KeyCode key, bool& end_mode) {
  const GridCell here{windows_.pointer.column, windows_.pointer.row};
  switch (key) {
    case key::kEnd:
      // End only flips the flag; the pointer stays, and the key still counts as handled.
      end_mode = !end_mode;
      return Result::kMoved;
    case key::kBreak:
      // Not Esc: the movement area stays as a macro may have restricted it.
      Leave(false);
      return Result::kEnded;
    case key::kRight:
      return Search(here, 1, 0, false);
    case key::kLeft:
      return Search(here, -1, 0, false);
    case key::kDown:
      return Search(here, 0, 1, false);
    case key::kUp:
      return Search(here, 0, -1, false);
    case key::kHome:
      if (end_mode) {
        // For the range B3 to D10, End and then Home tries D10 first and goes up from there; Home
        // alone tries B3 and goes down.
        return Search({input_range.last_column, input_range.last_row}, 0, -1, true);
      }
      return Search({input_range.first_column, input_range.first_row}, 0, 1, true);
    default:
      return Result::kRefused;  // PgUp, PgDn, Tab, Shift+Tab, F6
  }
}

}  // namespace sheetrun::entry
