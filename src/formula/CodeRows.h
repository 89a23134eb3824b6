#pragma once
// Row insertion and deletion in compiled formula code: every row of the code area's address
// operands goes through the rules of RowShift, so that the references keep pointing at the same
// cells. The code must be in its address form (unbound) when it is walked.
//
// A formula's own cell moves with its row; when its row is deleted the formula goes with it, and
// its own cell becomes row 0, so that its code, which stays in the area, finds no cell to compute
// into (it is never moved onto the row that takes the deleted one's place).
#include <cstddef>

#include "cells/RowShift.h"
#include "formula/CodeArea.h"

namespace sheetrun::formula {

struct CodeRowsResult {
  size_t formulas = 0;  // formulas walked
  size_t touched = 0;   // formulas whose code changed
};

CodeRowsResult AdjustCodeRows(CodeArea& code, const cells::RowShift& shift);

}  // namespace sheetrun::formula
