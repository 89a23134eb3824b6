/*
 * Sorts opcodes by the kind of operand a dependency check must look at, and decodes range operands
 * into ordered corners. The class table is built once, on the first call of CheckClasses, and
 * shared by later callers. ReadRangeOperand keeps no state and needs the sheet's last row from its
 * caller.
 */
#include "formula/CheckClasses.h"

#include "formula/CodeBytes.h"
#include "formula/FunctionTable.h"

namespace sheetrun::formula {

const std::array<CheckClass, op::Count>& CheckClasses() {
  static const std::array<CheckClass, op::Count> table = [] {
    std::array<CheckClass, op::Count> t{};
    for (uint16_t o = 0; o < op::Count; ++o) {
      switch (KindOf(o)) {
        case OperandKind::CellAddress:
          // A cell that is skipped (302) or written (505) is not read.
          t[o] = (o == op::CellErr || o == op::StoreAt) ? CheckClass::kNone : CheckClass::kAddress;
          break;
        case OperandKind::CellPosition:
          t[o] = CheckClass::kPosition;
          break;
        case OperandKind::Range:
          t[o] = CheckClass::kRange;
          break;
        default:
          t[o] = o >= op::FirstFunction && o <= op::LastFunction && FunctionInfoOf(o).is_volatile
                     ? CheckClass::kVolatile
                     : CheckClass::kNone;
          break;
      }
    }
    return t;
  }();
  return table;
}

void ReadRangeOperand(const uint8_t* operand, int last_row, int16_t r[4]) {
  const int c1 = operand[0] + 1, c2 = operand[1] + 1;
  int r1 = code_bytes::Int16(operand + 2), r2 = code_bytes::Int16(operand + 4);
  // Resolved before the corners are ordered, or an open end of 0 would sort as the first row.
  // Column bytes 3 and 1 with rows 9 and 0 on a sheet of 100 rows give columns 2 to 4, rows 9 to
  // 100.
  if (r2 <= 0) r2 = last_row;
  r[0] = static_cast<int16_t>(c1 < c2 ? c1 : c2);
  r[2] = static_cast<int16_t>(c1 < c2 ? c2 : c1);
  if (r1 == 0) {
    r[1] = 0;
    r[3] = static_cast<int16_t>(r2);
    return;
  }
  if (r1 < 0) r1 = last_row;
  r[1] = static_cast<int16_t>(r1 < r2 ? r1 : r2);
  r[3] = static_cast<int16_t>(r1 < r2 ? r2 : r1);
}

}  // namespace sheetrun::formula
