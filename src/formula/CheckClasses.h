#pragma once
// What a recalculation tests of each opcode's operand to decide whether a formula depends on a
// changed cell: a cell by address or by position, a range, or nothing but that the opcode is a
// volatile function (which always counts). The check-mode pass and the dependents index both
// read this one table, so they agree on what a formula depends on.
#include <array>
#include <cstdint>

#include "formula/Opcodes.h"

namespace sheetrun::formula {

enum class CheckClass : uint8_t { kNone, kAddress, kPosition, kRange, kVolatile };

const std::array<CheckClass, op::Count>& CheckClasses();

// A range operand (first column byte, last column byte, first row word, last row word) as the
// evaluator reads it: key columns in order, a last row of 0 or less the worksheet's last row, a
// first row below 0 the last row too, and a first row of 0 (a range whose rows were all deleted)
// kept as 0 so that the using function gives ERR. r: first column, first row, last column, last
// row.
void ReadRangeOperand(const uint8_t* operand, int last_row, int16_t r[4]);

}  // namespace sheetrun::formula
