/*
 * Reduces a cell to a rank plus, for labels and numbers, the value that breaks ties, then compares
 * two such keys by rank before value.
 */
#include "data/SortKeys.h"

#include <cmath>

#include "formula/TextFunctions.h"

namespace sheetrun::data {

SortKey SortKeyOf(const CellContent& cell) {
  SortKey key;
  if (!cell.exists || cell.IsBlank()) return key;
  if (cell.IsErr()) {
    key.rank = SortRank::kErr;
  } else if (cell.IsNA()) {
    key.rank = SortRank::kNA;
  } else if (cell.IsText()) {
    key.rank = SortRank::kLabel;
    key.text = cell.text;
  } else if (std::isnan(cell.number)) {
    // NaN is neither below nor above another number, so under the number rank it would seem equal
    // to them all.
    key.rank = SortRank::kErr;
  } else {
    key.rank = SortRank::kNumber;
    key.number = cell.number;
  }
  return key;
}

int CompareSortKeys(const SortKey& a, const SortKey& b) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  switch (a.rank) {
    case SortRank::kLabel:
      return formula::CompareTexts(a.text, b.text);
    case SortRank::kNumber:
      return a.number < b.number ? -1 : b.number < a.number ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace sheetrun::data
