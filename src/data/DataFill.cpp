#include "data/DataFill.h"

#include <cmath>

namespace sheetrun::data {

bool DataFill::Run() {
  for (;;) {
    cells::CellRange range;
    if (!screen_.PointRange(kMsgRange, IsSet(settings_.range) ? &settings_.range : nullptr, range))
      return false;
    settings_.range = range;
    // Esc at a value goes back to the one before it; at the first, to the range.
    double* values[] = {&settings_.start, &settings_.step, &settings_.stop};
    const int prompts[] = {kMsgStart, kMsgStep, kMsgStop};
    int at = 0;
    while (at >= 0 && at < 3) {
      if (screen_.PromptNumber(prompts[at], *values[at]))
        ++at;
      else
        --at;
    }
    if (at < 0) continue;
    Fill(range);
    return true;
  }
}

void DataFill::Fill(const cells::CellRange& given) {
  const cells::CellRange r = cells::NormalizeRange(given);
  const double start = settings_.start, step = settings_.step, stop = settings_.stop;
  // start + k x step, not a running sum: the sum's rounding would pass the stop value a step
  // early (0 to 0.3 by 0.1 gives 0.30000000000000004 at the fourth cell). A value within a
  // small part of the step of the stop value is the stop value.
  const double tolerance = std::fabs(step) * 1e-9;
  auto passed = [&](double v) {
    return (step > 0 && v > stop + tolerance) || (step < 0 && v < stop - tolerance);
  };
  entry::StoreOutcome refused = entry::StoreOutcome::kStored;
  screen_.ShowWait(true);
  double k = 0;
  int row = r.first_row, column = r.first_column;
  bool done = false;
  for (; row <= r.last_row && !done; ++row) {
    for (column = r.first_column; column <= r.last_column; ++column) {
      double v = start + k * step;
      if (passed(v)) {
        done = true;
        break;
      }
      if (step != 0 && std::fabs(v - stop) <= tolerance) v = stop;
      const entry::StoreOutcome out = cells_.StoreEntry(column, row, entry::EntryValue::Number(v));
      if (out == entry::StoreOutcome::kNoRoom) {
        screen_.ShowWait(false);
        return;
      }
      if (out != entry::StoreOutcome::kStored) refused = out;
      ++k;
    }
  }
  if (done) {
    // The rest of the range is erased: the rest of this row, then the rows below; only cells
    // that exist have anything to erase.
    --row;
    cells::CellStore& store = cells_.Store();
    std::vector<cells::CellRef> erased;
    for (int c = r.first_column; c <= r.last_column; ++c) {
      const int from = c >= column ? row : row + 1;
      if (from > r.last_row) continue;
      store.PositionCursor(c, from);
      while (store.NextRecord() && store.CursorRow() <= r.last_row) {
        if (cells::IsRun(store.Found().flags)) continue;  // a run is blank already
        erased.push_back({static_cast<int16_t>(c), static_cast<int16_t>(store.CursorRow())});
      }
    }
    if (!erased.empty() && !cells_.CanErase()) {
      screen_.ShowWait(false);
      screen_.ShowMessageNo(kMsgNotImplemented);
      return;
    }
    for (const cells::CellRef& at : erased) {
      const entry::StoreOutcome out = cells_.EraseCell(at.column, at.row);
      if (out == entry::StoreOutcome::kNoRoom) {
        screen_.ShowWait(false);
        return;
      }
      if (out != entry::StoreOutcome::kStored) refused = out;
    }
  }
  screen_.ShowWait(false);
  screen_.Redraw();
  if (refused != entry::StoreOutcome::kStored) screen_.ShowMessageNo(entry::MessageOf(refused));
}

}  // namespace sheetrun::data
