/*
 * Moves the pointer between cells marked with kDrillDownFlag and finds the macro that belongs to
 * one. The first column of the table holds labels that name ranges; Entries resolves them, and
 * SetTable marks the cells of those ranges. StartMode and Move then look for marked cells through
 * Search, which sets the pointer and the mode. StartMacro goes back to the table to find the row
 * for a cell.
 */
#include "entry/DrillDown.h"

namespace sheetrun::entry {

namespace key = screen::key;
constexpr int kWaitMode = 1;

bool DrillDown::IsDrillDownCell(int column, int row) {
  const EntryCell cell = cells_.Inspect(column, row);
  return cell.exists && (cell.flags & kDrillDownFlag) != 0;
}

std::vector<DrillDownEntry> DrillDown::Entries() {
  std::vector<DrillDownEntry> out;
  // A column or row of zero means that no table is set.
  if (table.first_column <= 0 || table.first_row <= 0) return out;
  const cells::CellRange t = cells::NormalizeRange(table);
  cells::CellStore& store = cells_.Store();
  // Reading the texts goes through the range registers: they are put back afterwards.
  const cells::CellRange kept = store.CurrentRange();
  for (int r = t.first_row; r <= t.last_row; ++r) {
    const EntryCell cell = cells_.Inspect(t.first_column, r);
    if (!cell.exists || !cell.IsText() || cells::StateOf(cell.flags) != cells::ValueState::kPlain) {
      continue;
    }
    // The parser takes its text from the builder and leaves the range in CurrentRange. The text is
    // popped whether or not it parsed, so the builder stays balanced.
    builder_.PushText(cells_.TextOf(t.first_column, r));
    const bool named = addresses_.ParseLocation(false);
    builder_.Pop();
    if (named) out.push_back({r, store.CurrentRange()});
  }
  store.CurrentRange() = kept;
  return out;
}

void DrillDown::Mark(bool on) {
  for (const DrillDownEntry& e : Entries()) {
    const cells::CellRange r = cells::NormalizeRange(e.range);
    for (int c = r.first_column; c <= r.last_column; ++c) {
      // The last two arguments are the flags to set and the flags to clear, so one call serves
      // both directions.
      cells_.ChangeFlagsInRows(c, r.first_row, r.last_row, on ? kDrillDownFlag : 0,
                               on ? 0 : kDrillDownFlag);
    }
  }
}

void DrillDown::SetTable(const cells::CellRange* range) {
  const bool empty = range == nullptr;
  const cells::CellRange given = empty ? cells::CellRange{} : *range;
  // The old marks must go while table still holds the old range, because Mark finds its cells
  // through it.
  Mark(false);
  if (empty) {
    table = {};
    mode = kOff;
    return;
  }
  table = cells::NormalizeRange(given);
  Mark(true);
}

// The smallest range holding the cell wins, and the earlier row wins a tie. With A1:D10 (40 cells)
// and B2:C3 (4 cells), B2 gets the second. Row 0 in the result means that no range holds the cell.
DrillDownEntry DrillDown::ChooseEntry(int column, int row) {
  DrillDownEntry best;
  int64_t best_size = 0;
  for (const DrillDownEntry& e : Entries()) {
    const cells::CellRange r = cells::NormalizeRange(e.range);
    if (column < r.first_column || column > r.last_column || row < r.first_row ||
        row > r.last_row) {
      continue;
    }
    const int64_t size =
        int64_t{r.last_row - r.first_row + 1} * (r.last_column - r.first_column + 1);
    if (best.row == 0 || size < best_size) {
      best = e;
      best_size = size;
    }
  }
  return best;
}

bool DrillDown::StartMacro(int column, int row) {
  const DrillDownEntry e = ChooseEntry(column, row);
  if (e.row == 0) return false;
  // The macro's cell is in the column right of the names, in the row of the chosen entry.
  const int macro_column = cells::NormalizeRange(table).first_column + 1;
  const EntryCell cell = cells_.Inspect(macro_column, e.row);
  if (!cell.exists || !cell.IsText() || cells::StateOf(cell.flags) != cells::ValueState::kPlain) {
    return false;
  }
  if (macro_start_) macro_start_(macro_column, e.row);
  return true;
}

void DrillDown::StartMode(bool under_macro) {
  mode = under_macro ? kUnderMacro : kOnCell;
  screen_.ResetMovementArea();
  if (table.first_row == 0 || IsDrillDownCell(windows_.pointer.column, windows_.pointer.row)) {
    return;
  }
  // Under a macro the mode keeps its value; otherwise it is kSearching until Search finds a cell
  // or turns the mode off.
  if (mode == kOnCell) mode = kSearching;
  Search({windows_.pointer.column, windows_.pointer.row}, 1, 0, false);
}

GridArea DrillDown::Area() const {
  const screen::MovementArea a = area_ ? area_() : screen::MovementArea{};
  return {a.first_column, a.first_row, a.last_column, a.last_row};
}

DrillDown::Result DrillDown::Search(GridCell start, int dc, int dr, bool start_counts) {
  Probe probe(*this);
  const int saved_mode = screen_.ModeNo();
  // Home and End start on a cell that may itself be the target, so it is tested before the search
  // steps away from it.
  if (start_counts && probe.Accepts(start.column, start.row)) {
    windows_.pointer = {static_cast<int16_t>(start.column), static_cast<int16_t>(start.row)};
    if (mode != kUnderMacro) mode = kOnCell;
    return Result::kMoved;
  }
  screen_.SetMode(kWaitMode);
  // The last argument is false only when the pointer already stands on a drill-down cell in the
  // ordinary mode.
  const GridResult r = GridSearch(Area(), start, dc, dr, probe, mode != kOnCell);
  screen_.SetMode(saved_mode);
  switch (r.outcome) {
    case GridOutcome::kFound:
      windows_.pointer = {static_cast<int16_t>(r.cell.column), static_cast<int16_t>(r.cell.row)};
      if (mode != kUnderMacro) mode = kOnCell;
      return Result::kMoved;
    case GridOutcome::kWouldWrap:
      // A refused move leaves both the pointer and the mode as they were.
      return Result::kRefused;
    case GridOutcome::kBackToStart:
      break;
  }
  // Reached only when the search came back to its start without a match; this ends the mode under
  // a macro too.
  screen_.ShowMessageNo(kMsgNoDrillDownCells);
  mode = kOff;
  return Result::kEnded;
}

DrillDown::Result DrillDown::Move(screen::KeyCode key, bool& end_mode) {
  const GridCell here{windows_.pointer.column, windows_.pointer.row};
  const GridArea area = Area();
  switch (key) {
    case key::kBreak:  // the pointer stays where it is
      mode = kOff;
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
      // In an area of columns 2 to 8, Home tests column 2 first and goes right, and End tests
      // column 8 first and goes left.
      return Search({area.first_column, here.row}, 1, 0, true);
    case key::kEnd:
      return Search({area.last_column, here.row}, -1, 0, true);
    default:
      return Result::kRefused;
  }
}

}  // namespace sheetrun::entry
