/*
 * Reduces a cell's flags and the global setting to the cell line's mark; an unprotected cell gives
 * kUnprotected whatever the global setting.
 */
#include "cells/CellProtection.h"

namespace sheetrun::cells {

bool CountsAsProtected(const EntryCell& cell) {
  return !cell.exists || cell.IsConstant() || cell.HasProtectedFlag();
}

CellLineProtection CellLineProtectionOf(const EntryCell& cell, int16_t global_protection) {
  if (!CountsAsProtected(cell)) return CellLineProtection::kUnprotected;
  return global_protection != 0 ? CellLineProtection::kProtected : CellLineProtection::kNone;
}

}  // namespace sheetrun::cells
