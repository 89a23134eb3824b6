#pragma once
// The cells of a run for --cells-out: one CSV line per worksheet cell, in column order and, within
// a column, by row: its address, kind, value state, value as stored and value as the display
// shows it in its column. Scripts and tests compare these lines across runs.
#include <optional>
#include <ostream>

#include "cells/CellStore.h"
#include "screen/DisplayCellSource.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::app {

// With a range, only the cells in it.
void WriteCellsCsv(cells::CellStore& store, screen::DisplayCellSource& cells,
                   screen::WorksheetDisplay& display, std::ostream& out,
                   const std::optional<cells::CellRange>& range = std::nullopt);

}  // namespace sheetrun::app
