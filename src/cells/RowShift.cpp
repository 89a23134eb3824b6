/*
 * Moves stored row pairs when a block of rows is inserted or deleted. RowShift picks the rule for
 * its change, and AdjustToLastRow wraps the same rule for pairs tied to the worksheet's end.
 */
#include "cells/RowShift.h"

namespace sheetrun::cells {

namespace {
constexpr int16_t kSingleCell = -1;

int16_t Word(int v) {
  return static_cast<int16_t>(v);
}
}  // namespace

void AdjustRowsForInsert(int first, int last, int16_t& f, int16_t& l) {
  const int n = last - first + 1;
  if (l == kSingleCell) {
    if (f >= first) f = Word(f + n);
    return;
  }
  // A pair that ends at least two rows above the block stays; one that ends directly above it
  // grows over the inserted rows.
  if (l < first - 1) return;
  if (f >= first) {
    f = Word(f + n);
    l = Word(l + n);
    return;
  }
  l = Word(l + n);
}

bool AdjustRowsForDelete(int first, int last, int last_row, int16_t& f, int16_t& l) {
  const int n = last - first + 1;
  if (l == kSingleCell) {
    if (f < first) return false;
    if (f > last) {
      f = Word(f - n);
      return false;
    }
    // The cell takes over the row that moves up into the gap, unless the block reaches the end and
    // no such row exists.
    if (last >= last_row) {
      f = 0;
      return true;
    }
    f = Word(first);
    return false;
  }
  // Deleting 5..7 turns the pair 6..10 into 5..7: the start falls to the block's first row, the
  // end moves up by three.
  if (l > last) {
    if (f > last) {
      f = Word(f - n);
    } else if (f >= first) {
      f = Word(first);
    }
    l = Word(l - n);
    return false;
  }
  if (l < first) return false;
  if (f < first) {
    l = Word(first - 1);
    return false;
  }
  f = 0;
  return true;
}

bool RowShift::Adjust(int16_t& f, int16_t& l) const {
  if (change == RowChange::kInsert) {
    AdjustRowsForInsert(first, last, f, l);
    return false;
  }
  return AdjustRowsForDelete(first, last, last_row, f, l);
}

bool RowShift::AdjustToLastRow(int16_t& f, int16_t& l) const {
  int16_t end = Word(last_row);
  const bool vanished = Adjust(f, end);
  if (!vanished && end != NewLastRow()) l = end;
  return vanished;
}

}  // namespace sheetrun::cells
