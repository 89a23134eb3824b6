#pragma once
// The opcode numbers of compiled formula code, the kind of operand each one carries, the
// bound/unbound pairs, and a decomposition of every fused opcode into the base step it stands
// for. These tables are data shared by the evaluator, the compiler and the lister.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sheetrun::formula {

namespace op {
inline constexpr uint16_t Real = 0, Cell = 1, Range = 2, Eof = 3, Close = 4, Int = 5, Str = 6,
                          Long = 7, Neg = 8, Add = 9, Sub = 10, Mul = 11, Div = 12, Pow = 13,
                          Eq = 14, Ne = 15, Le = 16, Ge = 17, Lt = 18, Gt = 19, And = 20, Or = 21,
                          Not = 22, Plus = 23, Concat = 24;
inline constexpr uint16_t FirstFunction = 31, LastFunction = 121;
inline constexpr uint16_t LogicalCell = 256, Prologue = 257, IntPrologue = 258, End = 259,
                          RelativeCell = 260, BoundPrologue = 261, BoundIntPrologue = 262,
                          BoundCell = 263, BoundNumericCell = 264, NumericCell = 265, SwapSub = 266,
                          BoundLogicalCell = 267, SwapDiv = 268, SwapPow = 269;
inline constexpr uint16_t ConcatText = 279, AndInt = 281, OrInt = 282;
inline constexpr uint16_t CellErr = 302;
inline constexpr uint16_t TextToRange = 304, TextToInputRange = 305, TextToCriteriaRange = 306;
inline constexpr uint16_t PushRange = 448, InputRange = 450, CriteriaRange = 451, Jump = 452,
                          JumpBack = 453, AccStart = 454, AccStartMin = 455, AccStartMax = 456,
                          CellSum = 457, CellCount = 458, CellMax = 459, CellMin = 460,
                          CellVar = 461, RangeSum = 462, RangeCount = 463, RangeMax = 464,
                          RangeMin = 465, RangeVar = 466, ValueSum = 467, ValueCount = 468,
                          ValueMax = 469, ValueMin = 470, ValueVar = 471, BranchIf = 472,
                          NextTest = 473, NextRow = 474, Truth475 = 475, PatternTest = 476,
                          BoundRange = 477, BoundInputRange = 478, BoundCriteriaRange = 479;
inline constexpr uint16_t StoreTarget = 504, StoreAt = 505, SpillReals = 506, ToTruth = 507,
                          Leave = 508, ToLong = 509, ToReal = 510, ToInteger = 511;
inline constexpr uint16_t Count = 512;
}  // namespace op

// The function opcodes, by name (31 = @NA ... 121 = @DDB).
namespace fn {
inline constexpr uint16_t NA = 31, ERR = 32, ABS = 33, INT = 34, SQRT = 35, LOG = 36, LN = 37,
                          PI = 38, SIN = 39, COS = 40, TAN = 41, ATAN2 = 42, ATAN = 43, ASIN = 44,
                          ACOS = 45, EXP = 46, MOD = 47, CHOOSE = 48, ISNA = 49, ISERR = 50,
                          FALSE_ = 51, TRUE_ = 52, RAND = 53, DATE = 54, NOW = 55, PMT = 56,
                          PV = 57, FV = 58, IF = 59, DAY = 60, MONTH = 61, YEAR = 62, ROUND = 63,
                          TIME = 64, HOUR = 65, MINUTE = 66, SECOND = 67, ISNUMBER = 68,
                          ISSTRING = 69, LENGTH = 70, VALUE = 71, STRING = 72, MID = 73, CHAR = 74,
                          CODE = 75, FIND = 76, DATEVALUE = 77, TIMEVALUE = 78, CELLPOINTER = 79,
                          SUM = 80, AVG = 81, COUNT = 82, MIN = 83, MAX = 84, VLOOKUP = 85,
                          NPV = 86, VAR = 87, STD = 88, IRR = 89, HLOOKUP = 90, DSUM = 91,
                          DAVG = 92, DCOUNT = 93, DMIN = 94, DMAX = 95, DVAR = 96, DSTD = 97,
                          INDEX = 98, COLS = 99, ROWS = 100, REPEAT = 101, UPPER = 102, LOWER = 103,
                          LEFT = 104, RIGHT = 105, REPLACE = 106, PROPER = 107, CELL = 108,
                          TRIM = 109, CLEAN = 110, S = 111, N = 112, EXACT = 113, APP = 114,
                          AT = 115, RATE = 116, TERM = 117, CTERM = 118, SLN = 119, SYD = 120,
                          DDB = 121;
}  // namespace fn

enum class OperandKind : uint8_t {
  None,
  Real,          // 8-byte double
  Long,          // 4 bytes
  Integer,       // 2 bytes
  Text,          // length word and the bytes
  CellAddress,   // column byte, row word
  CellPosition,  // packed store position, 3 bytes
  RelativeRow,   // like an address, row relative to the row offset
  Range,         // first column, last column bytes, first row, last row words
  PageWord,      // opcode 3: the next code page
  Distance,      // a jump distance word
  Prologue,      // own cell (3 bytes) and the skip word
  Choose,        // a count word n and n + 1 distance words
  AppCount,      // one count byte
};

OperandKind KindOf(uint16_t opcode);

// The operand bytes of each opcode whose operand has a fixed size; kVariableOperand for texts,
// @CHOOSE tables and prologues (whose size depends on their bytes).
inline constexpr uint8_t kVariableOperand = 0xFF;
extern const std::array<uint8_t, op::Count> kOperandBytes;
size_t VariableOperandSize(uint16_t opcode, const uint8_t* p, size_t available);

// Bytes taken by the operand at p of an instruction with this opcode; `available` bytes may be
// read. Returns SIZE_MAX when the operand would run past them.
inline size_t OperandSize(uint16_t opcode, const uint8_t* p, size_t available) {
  if (opcode >= op::Count) return 0;
  size_t n = kOperandBytes[opcode];
  if (n == kVariableOperand) return VariableOperandSize(opcode, p, available);
  return n <= available ? n : SIZE_MAX;
}

// The bound form of an address-operand opcode (0 when it has none), and the reverse.
uint16_t BoundForm(uint16_t opcode);
uint16_t UnboundForm(uint16_t opcode);

// What a fused opcode stands for.
enum class Source : uint8_t { None, Constant, Cell };
enum class Fetch : uint8_t { General, Numeric, Logical };
struct Decomposed {
  uint16_t base = 0;  // the base operator or function applied
  Source source = Source::None;
  OperandKind operand = OperandKind::None;  // the pushed operand's kind
  Fetch fetch = Fetch::General;
  bool reversed = false;  // the pushed operand (or, without one, the top) becomes the left one
};
// Decomposes opcodes 256..511 that are "push an operand, then apply a base step" or "swap, then
// apply"; returns false for every other opcode.
bool Decompose(uint16_t opcode, Decomposed& out);

// The fused opcode for (base, constant kind or cell form, reversed), or 0 when none exists.
uint16_t FuseConstant(uint16_t base, OperandKind kind, bool reversed);
uint16_t FuseCell(uint16_t base, bool reversed);

// Token names of the base table: "REAL#", "CELL", ..., "@DDB"; empty for unnamed numbers.
std::string_view TokenName(uint16_t opcode);

// The operations that note their own position as the resume point before they compute.
bool SavesResumePosition(uint16_t opcode);

}  // namespace sheetrun::formula
