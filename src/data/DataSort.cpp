/*
 * Sorts the rows of a range by one or two key columns. Run gathers the range and the keys; Go then
 * gives each movable column one record per row, checks the cells, and works out a single row order
 * from the keys. All the columns are read into memory before that order is applied to each of
 * them. PrepareColumn has to come before ReadColumn, which expects consecutive records, and
 * WriteColumn uses the positions ReadColumn noted.
 */
#include "data/DataSort.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace sheetrun::data {

namespace cf = cells::cell_flags;

// The result lists, for each new place, the index of the old row that goes there: keys 30, 10, 20
// in ascending order give 1, 2, 0. A secondary list must be as long as the primary one.
std::vector<int32_t> SortOrderOf(const std::vector<SortKey>& primary, SortOrder primary_order,
                                 const std::vector<SortKey>* secondary, SortOrder secondary_order) {
  std::vector<int32_t> order(primary.size());
  std::iota(order.begin(), order.end(), 0);
  // Descending order turns the comparison round, not the finished list, so equal rows keep their
  // order in both directions.
  auto directed = [](int c, SortOrder o) { return o == SortOrder::kDescending ? -c : c; };
  // A strict weak ordering: each key's comparison is one, and equal rows are left to the
  // stable sort, which keeps them in the order they came.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const int c =
        directed(CompareSortKeys(primary[static_cast<size_t>(a)], primary[static_cast<size_t>(b)]),
                 primary_order);
    // The secondary key counts only when the primary keys are equal. Without one, equal rows
    // compare as not less, and the stable sort leaves them alone.
    if (c != 0 || secondary == nullptr) return c < 0;
    return directed(CompareSortKeys((*secondary)[static_cast<size_t>(a)],
                                    (*secondary)[static_cast<size_t>(b)]),
                    secondary_order) < 0;
  });
  return order;
}

bool DataSort::Run() {
  for (;;) {
    const int code = screen_.Menu(kMenu);
    if (code <= 0) return false;
    switch (code) {
      case 1: {
        cells::CellRange range;
        if (screen_.PointRange(kMsgRange, IsSet(settings_.range) ? &settings_.range : nullptr,
                               range))
          settings_.range = range;
        break;
      }
      case 2:
        ChooseKey(kMsgPrimary, settings_.primary_column, settings_.primary_order);
        break;
      case 3:
        ChooseKey(kMsgSecondary, settings_.secondary_column, settings_.secondary_order);
        break;
      case 4:
        // This also puts both orders back to ascending.
        settings_ = SortSettings{};
        break;
      case 5: {
        const GoResult r = Go();
        // With a missing setting or a key outside the sortable columns the menu stays up, so that
        // the setting can be changed. The other results close it, failures and refusals included.
        if (r != GoResult::kNotReady && r != GoResult::kKeyOutside) return true;
        break;
      }
      case 6:
        return true;
      default:
        break;
    }
  }
}

// Asks for a column and then for its order. Both are set together after a valid answer, so a
// cancel leaves the old key whole.
bool DataSort::ChooseKey(int msg_no, int16_t& column, SortOrder& order) {
  const cells::CellRef at = screen_.Pointer();
  // Pointing starts on the present key column, if there is one, and in the range's first row once
  // a range is set.
  screen_.MovePointerTo(column != 0 ? column : at.column,
                        IsSet(settings_.range) ? settings_.range.first_row : at.row);
  for (;;) {
    cells::CellRange pointed;
    if (!screen_.PointRange(msg_no, nullptr, pointed)) return false;
    for (;;) {
      std::string answer = order == SortOrder::kDescending ? "D" : "A";
      if (!screen_.PromptText(kMsgOrder, answer)) break;  // back to pointing
      // Only the first letter counts, in either case, so desc means D. An empty answer becomes a
      // null character, which beeps and asks again. The cast is needed because toupper is
      // undefined for negative char values.
      const char c = answer.empty()
                         ? '\0'
                         : static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
      if (c == 'D' || c == 'A') {
        // If several columns were pointed at, the first is the key.
        column = pointed.first_column;
        order = c == 'D' ? SortOrder::kDescending : SortOrder::kAscending;
        return true;
      }
      screen_.ErrorBeep();
    }
  }
}

