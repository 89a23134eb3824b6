/*
 * Holds the static facts about each @function in one constexpr array and answers lookups on it in
 * both directions. Position is the key: an entry's opcode is op::FirstFunction plus its index, so
 * FunctionInfoOf subtracts that base and FindFunction adds it back. The two classifiers don't read
 * the table; they compare opcodes, and so depend on related functions having neighbouring opcodes.
 * Nothing here changes at run time, so calls may come in any order.
 */
#include "formula/FunctionTable.h"

#include <array>

#include "formula/Opcodes.h"

namespace sheetrun::formula {
namespace {

constexpr int8_t kAny = kAnyCount;
// Bits for the two masks, one per argument position, combined with |. @REPLACE has A1 | A4 = 9 as
// its text mask, so its first and fourth arguments are texts; 0xFF sets all eight bits.
constexpr uint8_t A1 = 1, A2 = 2, A3 = 4, A4 = 8;

// In opcode order from 31.
constexpr FunctionInfo kFunctions[] = {
    {"@NA", 0, 0, 0, false},           {"@ERR", 0, 0, 0, false},
    {"@ABS", 1, 0, 0, false},          {"@INT", 1, 0, 0, false},
    {"@SQRT", 1, 0, 0, false},         {"@LOG", 1, 0, 0, false},
    {"@LN", 1, 0, 0, false},           {"@PI", 0, 0, 0, false},
    {"@SIN", 1, 0, 0, false},          {"@COS", 1, 0, 0, false},
    {"@TAN", 1, 0, 0, false},          {"@ATAN2", 2, 0, 0, false},
    {"@ATAN", 1, 0, 0, false},         {"@ASIN", 1, 0, 0, false},
    {"@ACOS", 1, 0, 0, false},         {"@EXP", 1, 0, 0, false},
    {"@MOD", 2, 0, 0, false},          {"@CHOOSE", kAny, 0, 0, false},
    {"@ISNA", 1, 0, 0, false},         {"@ISERR", 1, 0, 0, false},
    {"@FALSE", 0, 0, 0, false},        {"@TRUE", 0, 0, 0, false},
    {"@RAND", 0, 0, 0, true},          {"@DATE", 3, 0, 0, false},
    {"@NOW", 0, 0, 0, true},           {"@PMT", 3, 0, 0, false},
    {"@PV", 3, 0, 0, false},           {"@FV", 3, 0, 0, false},
    {"@IF", 3, 0, 0, false},           {"@DAY", 1, 0, 0, false},
    {"@MONTH", 1, 0, 0, false},        {"@YEAR", 1, 0, 0, false},
    {"@ROUND", 2, 0, 0, false},        {"@TIME", 3, 0, 0, false},
    {"@HOUR", 1, 0, 0, false},         {"@MINUTE", 1, 0, 0, false},
    {"@SECOND", 1, 0, 0, false},       {"@ISNUMBER", 1, 0, 0, false},
    {"@ISSTRING", 1, 0, 0, false},     {"@LENGTH", 1, A1, 0, false},
    {"@VALUE", 1, 0, 0, true},         {"@STRING", 2, 0, 0, true},
    {"@MID", 3, A1, 0, false},         {"@CHAR", 1, 0, 0, false},
    {"@CODE", 1, A1, 0, false},        {"@FIND", 3, A1 | A2, 0, false},
    {"@DATEVALUE", 1, A1, 0, true},    {"@TIMEVALUE", 1, A1, 0, true},
    {"@CELLPOINTER", 1, A1, 0, true},  {"@SUM", kAny, 0, 0xFF, false},
    {"@AVG", kAny, 0, 0xFF, false},    {"@COUNT", kAny, 0, 0xFF, false},
    {"@MIN", kAny, 0, 0xFF, false},    {"@MAX", kAny, 0, 0xFF, false},
    {"@VLOOKUP", 3, 0, A2, false},     {"@NPV", 2, 0, A2, false},
    {"@VAR", kAny, 0, 0xFF, false},    {"@STD", kAny, 0, 0xFF, false},
    {"@IRR", 2, 0, A2, false},         {"@HLOOKUP", 3, 0, A2, false},
    {"@DSUM", 3, 0, A1 | A3, false},   {"@DAVG", 3, 0, A1 | A3, false},
    {"@DCOUNT", 3, 0, A1 | A3, false}, {"@DMIN", 3, 0, A1 | A3, false},
    {"@DMAX", 3, 0, A1 | A3, false},   {"@DVAR", 3, 0, A1 | A3, false},
    {"@DSTD", 3, 0, A1 | A3, false},   {"@INDEX", 3, 0, A1, false},
    {"@COLS", 1, 0, A1, false},        {"@ROWS", 1, 0, A1, false},
    {"@REPEAT", 2, A1, 0, false},      {"@UPPER", 1, A1, 0, false},
    {"@LOWER", 1, A1, 0, false},       {"@LEFT", 2, A1, 0, false},
    {"@RIGHT", 2, A1, 0, false},       {"@REPLACE", 4, A1 | A4, 0, false},
    {"@PROPER", 1, A1, 0, false},      {"@CELL", 2, A1, A2, true},
    {"@TRIM", 1, A1, 0, false},        {"@CLEAN", 1, A1, 0, false},
    {"@S", 1, 0, A1, false},           {"@N", 1, 0, A1, false},
    {"@EXACT", 2, A1 | A2, 0, false},  {"@APP", kAny, 0, 0, true},
    {"@@", 1, A1, 0, false},           {"@RATE", 3, 0, 0, false},
    {"@TERM", 3, 0, 0, false},         {"@CTERM", 3, 0, 0, false},
    {"@SLN", 3, 0, 0, false},          {"@SYD", 4, 0, 0, false},
    {"@DDB", 4, 0, 0, false},
};
// Catches a missing or surplus entry, which would shift the opcodes of those after it. Two swapped
// entries keep the count and still compile, so the order needs care when editing.
static_assert(std::size(kFunctions) == fn::DDB - fn::NA + 1);

// Folds ASCII letters only and ignores the locale; table names are already in capitals, so only
// the caller's side needs it.
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace

// The index is not checked: 33 gives entry 2, @ABS, but an opcode outside the table reads past the
// array.
const FunctionInfo& FunctionInfoOf(uint16_t opcode) {
  return kFunctions[opcode - op::FirstFunction];
}

// A linear scan. 0 can mean "none" because opcodes start at 31.
uint16_t FindFunction(std::string_view name) {
  for (size_t i = 0; i < std::size(kFunctions); ++i) {
    std::string_view n = kFunctions[i].name;
    // Equal lengths are required before the character loop, which indexes both strings with j.
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t j = 0; j < n.size() && same; ++j) same = Upper(name[j]) == n[j];
    if (same) return static_cast<uint16_t>(op::FirstFunction + i);
  }
  return 0;
}

// @VLOOKUP and @NPV sit between @MAX and @VAR, so one range test would wrongly include them.
bool IsAggregate(uint16_t o) {
  return (o >= fn::SUM && o <= fn::MAX) || o == fn::VAR || o == fn::STD;
}

bool IsDatabase(uint16_t o) {
  return o >= fn::DSUM && o <= fn::DSTD;
}

}  // namespace sheetrun::formula
