/*
 * Counts the values of one range into the bins of another. Run asks for both ranges, keeps them in
 * the shared settings and calls Count, which takes its ranges from there alone. Count zeroes the
 * output column, gathers the usable bins, tallies in memory and writes the totals that are not 0
 * last.
 */
#include "data/Distribution.h"

#include <vector>

namespace sheetrun::data {

bool DataDistribution::Run() {
  cells::CellRange range;
  if (!screen_.PointRange(kMsgValues, IsSet(settings_.values) ? &settings_.values : nullptr, range))
    return false;
  settings_.values = range;
  // Leaving this prompt still returns true, and the new values range stays in the settings though
  // nothing is counted.
  if (!screen_.PointRange(kMsgBins, IsSet(settings_.bins) ? &settings_.bins : nullptr, range))
    return true;
  settings_.bins = range;
  Count();
  return true;
}

void DataDistribution::Count() {
  const cells::CellRange values = cells::NormalizeRange(settings_.values);
  const cells::CellRange bins = cells::NormalizeRange(settings_.bins);
  const int bin_column = bins.first_column, count_column = bin_column + 1;
  const int first = bins.first_row, below = bins.last_row + 1;
  // Only the first bin column is used. The counts need the column to its right and one row below
  // the bins, so bins that touch the last column or last row are refused.
  if (count_column > cells_.LastColumn() || below > cells_.LastRow()) {
    screen_.ShowMessageNo(kMsgInvalidOutput);
    return;
  }
  // Zeroing first lets a refused cell stop the work before any counting, and leaves 0 beside bins
  // that catch nothing.
  for (int row = first; row <= below; ++row) {
    const entry::StoreOutcome out =
        cells_.StoreEntry(count_column, row, entry::EntryValue::Number(0));
    if (out != entry::StoreOutcome::kStored) {
      if (const int msg = entry::MessageOf(out); msg != 0) screen_.ShowMessageNo(msg);
      return;
    }
  }
  // The usable bins: down to the first text or ERR; an empty bin is 0, an NA bin is passed over.
  struct Bin {
    int row;
    bool is_long;
    int32_t whole;
    double value;
  };
  std::vector<Bin> usable;
  int last_usable = first - 1;
  for (int row = first; row <= bins.last_row; ++row) {
    const CellContent c = cells_.Read(bin_column, row);
    if (c.IsErr() || (c.IsText() && !c.IsNA() && !c.IsBlank())) break;
    last_usable = row;
    if (c.IsNA()) continue;
    const bool plain = c.exists && !c.IsBlank();
    usable.push_back({row, plain && c.kind == cells::CellKind::kLong, plain ? c.whole : 0,
                      plain ? c.number : 0.0});
  }
  // One slot for each bin row and one for the row below: bins in rows 1 to 3 give four.
  std::vector<double> counts(static_cast<size_t>(below - first + 1), 0.0);
  cells::CellStore& store = cells_.Store();
  for (int column = values.first_column; column <= values.last_column; ++column) {
    std::vector<int> rows;
    store.PositionCursor(column, values.first_row);
    while (store.NextRecord() && store.CursorRow() <= values.last_row)
      if (!cells::IsRun(store.Found().flags) && store.CursorRow() >= values.first_row)
        rows.push_back(store.CursorRow());
    for (int row : rows) {
      const CellContent c = cells_.Read(column, row);
      if (c.IsBlank()) continue;
      int at = 0;
      // NA counts in the first output row, ERR in the last one, and other labels nowhere.
      if (c.IsNA()) {
        at = first;
      } else if (c.IsErr()) {
        at = below;
      } else if (c.IsText()) {
        continue;
      } else {
        // The first bin not less than the value takes it, so the bins must ascend. With 10, 20, 30
        // in rows 1 to 3, the value 20 counts in row 2 and 35 in row 4, just below the last usable
        // bin.
        at = last_usable + 1;
        const bool is_long = c.kind == cells::CellKind::kLong;
        for (const Bin& b : usable) {
          const bool fits = is_long && b.is_long ? b.whole >= c.whole : b.value >= c.number;
          if (fits) {
            at = b.row;
            break;
          }
        }
      }
      counts[static_cast<size_t>(at - first)] += 1;
    }
  }
  for (int row = first; row <= below; ++row) {
    const double n = counts[static_cast<size_t>(row - first)];
    if (n == 0) continue;
    const entry::StoreOutcome out =
        cells_.StoreEntry(count_column, row, entry::EntryValue::Number(n));
    if (out != entry::StoreOutcome::kStored) {
      if (const int msg = entry::MessageOf(out); msg != 0) screen_.ShowMessageNo(msg);
      return;
    }
  }
  screen_.Redraw();
}

}  // namespace sheetrun::data
