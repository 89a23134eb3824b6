/*
 * Answers per-column questions from two packed arrays: whether a column is visible, shown with a
 * mark or hidden, and how wide it is. HiddenBit reads the stored bit alone, while Show also weighs
 * the mode, the security word and the last column in use, so code that needs what the screen
 * displays asks Show.
 */
#include "screen/WorksheetColumns.h"

#include <cstddef>

namespace sheetrun::screen {

namespace {
constexpr uint16_t kKeepHiddenAlways = 0x8000;
bool InSheet(int column) {
  return column >= 1 && column <= WorksheetColumns::kColumns;
}
}  // namespace

bool WorksheetColumns::HiddenBit(int column) const {
  if (!InSheet(column)) return true;
  // Column 10 gives i = 9, so word 1, bit 1; column 256 gives word 31, bit 7.
  const int i = column - 1;
  return (hidden_columns[static_cast<std::size_t>(i / 8)] >> (i % 8) & 1) != 0;
}

void WorksheetColumns::SetHidden(int column, bool hidden) {
  if (!InSheet(column)) return;
  const int i = column - 1;
  uint16_t& word = hidden_columns[static_cast<std::size_t>(i / 8)];
  const auto bit = static_cast<uint16_t>(1u << (i % 8));
  word = hidden ? static_cast<uint16_t>(word | bit) : static_cast<uint16_t>(word & ~bit);
}

ColumnShow WorksheetColumns::Show(int column) const {
  // Columns outside the sheet are hidden whatever the mode: there is nothing to show or point at.
  if (column < 1 || column > last_column || !InSheet(column)) return ColumnShow::kHidden;
  if (!HiddenBit(column)) return ColumnShow::kVisible;
  if (show_hidden_mode != 0 && (security_flags & kKeepHiddenAlways) == 0) {
    return ColumnShow::kShownMarked;
  }
  return ColumnShow::kHidden;
}

int WorksheetColumns::Width(int column, int default_width) const {
  if (!InSheet(column)) return default_width;
  const int own = column_width[static_cast<std::size_t>(column - 1)];
  return own > 0 ? own : default_width;
}

}  // namespace sheetrun::screen
