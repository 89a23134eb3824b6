/*
 * Maps the print range and the borders onto the state image, each as four adjacent 16-bit words:
 * first column, first row, last column, last row. One pair of helpers therefore serves both, given
 * the offset of the first word.
 */
#include "print/PrintSettings.h"

namespace sheetrun::print {

cells::CellRange PrintSettings::RangeAt(int offset) const {
  return {Word(offset), Word(offset + 2), Word(offset + 4), Word(offset + 6)};
}

void PrintSettings::SetRangeAt(int offset, const cells::CellRange& range) {
  SetWord(offset, range.first_column);
  SetWord(offset + 2, range.first_row);
  SetWord(offset + 4, range.last_column);
  SetWord(offset + 6, range.last_row);
}

// UnsetRange clears the first column alone, which is enough to fail this test; the other three
// words keep their values.
bool PrintSettings::RangeSet() const {
  return Word(print_word::kRangeFirstColumn) >= 1 && Word(print_word::kRangeFirstRow) >= 1;
}

cells::CellRange PrintSettings::Range() const {
  return RangeAt(print_word::kRangeFirstColumn);
}

void PrintSettings::SetRange(const cells::CellRange& range) {
  SetRangeAt(print_word::kRangeFirstColumn, range);
}

cells::CellRange PrintSettings::Borders() const {
  return RangeAt(print_word::kBorderFirstColumn);
}

void PrintSettings::SetBorders(const cells::CellRange& borders) {
  SetRangeAt(print_word::kBorderFirstColumn, borders);
}

}  // namespace sheetrun::print
