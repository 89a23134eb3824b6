#include "formula/Decompiler.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

#include "formula/CodeBytes.h"
#include "formula/FunctionTable.h"
#include "formula/Opcodes.h"

namespace sheetrun::formula {
namespace {

using namespace code_bytes;

// The same order as the compiler's, so that parentheses appear where reading the text back needs
// them; 9 is above every operator.
int Level(uint16_t base) {
  switch (base) {
    case op::Concat:
      return 8;
    case op::Neg:
      return 7;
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
      return 9;
  }
}

std::string RealText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  // A whole value must not read back as an Integer or a Long.
  if (s.find_first_of(".e") == std::string::npos && std::fabs(v) < 2147483647.0) s += "E0";
  return s;
}

std::string QuotedText(const uint8_t* p, size_t n) {
  std::string s = "\"";
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == '"') s += '"';
    s += static_cast<char>(p[i]);
  }
  return s + "\"";
}

}  // namespace

// Columns count from 1 and take one or two letters: 26 is Z, 27 is AA (26/26-1 = 0, 26%26 = 0) and
// 256 is IV.
std::string AddressText(int column, int row) {
  std::string s;
  if (column > 26) s += static_cast<char>('A' + (column - 1) / 26 - 1);
  s += static_cast<char>('A' + (column - 1) % 26);
  return s + std::to_string(row);
}

std::string RangeText(const int16_t r[4]) {
  return AddressText(r[0], r[1]) + ".." + AddressText(r[2], r[3]);
}

// Replaces the operands on top of the stack by the text of the operation. The operands must
// already be in written order, so Run exchanges them beforehand for a reversed opcode.
bool Decompiler::ApplyBase(uint16_t base, std::vector<Entry>& st, const uint8_t* operand) {
  if (base >= op::FirstFunction && base <= op::LastFunction) return Function(base, st, operand);
  if (base == op::Neg || base == op::Not) {
    if (st.empty() || st.back().accumulator) return false;
    Entry& a = st.back();
    int level = Level(base);
    std::string inner = a.level < level ? "(" + a.text + ")" : a.text;
    a.text = (base == op::Neg ? "-" : "#NOT#") + inner;
    a.level = level;
    return true;
  }
  std::string_view name = TokenName(base);
  if (name.empty() || base < op::Neg || base == op::Plus || st.size() < 2) return false;
  Entry b = std::move(st.back());
  st.pop_back();
  Entry& a = st.back();
  if (a.accumulator || b.accumulator) return false;
  int level = Level(base);
  std::string left = a.level < level ? "(" + a.text + ")" : a.text;
  // Equal levels group from the left, so only a right operand of the same level needs parentheses:
  // A1-(B1-C1) keeps them, (A1-B1)-C1 becomes A1-B1-C1.
  std::string right = b.level <= level ? "(" + b.text + ")" : b.text;
  a.text = left + std::string(name) + right;
  a.level = level;
  return true;
}

