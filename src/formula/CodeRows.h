#pragma once
// Row insertion and deletion in compiled formula code: every row of the code area's address
// operands goes through the rules of RowShift, so that the references keep pointing at the same
// cells. The code must be in its address form (unbound) when it is walked.
//
// A formula's own cell moves with its row; when its row is deleted the formula goes with it, and
// its own cell becomes row 0, so that its code, which stays in the area, finds no cell to compute
// into (it is never moved onto the row that takes the deleted one's place).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cells/RowShift.h"
#include "formula/CodeArea.h"

namespace sheetrun::formula {

struct CodeRowsResult {
  size_t formulas = 0;  // formulas walked
  size_t touched = 0;   // formulas whose code changed
};

CodeRowsResult AdjustCodeRows(CodeArea& code, const cells::RowShift& shift);

// One formula's code as the program file stores it: the key column of its formula record
// (worksheet key + 536), its row and its bytes (prologue and body).
struct StoredCode {
  int column = 0;
  int row = 0;
  std::vector<uint8_t> bytes;
};

// Every formula of the (unbound) code area in calculation order, without those whose cells were
// deleted (own row 0): what a program file must carry once rows have moved.
std::vector<StoredCode> StoredCodeOf(const CodeArea& code);

}  // namespace sheetrun::formula
