#pragma once
// The calculation order the maker stores: every formula after the formulas whose cells it reads,
// and the circular parts (with everything that reads them) at the end, their first formula named
// as the always-computed cell so that iteration repeats them.
//
// Among the formulas that are ready at a step the one given first goes first, so that a
// worksheet without cycles keeps the order it has always been made in: the formulas given in
// the order of their cells come out the same for the same sheet.
//
// The work is held in flat arrays of 32-bit indices (a sheet of 400,000 formulas takes some
// 15 MB while it is ordered), and the formulas may keep their code in one block.
#include <cstdint>
#include <span>
#include <vector>

namespace sheetrun::formula {

struct OrderedFormula {
  int column = 0;  // key column 1..256
  int row = 0;
  std::span<const uint8_t> code;  // stored form, prologue and body
};

// A formula whose code lies in a block shared by all of them.
struct PlacedFormula {
  int16_t column = 0;  // key column 1..256
  int16_t row = 0;
  uint32_t code_at = 0;  // in the block
  uint32_t code_size = 0;
};

struct CalculationOrder {
  std::vector<uint32_t> order;  // indices into the formulas, in calculation order
  bool circular = false;
  int always_column = 0, always_row = 0;  // row 0: none
  bool ok = true;                         // false when some code could not be read
};

CalculationOrder OrderFormulas(std::span<const OrderedFormula> formulas);
CalculationOrder OrderFormulas(std::span<const PlacedFormula> formulas,
                               std::span<const uint8_t> code_block);

}  // namespace sheetrun::formula
