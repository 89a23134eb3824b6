/*
 * Turns formula text into stack code in one left-to-right pass over two stacks: operands_ holds
 * finished pieces of code, operators_ the operators, open parentheses and function calls still
 * waiting for operands. Compile reads the tokens; once precedence, a separator or a closing
 * parenthesis settles an operator, Reduce takes its operands off, joins their code and pushes the
 * result. A reference stays undecided between range and cell until the code that uses it settles
 * which. CompileText and CompileFormula are the two ways in, and each wraps the single operand
 * Compile leaves.
 */
#include "formula/Compiler.h"

#include <algorithm>
#include <bit>

#include "formula/CodeBytes.h"
#include "formula/FunctionTable.h"
#include "formula/Opcodes.h"
#include "formula/TextFunctions.h"

namespace sheetrun::formula {
namespace {

using code_bytes::PutWord;
void PutLong(std::vector<uint8_t>& c, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
void PutReal(std::vector<uint8_t>& c, double v) {
  uint64_t u = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) c.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
// r holds column, row, column, row, but the code stores both columns first, each less one, then
// both rows: {2, 3, 4, 9} becomes the bytes 1 and 3 and the words 3 and 9.
void PutRange(std::vector<uint8_t>& c, const int16_t r[4]) {
  c.push_back(static_cast<uint8_t>(r[0] - 1));
  c.push_back(static_cast<uint8_t>(r[2] - 1));
  PutWord(c, static_cast<uint16_t>(r[1]));
  PutWord(c, static_cast<uint16_t>(r[3]));
}
void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// A higher number binds tighter. Negation (7) stands above ^ (6), so -A1^2 squares the negated
// cell; #NOT# (2) stands below the comparisons (3), so #NOT#A1=B1 negates the comparison.
int Level(uint16_t token, bool unary) {
  if (unary) return token == op::Not ? 2 : 7;
  switch (token) {
    case op::Concat:
      return 8;
    case op::Pow:
      return 6;
    case op::Mul:
    case op::Div:
      return 5;
    case op::Add:
    case op::Sub:
      return 4;
    case op::Eq:
    case op::Ne:
    case op::Le:
    case op::Ge:
    case op::Lt:
    case op::Gt:
      return 3;
    case op::Not:
      return 2;
    case op::And:
    case op::Or:
      return 1;
    default:
      return 7;
  }
}

// '#' is left out because it delimits only as the start of a whole #AND#, #OR# or #NOT#, which
// IsDelimiterAt tests.
bool IsDelimiterChar(char c) {
  switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '^':
    case '(':
    case ')':
    case '<':
    case '=':
    case '>':
    case '&':
      return true;
    default:
      return false;
  }
}

// "#AND#", "#OR#" or "#NOT#" at t[i] (letters in either case): its token and length.
int HashWord(std::string_view t, size_t i, uint16_t& token) {
  static constexpr struct {
    std::string_view word;
    uint16_t token;
  } kWords[] = {{"#AND#", op::And}, {"#OR#", op::Or}, {"#NOT#", op::Not}};
  for (const auto& w : kWords) {
    // This length test keeps t[i + k] below inside the text.
    if (t.size() - i < w.word.size()) continue;
    bool same = true;
    for (size_t k = 0; k < w.word.size() && same; ++k) same = UpperChar(t[i + k]) == w.word[k];
    if (same) {
      token = w.token;
      return static_cast<int>(w.word.size());
    }
  }
  return 0;
}

bool IsDelimiterAt(std::string_view t, size_t i) {
  uint16_t tok;
  return IsDelimiterChar(t[i]) || (t[i] == '#' && HashWord(t, i, tok));
}

// The comparison that gives the same answer with its operands exchanged: A1<B1 is B1>A1. Operators
// whose operands may trade places, such as = or +, come back unchanged.
uint16_t MirrorComparison(uint16_t o) {
  switch (o) {
    case op::Le:
      return op::Ge;
    case op::Ge:
      return op::Le;
    case op::Lt:
      return op::Gt;
    case op::Gt:
      return op::Lt;
    default:
      return o;
  }
}

// Operators whose result changes when the operands trade places; their exchanged form is a
// separate opcode, 256 higher.
bool NeedsSwap(uint16_t o) {
  return o == op::Sub || o == op::Div || o == op::Pow;
}

}  // namespace

// Settles a reference as a value: its range load is replaced by a fetch of the first corner, and
// the operand becomes one that a fused opcode can absorb. Anything else is left alone, so a second
// call does no harm.
void Compiler::ValueCode(Operand& o) const {
  if (!o.reference) return;
  o.code.clear();
  PutWord(o.code, op::Cell);
  o.code.push_back(static_cast<uint8_t>(o.range[0] - 1));
  PutWord(o.code, static_cast<uint16_t>(o.range[1]));
  o.reference = false;
  o.simple = Operand::Cell;
  o.depth = 1;
}

// The operand that needs more stack runs first, because the other then runs with one value already
// below it. In 10-A1*B1 the product needs 2 and the constant 1: product first takes max(2, 1+1) =
// 2, the written order max(1, 1+2) = 3. The depth counts the second operand as pushed even when it
// is fused.
Compiler::Operand Compiler::Binary(uint16_t o, Operand left, Operand right) const {
  ValueCode(left);
  ValueCode(right);
  // @-free joining with & must keep the written order: it has no exchanged form here, so running
  // the right side first would join the texts the wrong way round.
  bool rev = o != op::Concat && right.depth > left.depth;
  Operand& first_op = rev ? right : left;
  Operand& second = rev ? left : right;
  Operand out;
  out.code = std::move(first_op.code);
  out.depth = std::max(first_op.depth, 1 + second.depth);
  uint16_t plain = rev ? (NeedsSwap(o) ? static_cast<uint16_t>(o + 256) : MirrorComparison(o)) : o;
  // Zero means that no fused form exists; the second operand is then pushed by its own code and a
  // plain opcode follows.
  uint16_t fused = 0;
  if (second.simple == Operand::Cell) {
    fused = !rev           ? FuseCell(o, false)
            : NeedsSwap(o) ? FuseCell(o, true)
                           : FuseCell(MirrorComparison(o), false);
  } else if (second.simple != Operand::None) {
    OperandKind k = second.simple == Operand::Real      ? OperandKind::Real
                    : second.simple == Operand::Long    ? OperandKind::Long
                    : second.simple == Operand::Integer ? OperandKind::Integer
                                                        : OperandKind::Text;
    fused = !rev           ? FuseConstant(o, k, false)
            : NeedsSwap(o) ? FuseConstant(o, k, true)
                           : FuseConstant(MirrorComparison(o), k, false);
  }
  if (fused) {
    PutWord(out.code, fused);
    // The first two bytes are the operand's own load opcode, which the fused opcode replaces; only
    // the address or constant after it is kept.
    out.code.insert(out.code.end(), second.code.begin() + 2, second.code.end());
  } else {
    Append(out.code, second.code);
    PutWord(out.code, plain);
  }
  return out;
}

// Takes the operands of one settled operator off operands_ and pushes the result. False means
// operands are missing or do not suit it, and Compile then gives up.
bool Compiler::Reduce(const Pending& p) {
  if (p.token >= op::FirstFunction && p.token <= op::LastFunction) return ReduceFunction(p);
  if (p.unary) {
    if (operands_.empty()) return false;
    Operand& a = operands_.back();
    ValueCode(a);
    if (p.token == op::Neg && a.simple == Operand::Cell) {
      uint16_t f = FuseCell(op::Neg, false);
      std::vector<uint8_t> c;
      PutWord(c, f);
      c.insert(c.end(), a.code.begin() + 2, a.code.end());
      a.code = std::move(c);
    } else {
      PutWord(a.code, p.token);
    }
    // The code is no longer a lone load, so a later Binary must not cut off its first two bytes
    // and fuse the rest.
    a.simple = Operand::None;
    return true;
  }
  if (operands_.size() < 2) return false;
  Operand right = std::move(operands_.back());
  operands_.pop_back();
  Operand left = std::move(operands_.back());
  operands_.pop_back();
  operands_.push_back(Binary(p.token, std::move(left), std::move(right)));
  return true;
}

// The arguments are the operands above operand_base, the stack height noted when the call was
// opened. A negative arg_count stands for any number from one up.
bool Compiler::ReduceFunction(const Pending& p) {
  const FunctionInfo& info = FunctionInfoOf(p.token);
  size_t count = operands_.size() - p.operand_base;
  if (info.arg_count >= 0 && static_cast<int>(count) != info.arg_count) return false;
  if (info.arg_count < 0 && count < 1) return false;
  std::vector<Operand> args(
      std::make_move_iterator(operands_.begin() + static_cast<long>(p.operand_base)),
      std::make_move_iterator(operands_.end()));
  operands_.resize(p.operand_base);
  Operand out;
  uint16_t f = p.token;
  auto is_range = [&](size_t i) {
    return info.arg_count >= 0 && i < 8 && (info.range_mask & (1u << i));
  };
  // An argument the function reads as a range must have been written as a reference; one cell will
  // do, since it has two equal corners.
  for (size_t i = 0; i < args.size(); ++i)
    if (is_range(i) && !args[i].reference) return false;

  if (IsAggregate(f)) {
    // The role is the distance from RangeSum or ValueSum to the accumulate opcode for this
    // function, so both opcode groups must keep this order.
    uint16_t role = (f == fn::SUM || f == fn::AVG) ? 0
                    : f == fn::COUNT               ? 1
                    : f == fn::MAX                 ? 2
                    : f == fn::MIN                 ? 3
                                                   : 4;
    PutWord(out.code, f == fn::MIN   ? op::AccStartMin
                      : f == fn::MAX ? op::AccStartMax
                                     : op::AccStart);
    // The accumulator stays on the stack under each value argument: with B1*C1 needing 2,
    // @SUM(A1..A9,B1*C1) needs 3.
    int depth = 1;
    for (Operand& a : args) {
      if (a.reference) {
        PutWord(out.code, op::Range);
        PutRange(out.code, a.range);
        PutWord(out.code, static_cast<uint16_t>(op::RangeSum + role));
      } else {
        Append(out.code, a.code);
        PutWord(out.code, static_cast<uint16_t>(op::ValueSum + role));
        depth = std::max(depth, 1 + a.depth);
      }
    }
    PutWord(out.code, f);
    out.depth = depth;
  } else if (f == fn::CHOOSE) {
    if (args.size() < 2) return false;
    ValueCode(args[0]);
    Append(out.code, args[0].code);
    size_t n = args.size() - 1;
    PutWord(out.code, f);
    PutWord(out.code, static_cast<uint16_t>(n));
    // Distances are counted from the end of the table: one per choice, then one for the end of the
    // last. Each choice but the last is followed by a 4-byte jump. In @CHOOSE(A1,5,7) both
    // constants take 4 bytes, so the table holds 0, 8 and 12.
    std::vector<uint16_t> distances;
    size_t offset = 0;
    int depth = args[0].depth;
    for (size_t i = 1; i < args.size(); ++i) {
      ValueCode(args[i]);
      distances.push_back(static_cast<uint16_t>(offset));
      offset += args[i].code.size() + (i + 1 < args.size() ? 4 : 0);
      // The choices are alternatives that take the index's place, so their depths are not added
      // up.
      depth = std::max(depth, args[i].depth);
    }
    distances.push_back(static_cast<uint16_t>(offset));
    for (uint16_t d : distances) PutWord(out.code, d);
    size_t table_end = out.code.size();
    for (size_t i = 1; i < args.size(); ++i) {
      Append(out.code, args[i].code);
      if (i + 1 < args.size()) {
        PutWord(out.code, op::Jump);
        // A jump counts from just past its own distance word. In the example above the first one
        // ends at 8 and the choices at 12, so it stores 4.
        size_t after = out.code.size() + 2;
        PutWord(out.code, static_cast<uint16_t>(table_end + offset - after));
      }
    }
    out.depth = depth;
  } else if (IsDatabase(f)) {
    // Only the middle argument goes on the stack; the first and third are loaded by opcodes of
    // their own, which keeps the two ranges apart.
    ValueCode(args[1]);
    Append(out.code, args[1].code);
    PutWord(out.code, op::InputRange);
    PutRange(out.code, args[0].range);
    PutWord(out.code, op::CriteriaRange);
    PutRange(out.code, args[2].range);
    PutWord(out.code, f);
    out.depth = std::max(args[1].depth, 2);
  } else {
    int on_stack = 0;
    int depth = 1;
    for (size_t i = 0; i < args.size(); ++i) {
      if (is_range(i)) continue;
      ValueCode(args[i]);
      Append(out.code, args[i].code);
      // Earlier values stay on the stack while this one is computed: a second argument that needs
      // 2 brings the depth to 3.
      depth = std::max(depth, on_stack + args[i].depth);
      ++on_stack;
    }
    // Range arguments are loaded last, so that no argument's own range can replace them.
    for (size_t i = 0; i < args.size(); ++i) {
      if (!is_range(i)) continue;
      PutWord(out.code, op::Range);
      PutRange(out.code, args[i].range);
    }
    PutWord(out.code, f);
    // The number of arguments is not fixed for this function, so the code has to carry it.
    if (f == fn::APP) out.code.push_back(static_cast<uint8_t>(args.size()));
    out.depth = std::max(depth, on_stack == 0 ? 1 : depth);
  }
  operands_.push_back(std::move(out));
  return true;
}

// expect_operand tells a sign from an operator and catches two operands or two operators in a row.
// The result is 0, or the 1-based position of the failure; operands_ and operators_ are cleared on
// entry, so leftovers of a failed text do not matter.
int Compiler::Compile(std::string_view t, Operand& result) {
  operands_.clear();
  operators_.clear();
  size_t pos = 0;
  const size_t n = t.size();
  bool expect_operand = true;
  // The position never goes beyond one past the text: for "1+" it is 3.
  auto fail = [&](size_t at) { return static_cast<int>(std::min(at, n) + 1); };
  auto is_function = [](const Pending& p) {
    return p.token >= op::FirstFunction && p.token <= op::LastFunction;
  };
  // In a number a sign right after E or D belongs to the exponent, so 1E-5 is one token while 15-5
  // ends at the minus. Spaces do not end a token.
  auto token_end = [&](size_t from, bool number) {
    size_t i = from;
    while (i < n && t[i] != ',' && t[i] != ';') {
      if (IsDelimiterAt(t, i)) {
        bool sign = number && (t[i] == '+' || t[i] == '-') && i > from &&
                    (t[i - 1] == 'E' || t[i - 1] == 'e' || t[i - 1] == 'D' || t[i - 1] == 'd');
        if (!sign) break;
      }
      ++i;
    }
    return i;
  };
  // Blank text compiles as the integer constant 0.
  if (t.find_first_not_of(' ') == std::string_view::npos) {
    result = Operand{};
    PutWord(result.code, op::Int);
    PutWord(result.code, 0);
    result.simple = Operand::Integer;
    return 0;
  }
  while (true) {
    while (pos < n && t[pos] == ' ') ++pos;
    if (pos >= n) break;
    char ch = t[pos];
    if (ch == '@') {
      if (!expect_operand) return fail(pos);
      size_t e = pos + 1;
      while (e < n && !IsDelimiterAt(t, e) && t[e] != ',' && t[e] != ';' && t[e] != ' ') ++e;
      uint16_t f = FindFunction(t.substr(pos, e - pos));
      if (!f) return fail(pos);
      const FunctionInfo& info = FunctionInfoOf(f);
      size_t after = e;
      while (after < n && t[after] == ' ') ++after;
      if (info.arg_count == 0) {
        if (after < n && t[after] == '(') return fail(after);
        Operand o;
        PutWord(o.code, f);
        operands_.push_back(std::move(o));
        expect_operand = false;
        pos = e;
        continue;
      }
      if (after >= n || t[after] != '(') return fail(after);
      Pending p;
      p.token = f;
      // The allowance is the number of separators still permitted: a function of three arguments
      // starts with 2, each separator takes one, and the closing parenthesis demands 0. Open-ended
      // functions start at 32000 instead.
      p.allowance = info.arg_count < 0 ? 32000 : info.arg_count - 1;
      p.operand_base = operands_.size();
      p.position = static_cast<int>(pos);
      operators_.push_back(p);
      pos = after + 1;
      expect_operand = true;
      continue;
    }
    if (ch == ',' || ch == ';') {
      if (expect_operand) return fail(pos);
      // A separator completes the argument before it, so everything down to the enclosing call is
      // reduced. Meeting a plain "(" first means the separator stands outside any argument list.
      while (!operators_.empty() && !is_function(operators_.back())) {
        if (operators_.back().token == op::Close) return fail(pos);
        Pending p = operators_.back();
        operators_.pop_back();
        if (!Reduce(p)) return fail(pos);
      }
      if (operators_.empty() || operators_.back().allowance <= 0) return fail(pos);
      --operators_.back().allowance;
      ++pos;
      expect_operand = true;
      continue;
    }
    if (ch == '"') {
      if (!expect_operand) return fail(pos);
      std::string text;
      size_t i = pos + 1;
      bool closed = false;
      while (i < n) {
        if (t[i] == '"') {
          // A doubled quote inside the text stands for one quote and counts once towards
          // kMaxTextConstant.
          if (i + 1 < n && t[i + 1] == '"') {
            text.push_back('"');
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        text.push_back(t[i++]);
      }
      if (!closed || text.size() > kMaxTextConstant) return fail(i);
      Operand o;
      PutWord(o.code, op::Str);
      PutWord(o.code, static_cast<uint16_t>(text.size()));
      o.code.insert(o.code.end(), text.begin(), text.end());
      o.simple = Operand::Text;
      operands_.push_back(std::move(o));
      pos = i;
      expect_operand = false;
      continue;
    }
    if ((ch >= '0' && ch <= '9') || ch == '.') {
      if (!expect_operand) return fail(pos);
      size_t e = token_end(pos, true);
      Number v = ReadNumber(t.substr(pos, e - pos), settings_);
      if (v.IsErr()) return fail(pos);
      Operand o;
      if (v.type == Number::Integer) {
        PutWord(o.code, op::Int);
        PutWord(o.code, static_cast<uint16_t>(v.whole));
        o.simple = Operand::Integer;
      } else if (v.type == Number::Long) {
        PutWord(o.code, op::Long);
        PutLong(o.code, v.whole);
        o.simple = Operand::Long;
      } else {
        PutWord(o.code, op::Real);
        PutReal(o.code, v.real);
        o.simple = Operand::Real;
      }
      operands_.push_back(std::move(o));
      pos = e;
      expect_operand = false;
      continue;
    }
    if (ch == ')') {
      if (expect_operand) return fail(pos);
      while (!operators_.empty() && !is_function(operators_.back()) &&
             operators_.back().token != op::Close) {
        Pending p = operators_.back();
        operators_.pop_back();
        if (!Reduce(p)) return fail(pos);
      }
      if (operators_.empty()) return fail(pos);
      Pending p = operators_.back();
      operators_.pop_back();
      if (p.token == op::Close) {
        // Parentheses must leave exactly one operand. It is not changed, so a reference in
        // parentheses is still a reference.
        if (operands_.size() != p.operand_base + 1) return fail(pos);
      } else {
        // For open-ended functions this permits up to 1000 separators, as 32000 less 1000 is
        // 31000.
        bool any = FunctionInfoOf(p.token).arg_count < 0;
        if (any ? p.allowance < 31000 : p.allowance != 0) return fail(pos);
        if (!Reduce(p)) return fail(pos);
      }
      ++pos;
      expect_operand = false;
      continue;
    }
    uint16_t hash_token = 0;
    // A '#' that begins none of the three words is not an operator and falls through to be read as
    // part of a reference.
    int hash_length = ch == '#' ? HashWord(t, pos, hash_token) : 0;
    if (IsDelimiterChar(ch) || hash_length) {
      uint16_t token = 0;
      size_t length = 1;
      if (hash_length) {
        token = hash_token;
        length = static_cast<size_t>(hash_length);
      } else {
        char next = pos + 1 < n ? t[pos + 1] : '\0';
        switch (ch) {
          case '<':
            if (next == '>')
              token = op::Ne, length = 2;
            else if (next == '=')
              token = op::Le, length = 2;
            else
              token = op::Lt;
            break;
          case '>':
            if (next == '=')
              token = op::Ge, length = 2;
            else
              token = op::Gt;
            break;
          case '+':
            token = op::Add;
            break;
          case '-':
            token = op::Sub;
            break;
          case '*':
            token = op::Mul;
            break;
          case '/':
            token = op::Div;
            break;
          case '^':
            token = op::Pow;
            break;
          case '=':
            token = op::Eq;
            break;
          case '&':
            token = op::Concat;
            break;
          default:
            token = op::Close;
            break;  // "("
        }
      }
      // Where an operand is due, these are prefixes. They are pushed without reducing anything,
      // since their operand is still to come; in --A1 the inner minus is reduced first. A leading
      // plus is dropped.
      if (expect_operand) {
        Pending p;
        p.operand_base = operands_.size();
        p.position = static_cast<int>(pos);
        if (token == op::Add) {
        } else if (token == op::Sub) {
          p.token = op::Neg;
          p.unary = true;
          operators_.push_back(p);
        } else if (token == op::Close) {
          p.token = op::Close;
          operators_.push_back(p);
        } else if (token == op::Not) {
          p.token = op::Not;
          p.unary = true;
          operators_.push_back(p);
        } else {
          return fail(pos);
        }
        pos += length;
        continue;
      }
      if (token == op::Close || token == op::Not) return fail(pos);
      int level = Level(token, false);
      // Waiting operators that bind at least as tightly are reduced first, so equal levels group
      // from the left: 10-4-3 is (10-4)-3, and 2^3^2 is (2^3)^2.
      while (!operators_.empty()) {
        const Pending& top = operators_.back();
        if (top.token == op::Close || is_function(top) || Level(top.token, top.unary) < level)
          break;
        // This has to be a copy: pop_back ends the life of the element top refers to.
        Pending p = top;
        operators_.pop_back();
        if (!Reduce(p)) return fail(pos);
      }
      Pending p;
      p.token = token;
      p.position = static_cast<int>(pos);
      operators_.push_back(p);
      pos += length;
      expect_operand = true;
      continue;
    }
    // A reference: an address, a range or a range name.
    if (!expect_operand) return fail(pos);
    size_t e = token_end(pos, false);
    std::string_view word = t.substr(pos, e - pos);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    Operand o;
    if (!cells_.ParseLocation(word, o.range)) return fail(pos);
    // The range load is provisional. ValueCode replaces it where a value is wanted, while range
    // arguments and aggregates use the range itself.
    o.reference = true;
    o.single = o.range[0] == o.range[2] && o.range[1] == o.range[3];
    PutWord(o.code, op::Range);
    PutRange(o.code, o.range);
    operands_.push_back(std::move(o));
    pos = e;
    expect_operand = false;
  }
  if (expect_operand) return fail(n);
  while (!operators_.empty()) {
    Pending p = operators_.back();
    operators_.pop_back();
    // Only an unclosed parenthesis or call can still be here as one of these.
    if (p.token == op::Close || is_function(p)) return fail(n);
    if (!Reduce(p)) return fail(n);
  }
  if (operands_.size() != 1) return fail(n);
  result = std::move(operands_.back());
  operands_.clear();
  ValueCode(result);
  // The limits are tested once, on the whole expression. The size limit also covers the 16-bit
  // @CHOOSE distances, since code long enough to overflow them is refused here.
  if (result.depth > kMaxDepth || result.code.size() > kMaxCode) return fail(n);
  return 0;
}

// On failure code is left empty and Depth() keeps its earlier value.
int Compiler::CompileText(std::string_view text, std::vector<uint8_t>& code) {
  Operand result;
  int error = Compile(text, result);
  code.clear();
  if (error) return error;
  code = std::move(result.code);
  PutWord(code, op::Leave);
  last_depth_ = result.depth;
  return 0;
}

int Compiler::CompileFormula(std::string_view text, int column, int row, bool integer_formula,
                             std::vector<uint8_t>& code) {
  Operand result;
  int error = Compile(text, result);
  code.clear();
  if (error) return error;
  last_depth_ = result.depth;
  std::vector<uint8_t> body = std::move(result.code);
  uint16_t skip = 0;
  // A body that starts with a general cell fetch keeps only its address.
  if (body.size() >= 5 && body[0] == op::Cell && body[1] == 0) {
    // Bit 0x8000 tells the reader to put the fetch opcode back. A formula that is just one cell
    // has a 5-byte body; 3 bytes remain and the skip word is 0x8003.
    body.erase(body.begin(), body.begin() + 2);
    skip = 0x8000;
  }
  // The length has only the low 14 bits of the skip word, as the higher ones are flags.
  if (body.size() > 0x3FFF) return static_cast<int>(text.size()) + 1;
  PutWord(code, integer_formula ? op::IntPrologue : op::Prologue);
  code.push_back(static_cast<uint8_t>(column - 1));
  PutWord(code, static_cast<uint16_t>(row));
  PutWord(code, static_cast<uint16_t>(skip | body.size()));
  Append(code, body);
  return 0;
}

}  // namespace sheetrun::formula
