/*
 * Finds the help page for a cell: a context set by the application comes first, then the help
 * table, then the menu number. TableTopic walks the table's rows, lets RangeNamedBy turn each
 * label into a range and keeps the smallest one that holds the cell; NumberIn then reads the page
 * from the winning row. These lookups move the store's found cell, but its current range and error
 * code are put back.
 */
#include "commands/HelpTopics.h"

#include <cmath>
#include <string>

namespace sheetrun::commands {

std::optional<cells::CellRange> HelpTopics::RangeNamedBy(int column, int row) {
  if (!store_.FindCell(column, row)) return std::nullopt;
  const uint16_t flags = store_.Found().flags;
  if (!cells::IsTextKind(flags) || cells::StateOf(flags) != cells::ValueState::kPlain) {
    return std::nullopt;
  }
  // F1 comes between any two steps of a command: the registers it uses are put back.
  const cells::CellRange range = store_.CurrentRange();
  const cells::StoreError error = store_.StoreErrorCode();
  // The label is read into a text of its own, which Pop must remove again whether or not it names
  // a range.
  text_.PushEmptyText();
  store_.ReadCellText();
  std::optional<cells::CellRange> named;
  if (addresses_.ParseLocation(false)) named = store_.CurrentRange();
  text_.Pop();
  store_.CurrentRange() = range;
  store_.SetStoreErrorCode(error);
  return named;
}

int HelpTopics::NumberIn(int column, int row) {
  if (!store_.FindCell(column, row)) return 0;
  const uint16_t flags = store_.Found().flags;
  if (cells::StateOf(flags) != cells::ValueState::kPlain) return 0;
  double value = 0;
  if (cells::KindOf(flags) == cells::CellKind::kNumber) {
    value = store_.FoundRecord().Number();
  } else if (cells::KindOf(flags) == cells::CellKind::kLong) {
    value = store_.FoundRecord().Long();
  } else {
    return 0;
  }
  // The page must lie within 0 to 65535 and its fraction is cut: 12.7 gives 12, while -1 and 70000
  // give 0.
  if (!std::isfinite(value) || value < 0 || value > 0xFFFF) return 0;
  return static_cast<int>(value);
}

std::optional<int> HelpTopics::TableTopic(int column, int row) {
  if (!help_table) return std::nullopt;
  const cells::CellRange table = cells::NormalizeRange(*help_table);
  std::optional<int> best_row;
  int64_t best_cells = 0;
  for (int r = table.first_row; r <= table.last_row; ++r) {
    const std::optional<cells::CellRange> range = RangeNamedBy(table.first_column + 1, r);
    if (!range) continue;
    if (column < range->first_column || column > range->last_column || row < range->first_row ||
        row > range->last_row) {
      continue;
    }
    // Both ends count: columns 2 to 4 and rows 1 to 10 give 3 * 10 = 30 cells.
    const int64_t count = static_cast<int64_t>(range->last_column - range->first_column + 1) *
                          (range->last_row - range->first_row + 1);
    if (!best_row || count < best_cells) {
      best_row = r;
      best_cells = count;
    }
  }
  if (!best_row) return std::nullopt;
  return NumberIn(table.first_column, *best_row);
}

int HelpTopics::Topic(int menu_no, int column, int row) {
  if (help_context != 0) return help_context;
  // A winning row without a number yields 0, which is still an answer and keeps menu_no from being
  // used.
  if (const std::optional<int> page = TableTopic(column, row)) return *page;
  return menu_no;
}

}  // namespace sheetrun::commands