bool Decompiler::Function(uint16_t f, std::vector<Entry>& st, const uint8_t* operand) {
  const FunctionInfo& info = FunctionInfoOf(f);
  std::string name(info.name);
  if (IsAggregate(f)) {
    if (st.empty() || !st.back().accumulator) return false;
    Entry& a = st.back();
    // The accumulator entry itself turns into the finished call, its items joined in the order
    // they were collected.
    std::string text = name + "(";
    for (size_t i = 0; i < a.items.size(); ++i) text += (i ? "," : "") + a.items[i];
    a.text = text + ")";
    a.level = 9;
    a.accumulator = false;
    a.items.clear();
    return !a.text.ends_with("()");
  }
  if (f == fn::APP) {
    size_t n = operand[0];
    if (st.size() < n || n == 0) return false;
    std::string text = name + "(";
    for (size_t i = st.size() - n; i < st.size(); ++i)
      text += (i > st.size() - n ? "," : "") + st[i].text;
    // The n argument entries shrink to one, which the next line overwrites with the call.
    st.resize(st.size() - n + 1);
    st.back() = Entry(text + ")");
    return true;
  }
  if (IsDatabase(f)) {
    if (st.empty() || input_.empty() || criteria_.empty()) return false;
    st.back().text = name + "(" + input_ + "," + st.back().text + "," + criteria_ + ")";
    st.back().level = 9;
    // Cleared so that a later database function cannot pick up ranges that were loaded for this
    // one.
    input_.clear();
    criteria_.clear();
    return true;
  }
  int n = info.arg_count;
  int ranges = 0, values = 0;
  for (int i = 0; i < n; ++i) (info.range_mask & (1 << i)) ? ++ranges : ++values;
  if (static_cast<int>(st.size()) < values || static_cast<int>(ranges_.size()) < ranges)
    return false;
  // Values and ranges were loaded in two separate groups, each in argument order. Starting at the
  // first of each group, the loop goes by range_mask to weave them back together: with only the
  // middle of three arguments a range, it takes a value, the range, then a value.
  size_t v = st.size() - static_cast<size_t>(values);
  size_t r = ranges_.size() - static_cast<size_t>(ranges);
  std::string text = name;
  if (n > 0) {
    text += "(";
    for (int i = 0; i < n; ++i) {
      if (i) text += ",";
      if (info.range_mask & (1 << i)) {
        text += ranges_[r++];
      } else {
        if (st[v].accumulator) return false;
        text += st[v++].text;
      }
    }
    text += ")";
  }
  ranges_.resize(ranges_.size() - static_cast<size_t>(ranges));
  st.resize(st.size() - static_cast<size_t>(values));
  st.push_back(Entry(text));
  return true;
}