// Gives one flag per column, counted from the range's first: in a range of columns 3 to 5, flag 1
// is column 4. No column is fixed unless the protection words secure constants.
std::vector<bool> DataSort::FixedColumns(const cells::CellRange& r) {
  std::vector<bool> fixed(static_cast<size_t>(r.last_column - r.first_column + 1), false);
  const entry::ProtectionWords words = cells_.Entry().Protection().Words();
  if (!words.Secures(entry::security::kConstantAlways, entry::security::kConstantKeyboard))
    return fixed;
  // The cell in the range's first row decides for the whole column.
  for (int c = r.first_column; c <= r.last_column; ++c)
    fixed[static_cast<size_t>(c - r.first_column)] = cells_.Read(c, r.first_row).IsFixedLabel();
  return fixed;
}

// Brings the column to one record for each row of the range, as ReadColumn requires. False means
// that the store could not make a change, and Go then gives up before any row has moved.
bool DataSort::PrepareColumn(int column, int first_row, int last_row) {
  cells::CellStore& store = cells_.Store();
  // Runs stand for many rows in one record: each of their rows in the range becomes a record
  // of its own, so that every row can take other contents.
  struct Run {
    int first, last;
    uint16_t flags;
  };
  // The walk only notes the runs and result texts; the store is changed after it has ended.
  std::vector<Run> runs;
  std::vector<int> result_texts;
  store.PositionCursor(column, first_row);
  while (store.NextRecord()) {
    const cells::CellRecord rec = store.FoundRecord();
    if (rec.row > last_row) break;
    // A run that begins above the range may still reach into it. For rows 5 to 10, a run over 3 to
    // 7 is noted as 5 to 7.
    if (rec.LastRow() < first_row) continue;
    if (cells::IsRun(rec.flags))
      runs.push_back({std::max(first_row, static_cast<int>(rec.row)),
                      std::min(last_row, rec.LastRow()), rec.flags});
    else if (cells::IsResultText(rec.flags))
      result_texts.push_back(rec.row);
  }
  for (const Run& run : runs) {
    // The run's rows in the range are taken out and put back with the same flags, less the run
    // mark.
    if (!store.DeleteCells(column, column, run.first, run.last) ||
        !store.FillRange(static_cast<uint16_t>(run.flags & ~cf::kInlineRun), column, column,
                         run.first, run.last))
      return false;
  }
  // Rows without a record need one too, or the rows of the column would not match the consecutive
  // records.
  if (!store.FillRange(kEmptyLabelFlags, column, column, first_row, last_row)) return false;
  // A formula's text result lies in the result area at a place its formula writes again; the
  // text that moves away from the formula gets a place of its own.
  for (int row : result_texts) {
    if (!store.FindCell(column, row)) continue;
    // The text is copied out before the payload that leads to it is cleared below.
    const std::string text = cells_.Read(column, row).text;
    // FoundRecord gives the cell last found, so the cell is looked up again after the read.
    if (!store.FindCell(column, row)) continue;
    cells::CellRecord rec = store.FoundRecord();
    rec.flags = static_cast<uint16_t>(rec.flags & ~cf::kInlineResultText);
    rec.payload = {};
    store.WriteRecordAt(store.Found().Position(), rec);
    store.FindCell(column, row);
    if (!store.StoreCellText(text)) return false;
  }
  return true;
}

// Copies the records and notes where the first one lies, so that WriteColumn can reach each place
// by counting on from it.
bool DataSort::ReadColumn(int column, int first_row, int rows, ColumnRecords& out) {
  cells::CellStore& store = cells_.Store();
  if (!store.FindCell(column, first_row)) return false;
  // After the preparation the column's rows are consecutive records, one per row.
  out.start = cells::LinearIndex(store.Found().Position());
  out.records.clear();
  out.records.reserve(static_cast<size_t>(rows));
  for (int32_t i = 0; i < rows; ++i) {
    out.records.push_back(store.RecordAt(cells::PositionOf(out.start + i)));
    // With first_row 5, the record at i = 2 must be row 7 and must not be a run. A mismatch ends
    // the sort before anything is written.
    if (out.records.back().row != first_row + i || cells::IsRun(out.records.back().flags))
      return false;
  }
  return true;
}

