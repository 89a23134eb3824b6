#pragma once
// The @function table: names in opcode order (31 = @NA ... 121 = @DDB), argument counts, which
// arguments are texts or ranges, and which functions must be recomputed at every recalculation.
#include <cstdint>
#include <string_view>

namespace sheetrun::formula {

struct FunctionInfo {
  std::string_view name;  // with the leading "@"
  int8_t arg_count;       // -1: any number
  uint8_t text_mask;      // bit i: argument i + 1 is a text argument
  uint8_t range_mask;     // bit i: argument i + 1 is a range argument
  bool is_volatile;
};

inline constexpr int kAnyCount = -1;

// opcode must be 31..121.
const FunctionInfo& FunctionInfoOf(uint16_t opcode);

// The opcode of the function with this name (with "@", case ignored), or 0 when none.
uint16_t FindFunction(std::string_view name);

bool IsAggregate(uint16_t opcode);  // @SUM @AVG @COUNT @MIN @MAX @VAR @STD
bool IsDatabase(uint16_t opcode);   // @DSUM ... @DSTD

}  // namespace sheetrun::formula