// Also called by itself for each @CHOOSE choice, with a fresh stack. False means the code is
// malformed or has no text form.
bool Decompiler::Run(const uint8_t* code, size_t size, std::vector<Entry>& st) {
  size_t pc = 0;
  while (pc + 2 <= size) {
    uint16_t o = Word(code + pc);
    const uint8_t* p = code + pc + 2;
    size_t n = OperandSize(o, p, size - pc - 2);
    if (n == SIZE_MAX) return false;
    // pc moves past the operand before the opcode is handled, so the @CHOOSE case finds its
    // table's end there.
    pc += 2 + n;
    Decomposed d;
    if (o >= 256 && Decompose(o, d)) {
      // A fused opcode is undone in steps: push its constant or cell, exchange the top two if it
      // is reversed, then apply the base operator. With A1*B1 on the stack, a reversed subtraction
      // of the constant 10 gives 10-A1*B1.
      if (d.source == Source::Constant) {
        Entry e;
        if (d.operand == OperandKind::Real)
          e.text = RealText(Double(p));
        else if (d.operand == OperandKind::Long)
          e.text = std::to_string(Long32(p));
        else if (d.operand == OperandKind::Integer)
          e.text = std::to_string(Int16(p));
        else
          e.text = QuotedText(p + 2, Word(p));
        // Small Longs get a suffix to tell them from Integers: Long 5 is written 5.0, Integer 5 is
        // written 5.
        if (d.operand == OperandKind::Long && std::abs(Long32(p)) < 32760) e.text += ".0";
        st.push_back(std::move(e));
      } else if (d.source == Source::Cell) {
        if (d.operand != OperandKind::CellAddress) return false;
        st.push_back(Entry(AddressText(p[0] + 1, Int16(p + 1))));
      }
      if (d.reversed) {
        if (st.size() < 2) return false;
        std::swap(st[st.size() - 1], st[st.size() - 2]);
      }
      if (!ApplyBase(d.base, st, p)) return false;
      continue;
    }
    switch (o) {
      case op::Real:
        st.push_back(Entry(RealText(Double(p))));
        break;
      case op::Int:
        st.push_back(Entry(std::to_string(Int16(p))));
        break;
      case op::Long: {
        int32_t v = Long32(p);
        st.push_back(Entry(std::to_string(v) + (std::abs(v) < 32760 ? ".0" : "")));
        break;
      }
      case op::Str:
        st.push_back(Entry(QuotedText(p + 2, Word(p))));
        break;
      case op::Cell:
        st.push_back(Entry(AddressText(p[0] + 1, Int16(p + 1))));
        break;
      // A range is not a value, so its text waits in ranges_ until an accumulate opcode or a
      // function takes it.
      case op::Range: {
        int16_t r[4] = {static_cast<int16_t>(p[0] + 1), Int16(p + 2),
                        static_cast<int16_t>(p[1] + 1), Int16(p + 4)};
        ranges_.push_back(RangeText(r));
        break;
      }
      case op::InputRange:
      case op::CriteriaRange: {
        int16_t r[4] = {static_cast<int16_t>(p[0] + 1), Int16(p + 2),
                        static_cast<int16_t>(p[1] + 1), Int16(p + 4)};
        (o == op::InputRange ? input_ : criteria_) = RangeText(r);
        break;
      }
      case op::Leave:
        return pc == size;
      // These add no text; parentheses are put back from the levels.
      case op::SpillReals:
      case op::Close:
      case op::Plus:
        break;
      case op::AccStart:
      case op::AccStartMin:
      case op::AccStartMax: {
        Entry e;
        e.accumulator = true;
        st.push_back(std::move(e));
        break;
      }
      case fn::CHOOSE: {
        if (st.empty() || st.back().accumulator) return false;
        size_t count = Word(p);
        if (count == 0) return false;
        size_t table_end = pc;
        std::string text = "@CHOOSE(" + st.back().text;
        for (size_t i = 0; i < count; ++i) {
          // Distances count from the table's end, and each choice but the last ends with a 4-byte
          // jump that is not part of its text. With distances 0, 8 and 12 the choices are bytes 0
          // to 4 and 8 to 12.
          size_t from = table_end + Word(p + 2 + 2 * i);
          size_t to = table_end + Word(p + 2 + 2 * (i + 1)) - (i + 1 < count ? 4 : 0);
          if (from > to || to > size) return false;
          std::vector<Entry> inner;
          std::vector<std::string> saved;
          // The choice runs with an empty ranges_, so it cannot use up ranges that belong to the
          // code around it; the second swap brings those back.
          saved.swap(ranges_);
          bool ok = Run(code + from, to - from, inner);
          saved.swap(ranges_);
          if (!ok || inner.size() != 1 || inner[0].accumulator) return false;
          text += "," + inner[0].text;
        }
        st.back() = Entry(text + ")");
        // Goes on after the last choice, since the choices have already been read.
        pc = table_end + Word(p + 2 + 2 * count);
        if (pc > size) return false;
        break;
      }
      default:
        if (o >= op::RangeSum && o <= op::RangeVar) {
          if (st.empty() || !st.back().accumulator || ranges_.empty()) return false;
          st.back().items.push_back(ranges_.back());
          ranges_.pop_back();
          break;
        }
        if (o >= op::ValueSum && o <= op::ValueVar) {
          // The value lies on top of its accumulator and moves into the item list, after any
          // ranges or values collected earlier.
          if (st.size() < 2 || !st[st.size() - 2].accumulator || st.back().accumulator)
            return false;
          std::string t = st.back().text;
          st.pop_back();
          st.back().items.push_back(t);
          break;
        }
        if ((o >= op::Neg && o <= op::Concat && o != op::Plus) ||
            (o >= op::FirstFunction && o <= op::LastFunction)) {
          if (!ApplyBase(o, st, p)) return false;
          break;
        }
        return false;
    }
  }
  // A single byte left at the end is an error.
  return pc == size;
}

