/*
 * Keeps what is known about the opcodes of compiled formulas in compile-time tables of 512 entries
 * indexed by opcode, with functions that translate between fused and plain steps. The kind table
 * comes first; operand sizes are derived from it, and the unbound table is the inverse of the
 * bound one, so a changed kind or pair carries over. Decompose and the two Fuse functions work by
 * arithmetic on opcode numbers and have to agree with the kind table and with one another. Zero
 * means that no such opcode exists in the bound, unbound and fuse results.
 */
#include "formula/Opcodes.h"

#include <array>

#include "formula/FunctionTable.h"

namespace sheetrun::formula {
namespace {

using K = OperandKind;

// Entries not assigned here keep the zero value, OperandKind::None. An opcode missing from the
// list is therefore sized as having no operand, and a walker would take its operand bytes for the
// next instruction.
constexpr std::array<K, op::Count> MakeKinds() {
  std::array<K, op::Count> k{};
  k[op::Real] = K::Real;
  k[op::Cell] = K::CellAddress;
  k[op::Range] = K::Range;
  k[op::Eof] = K::PageWord;
  k[op::Int] = K::Integer;
  k[op::Str] = K::Text;
  k[op::Long] = K::Long;
  k[fn::CHOOSE] = K::Choose;
  k[fn::APP] = K::AppCount;
  k[op::LogicalCell] = K::CellAddress;
  k[op::BoundLogicalCell] = K::CellPosition;
  k[op::Prologue] = K::Prologue;
  k[op::IntPrologue] = K::Prologue;
  k[op::BoundPrologue] = K::Prologue;
  k[op::BoundIntPrologue] = K::Prologue;
  k[op::RelativeCell] = K::RelativeRow;
  k[op::BoundCell] = K::CellPosition;
  k[op::NumericCell] = K::CellAddress;
  k[op::BoundNumericCell] = K::CellPosition;
  const K rli[3] = {K::Real, K::Long, K::Integer};
  // Constant forms come in threes: Real, Long, Integer. Opcode 274 is i = 4, and 4 % 3 = 1 makes
  // it Long, the second form of the Sub group that starts at 273.
  for (int i = 0; i < 9; ++i) k[270 + i] = rli[i % 3];
  for (int i = 0; i < 6; ++i) k[329 + i] = rli[i % 3];
  for (int i = 0; i < 6; ++i) k[335 + i] = rli[i % 3];
  for (int i = 0; i < 9; ++i) k[346 + i] = rli[i % 3];
  for (int i = 0; i < 3; ++i) k[365 + i] = rli[i % 3];
  // Reversed constants exist for Sub, Div and Pow, bases 10, 12 and 13. The numbers skipped here
  // and below (325, 321, 316) are where base 11, Mul, would fall.
  for (uint16_t o : {324, 326, 327}) k[o] = K::Real;
  for (uint16_t o : {320, 322, 323}) k[o] = K::Long;
  for (uint16_t o : {315, 317, 318}) k[o] = K::Integer;
  k[op::ConcatText] = K::Text;
  k[op::AndInt] = K::Integer;
  k[op::OrInt] = K::Integer;
  // Cell forms are the base operator plus 275, from Neg (8 + 275 = 283) to Concat (24 + 275 =
  // 299). The place of Plus, 298, is left out because Decompose reads that number as a swapped
  // step without an operand.
  for (int o = 283; o <= 299; ++o)
    if (o != 298) k[o] = K::CellAddress;
  for (int o = 487; o <= 503; ++o)
    if (o != 502) k[o] = K::CellPosition;
  // The number skipped here, 448, is PushRange, whose Range kind is set further down.
  for (int o = 433; o <= 449; ++o)
    if (o != 448) k[o] = K::RelativeRow;
  for (uint16_t o : {307, 309, 310}) k[o] = K::CellAddress;
  for (uint16_t o : {311, 313, 314}) k[o] = K::CellPosition;
  for (uint16_t o : {429, 431, 432}) k[o] = K::RelativeRow;
  k[op::CellErr] = K::CellAddress;
  k[op::PushRange] = K::Range;
  k[op::InputRange] = K::Range;
  k[op::CriteriaRange] = K::Range;
  k[op::BoundRange] = K::Range;
  k[op::BoundInputRange] = K::Range;
  k[op::BoundCriteriaRange] = K::Range;
  k[op::Jump] = K::Distance;
  k[op::JumpBack] = K::Distance;
  for (int o = op::CellSum; o <= op::CellVar; ++o) k[o] = K::CellAddress;
  k[op::BranchIf] = K::Distance;
  k[op::NextTest] = K::Distance;
  k[op::NextRow] = K::Distance;
  k[op::StoreAt] = K::CellAddress;
  return k;
}

constexpr std::array<K, op::Count> kKinds = MakeKinds();

// Pairs an opcode that holds a cell address with its twin that holds a store position; range
// opcodes are paired too, though both of their forms keep the Range kind. Zero can mean "no twin"
// because opcode 0, Real, is not a bound form.
constexpr std::array<uint16_t, op::Count> MakeBound() {
  std::array<uint16_t, op::Count> b{};
  b[op::Cell] = op::BoundCell;
  b[op::LogicalCell] = op::BoundLogicalCell;
  b[op::Prologue] = op::BoundPrologue;
  b[op::IntPrologue] = op::BoundIntPrologue;
  b[op::NumericCell] = op::BoundNumericCell;
  for (int o = 283; o <= 299; ++o)
    if (o != 298) b[o] = static_cast<uint16_t>(o + 204);
  b[307] = 311;
  b[309] = 313;
  b[310] = 314;
  b[op::Range] = op::BoundRange;
  b[op::InputRange] = op::BoundInputRange;
  b[op::CriteriaRange] = op::BoundCriteriaRange;
  return b;
}

constexpr std::array<uint16_t, op::Count> kBound = MakeBound();

// Inverts kBound, which works as long as no two opcodes share a bound form. With a duplicate, the
// higher opcode would overwrite the lower one.
constexpr std::array<uint16_t, op::Count> MakeUnbound() {
  std::array<uint16_t, op::Count> u{};
  for (size_t o = 0; o < op::Count; ++o)
    if (kBound[o] != 0) u[kBound[o]] = static_cast<uint16_t>(o);
  return u;
}

constexpr std::array<uint16_t, op::Count> kUnbound = MakeUnbound();

// Indexed directly by opcode, so the empty strings hold the places of 25 to 30. Neg and Sub share
// a name, as do Add and Plus, so a name does not identify an opcode.
constexpr std::string_view kOperatorNames[31] = {
    "REAL#", "CELL", "RANGE", "EOF", ")",  "INT", "STR", "LONG", "-", "+",     "-",
    "*",     "/",    "^",     "=",   "<>", "<=",  ">=",  "<",    ">", "#AND#", "#OR#",
    "#NOT#", "+",    "&",     "",    "",   "",    "",    "",     ""};

// Words in the code are stored low byte first: 0x34, 0x12 reads as 0x1234.
uint16_t ReadWord(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Constant-operand fused opcodes by base operator: Real, Long, Integer forms.
struct ConstForms {
  uint16_t base;
  uint16_t first;  // Real form; Long and Integer follow
};
// The groups are not evenly spaced (the Ne group ends at 340, Le starts at 346), so they are
// listed instead of computed from the base.
constexpr ConstForms kConstForms[] = {
    {op::Add, 270}, {op::Sub, 273}, {op::Mul, 276}, {op::Div, 329}, {op::Pow, 332}, {op::Eq, 335},
    {op::Ne, 338},  {op::Le, 346},  {op::Ge, 349},  {op::Lt, 352},  {op::Gt, 365}};

// A kind without a case here becomes kVariableOperand. Unless VariableOperandSize handles it as
// well, that function and OperandSize would call each other without end.
constexpr std::array<uint8_t, op::Count> MakeOperandBytes() {
  std::array<uint8_t, op::Count> b{};
  for (size_t o = 0; o < op::Count; ++o) {
    switch (kKinds[o]) {
      case K::None:
        b[o] = 0;
        break;
      case K::Real:
        b[o] = 8;
        break;
      case K::Long:
        b[o] = 4;
        break;
      case K::Integer:
      case K::PageWord:
      case K::Distance:
        b[o] = 2;
        break;
      case K::CellAddress:
      case K::CellPosition:
      case K::RelativeRow:
        b[o] = 3;
        break;
      case K::Range:
        b[o] = 6;
        break;
      case K::AppCount:
        b[o] = 1;
        break;
      default:
        b[o] = kVariableOperand;
        break;
    }
  }
  return b;
}

}  // namespace

const std::array<uint8_t, op::Count> kOperandBytes = MakeOperandBytes();

OperandKind KindOf(uint16_t opcode) {
  return opcode < op::Count ? kKinds[opcode] : K::None;
}

// The bytes that hold the length are checked against available before they are read, and the full
// size is checked once more at the end.
size_t VariableOperandSize(uint16_t opcode, const uint8_t* p, size_t available) {
  size_t n = 0;
  switch (KindOf(opcode)) {
    case K::Text:
      if (available < 2) return SIZE_MAX;
      n = 2 + size_t{ReadWord(p)};
      break;
    case K::Choose:
      if (available < 2) return SIZE_MAX;
      // The count word n is followed by n + 1 distances: n = 3 gives 2 + 2 * 4 = 10 bytes.
      n = 2 + 2 * (size_t{ReadWord(p)} + 1);
      break;
    case K::Prologue:
      if (available < 5) return SIZE_MAX;
      // The skip word follows the three bytes of the own cell. Either of its top two bits
      // announces three more operand bytes, 8 instead of 5.
      n = 5 + ((ReadWord(p + 3) & 0xC000) ? 3 : 0);
      break;
    default:
      return OperandSize(opcode, p, available);
  }
  return n <= available ? n : SIZE_MAX;
}

uint16_t BoundForm(uint16_t opcode) {
  return opcode < op::Count ? kBound[opcode] : 0;
}
uint16_t UnboundForm(uint16_t opcode) {
  return opcode < op::Count ? kUnbound[opcode] : 0;
}

// Resets d first, so a false return leaves default values and not those of an earlier call. Beyond
// the constant table, the base comes from a fixed offset: 285 - 275 = 10 is Sub with a cell
// address, 489 - 479 = 10 is Sub with a store position.
bool Decompose(uint16_t o, Decomposed& d) {
  d = Decomposed{};
  auto constant = [&](uint16_t base, K kind, bool rev) {
    d.base = base;
    d.source = Source::Constant;
    d.operand = kind;
    d.reversed = rev;
    return true;
  };
  auto cell = [&](uint16_t base, K kind, bool rev) {
    d.base = base;
    d.source = Source::Cell;
    d.operand = kind;
    d.reversed = rev;
    // The base step decides how the cell is read. Neg, the comparisons and Concat fall through to
    // General.
    if (base == op::Not || base == op::And || base == op::Or)
      d.fetch = Fetch::Logical;
    else if (base >= op::Add && base <= op::Pow)
      d.fetch = Fetch::Numeric;
    else
      d.fetch = Fetch::General;
    return true;
  };
  const K rli[3] = {K::Real, K::Long, K::Integer};
  for (const auto& f : kConstForms)
    if (o >= f.first && o < f.first + 3) return constant(f.base, rli[o - f.first], false);
  switch (o) {
    case 266:
    case 268:
    case 269:
    case 298:
    case 303:
    case 319:
      // A swapped step pushes nothing, so source stays None: 266 gives Sub, 298 gives @ATAN2, 303
      // gives @MOD and 319 gives @ROUND.
      d.base = static_cast<uint16_t>(o - 256);
      d.reversed = true;
      return true;
    case 315:
    case 317:
    case 318:
      return constant(static_cast<uint16_t>(o - 305), K::Integer, true);
    case 320:
    case 322:
    case 323:
      return constant(static_cast<uint16_t>(o - 310), K::Long, true);
    case 324:
    case 326:
    case 327:
      return constant(static_cast<uint16_t>(o - 314), K::Real, true);
    case op::ConcatText:
      return constant(op::Concat, K::Text, false);
    case op::AndInt:
      return constant(op::And, K::Integer, false);
    case op::OrInt:
      return constant(op::Or, K::Integer, false);
    case 307:
    case 309:
    case 310:
      return cell(static_cast<uint16_t>(o - 297), K::CellAddress, true);
    case 311:
    case 313:
    case 314:
      return cell(static_cast<uint16_t>(o - 301), K::CellPosition, true);
    case 429:
    case 431:
    case 432:
      return cell(static_cast<uint16_t>(o - 419), K::RelativeRow, true);
    default:
      break;
  }
  if (o >= 283 && o <= 299 && o != 298)
    return cell(static_cast<uint16_t>(o - 275), K::CellAddress, false);
  if (o >= 487 && o <= 503 && o != 502)
    return cell(static_cast<uint16_t>(o - 479), K::CellPosition, false);
  if (o >= 433 && o <= 449 && o != 448)
    return cell(static_cast<uint16_t>(o - 425), K::RelativeRow, false);
  return false;
}

uint16_t FuseConstant(uint16_t base, OperandKind kind, bool reversed) {
  int idx = kind == K::Real ? 0 : kind == K::Long ? 1 : kind == K::Integer ? 2 : -1;
  if (idx < 0) {
    if (kind == K::Text && base == op::Concat && !reversed) return op::ConcatText;
    return 0;
  }
  if (reversed) {
    if (base != op::Sub && base != op::Div && base != op::Pow) return 0;
    // Adding base - Sub keeps the gap left for Mul: a reversed Pow with an Integer is 315 + 3 =
    // 318.
    static constexpr uint16_t first[3] = {324, 320, 315};
    return static_cast<uint16_t>(first[idx] + (base - op::Sub));
  }
  if (kind == K::Integer && base == op::And) return op::AndInt;
  if (kind == K::Integer && base == op::Or) return op::OrInt;
  for (const auto& f : kConstForms)
    if (f.base == base) return static_cast<uint16_t>(f.first + idx);
  return 0;
}

// Gives the address form; its store-position twin comes from BoundForm. A reversed Sub is 10 + 297
// = 307.
uint16_t FuseCell(uint16_t base, bool reversed) {
  if (reversed) {
    if (base != op::Sub && base != op::Div && base != op::Pow) return 0;
    return static_cast<uint16_t>(base + 297);
  }
  if (base < op::Neg || base > op::Concat || base == op::Plus) return 0;
  return static_cast<uint16_t>(base + 275);
}

std::string_view TokenName(uint16_t opcode) {
  if (opcode < 31) return kOperatorNames[opcode];
  if (opcode <= op::LastFunction) return FunctionInfoOf(opcode).name;
  return {};
}

// Looks at the plain opcode number: a fused division such as 329 answers false, although its base,
// 12, answers true.
bool SavesResumePosition(uint16_t o) {
  switch (o) {
    case op::Div:
    case op::Pow:
    case fn::SQRT:
    case fn::LOG:
    case fn::LN:
    case fn::SIN:
    case fn::COS:
    case fn::TAN:
    case fn::EXP:
    case fn::DDB:
      return true;
    default:
      return false;
  }
}

}  // namespace sheetrun::formula
