#pragma once
// How Data Sort orders two cells of a key column. Ascending, the cells rank from low to high:
// blank cells, labels, NA, numbers, ERR; labels compare as the formula evaluator compares two
// texts (letters without regard to case) and numbers by value, and two cells of the other ranks
// are equal. The order is a strict weak ordering whatever the cells hold: a number that is no
// number (NaN) ranks with ERR.
#include <cstdint>
#include <string>

#include "data/DataCells.h"

namespace sheetrun::data {

enum class SortRank : uint8_t { kBlank = 1, kLabel = 2, kNA = 3, kNumber = 4, kErr = 5 };

struct SortKey {
  SortRank rank = SortRank::kBlank;
  double number = 0;
  std::string text;
};

SortKey SortKeyOf(const CellContent& cell);

// Below 0 when a sorts before b in ascending order, 0 when they are equal, above 0 otherwise.
int CompareSortKeys(const SortKey& a, const SortKey& b);

}  // namespace sheetrun::data