bool Decompiler::DecompileBody(std::span<const uint8_t> code, std::string& text) {
  std::vector<Entry> st;
  ranges_.clear();
  input_.clear();
  criteria_.clear();
  if (!Run(code.data(), code.size(), st) || st.size() != 1 || st[0].accumulator) {
    // A lone range load is a reference written as a value.
    if (st.empty() && ranges_.size() == 1) {
      text = ranges_[0];
      return true;
    }
    return false;
  }
  text = st[0].text;
  return true;
}

bool Decompiler::DecompileFormula(std::span<const uint8_t> code, std::string& text, int* column,
                                  int* row, bool* integer_formula) {
  if (code.size() < 7) return false;
  uint16_t o = Word(code.data());
  if (o != op::Prologue && o != op::IntPrologue) return false;
  // The low 14 bits are the body's length, 0x8000 marks a body whose first fetch opcode was left
  // out, and code with 0x4000 set is refused.
  uint16_t skip = Word(code.data() + 5);
  size_t length = skip & 0x3FFF;
  if (7 + length > code.size() || (skip & 0x4000)) return false;
  // The optional outputs are filled in before the body is read, so they may be set even when the
  // result is false.
  if (column) *column = code[2] + 1;
  if (row) *row = Int16(code.data() + 3);
  if (integer_formula) *integer_formula = o == op::IntPrologue;
  std::vector<uint8_t> body;
  if (skip & 0x8000) {
    if (length < 3) return false;
    // Puts back the opcode CompileFormula dropped: a skip word of 0x8003 with 3 address bytes
    // becomes a 5-byte cell fetch.
    body = {static_cast<uint8_t>(op::Cell), 0};
  }
  body.insert(body.end(), code.begin() + 7, code.begin() + 7 + static_cast<long>(length));
  return DecompileBody(body, text);
}

// Accepts a stored formula or a bare expression and appends to out without clearing it; after a
// failure out may hold part of the list. No jump is followed, so the references in every @CHOOSE
// choice are listed.
bool Decompiler::References(std::span<const uint8_t> code, std::vector<FormulaReference>& out) {
  size_t pc = 0;
  const uint8_t* c = code.data();
  size_t size = code.size();
  if (size >= 7 && (Word(c) == op::Prologue || Word(c) == op::IntPrologue)) {
    uint16_t skip = Word(c + 5);
    if (skip & 0x8000) {
      if (size < 10) return false;
      // The address without an opcode follows the 7-byte prologue directly and takes 3 bytes, so
      // the ordinary opcodes begin at 10.
      int16_t col = static_cast<int16_t>(c[7] + 1), r = Int16(c + 8);
      out.push_back({{col, r, col, r}, false});
      pc = 10;
    } else {
      pc = 7;
    }
  }
  while (pc + 2 <= size) {
    uint16_t o = Word(c + pc);
    const uint8_t* p = c + pc + 2;
    size_t n = OperandSize(o, p, size - pc - 2);
    if (n == SIZE_MAX) return false;
    OperandKind k = KindOf(o);
    if (k == OperandKind::CellAddress && o != op::StoreAt && o != op::CellErr) {
      int16_t col = static_cast<int16_t>(p[0] + 1), r = Int16(p + 1);
      out.push_back({{col, r, col, r}, false});
    } else if (k == OperandKind::Range) {
      int16_t c1 = static_cast<int16_t>(p[0] + 1), c2 = static_cast<int16_t>(p[1] + 1);
      int16_t r1 = Int16(p + 2), r2 = Int16(p + 4);
      // Corners stored in reverse are put in order: columns 4 and 2 with rows 9 and 3 give {2, 3,
      // 4, 9}.
      out.push_back(
          {{std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)}, true});
    } else if (k == OperandKind::CellPosition) {
      return false;  // bound code: unbind it first
    }
    pc += 2 + n;
  }
  return true;
}

}  // namespace sheetrun::formula