// Applies the order to one column. The sources are the copies in memory, so a place already
// written over does no harm.
void DataSort::WriteColumn(const ColumnRecords& column, const std::vector<int32_t>& order) {
  cells::CellStore& store = cells_.Store();
  for (size_t i = 0; i < order.size(); ++i) {
    const cells::CellRecord& from = column.records[static_cast<size_t>(order[i])];
    cells::CellRecord to = column.records[i];
    // The flags in kMovingFlags and the payload come from the row moving in; the row number and
    // the other flags stay with the place.
    to.flags = static_cast<uint16_t>((to.flags & ~kMovingFlags) | (from.flags & kMovingFlags));
    to.payload = from.payload;
    store.WriteRecordAt(cells::PositionOf(column.start + static_cast<int32_t>(i)), to);
  }
}

DataSort::GoResult DataSort::Go() {
  if (!IsSet(settings_.range) || settings_.primary_column == 0) {
    screen_.ErrorBeep();
    return GoResult::kNotReady;
  }
  const cells::CellRange r = cells::NormalizeRange(settings_.range);
  // The fixed columns are found again at every Go: cells may have changed since the range was
  // set.
  const std::vector<bool> fixed = FixedColumns(r);
  // The range test comes first, as it keeps the index into fixed within bounds. A fixed column
  // cannot be a key, and its cells stay put while the others move.
  auto sortable = [&](int column) {
    return column >= r.first_column && column <= r.last_column &&
           !fixed[static_cast<size_t>(column - r.first_column)];
  };
  if (!sortable(settings_.primary_column) ||
      (settings_.secondary_column != 0 && !sortable(settings_.secondary_column))) {
    screen_.ShowMessageNo(kMsgKeyOutside);
    return GoResult::kKeyOutside;
  }
  const int rows = r.last_row - r.first_row + 1;
  // A single row is already in order, and kSorted lets the menu close.
  if (rows < 2) return GoResult::kSorted;
  std::vector<int> columns;
  for (int c = r.first_column; c <= r.last_column; ++c)
    if (sortable(c)) columns.push_back(c);
  for (int c : columns)
    if (!PrepareColumn(c, r.first_row, r.last_row)) return GoResult::kFailed;
  // Each cell to be rewritten must allow entry, and one refusal stops the whole sort with the rows
  // still in their old order.
  for (int c : columns)
    for (int row = r.first_row; row <= r.last_row; ++row)
      if (const entry::EntryVerdict v = cells_.Check(c, row); v != entry::EntryVerdict::kAllowed) {
        screen_.ShowMessageNo(entry::MessageOf(v));
        return GoResult::kRefused;
      }
  screen_.ShowWait(true);
  auto keys_of = [&](int column) {
    std::vector<SortKey> keys;
    keys.reserve(static_cast<size_t>(rows));
    for (int row = r.first_row; row <= r.last_row; ++row)
      keys.push_back(SortKeyOf(cells_.Read(column, row)));
    return keys;
  };
  const std::vector<SortKey> primary = keys_of(settings_.primary_column);
  std::vector<SortKey> secondary;
  if (settings_.secondary_column != 0) secondary = keys_of(settings_.secondary_column);
  // One order serves all the columns, which is what keeps a row's cells together.
  const std::vector<int32_t> order = SortOrderOf(
      primary, settings_.primary_order, settings_.secondary_column != 0 ? &secondary : nullptr,
      settings_.secondary_order);
  // Every column is read before any is written, so that the rows stay together.
  std::vector<ColumnRecords> records(columns.size());
  for (size_t i = 0; i < columns.size(); ++i)
    if (!ReadColumn(columns[i], r.first_row, rows, records[i])) {
      screen_.ShowWait(false);
      return GoResult::kFailed;
    }
  for (const ColumnRecords& column : records) WriteColumn(column, order);
  screen_.ShowWait(false);
  // Values moved wholesale: the next recalculation computes every formula.
  recalc_.SetChangedCellCount(formula::Recalculation::kChanged);
  screen_.Redraw();
  return GoResult::kSorted;
}

}  // namespace sheetrun::data
