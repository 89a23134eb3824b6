#include "formula/CodeRows.h"

#include "cells/CellTypes.h"
#include "formula/CodeBytes.h"
#include "formula/Opcodes.h"

namespace sheetrun::formula {

using namespace code_bytes;

namespace {

constexpr uint16_t kImplicitAddress = 0x8000;

// A single-cell reference: its row word at p.
bool AdjustCell(uint8_t* p, const cells::RowShift& shift) {
  int16_t f = Int16(p);
  int16_t l = -1;
  shift.Adjust(f, l);
  if (f == Int16(p)) return false;
  PutWord(p, static_cast<uint16_t>(f));
  return true;
}

// The formula's own cell: it moves with its row and vanishes with it.
bool AdjustOwnCell(uint8_t* p, const cells::RowShift& shift) {
  const int16_t row = Int16(p);
  int16_t f = row;
  if (shift.change == cells::RowChange::kDelete && row >= shift.first && row <= shift.last) {
    f = 0;
  } else {
    int16_t l = -1;
    shift.Adjust(f, l);
  }
  if (f == row) return false;
  PutWord(p, static_cast<uint16_t>(f));
  return true;
}

// A range operand: first and last row words at p; a last row of 0 or less is the last row.
bool AdjustRange(uint8_t* p, const cells::RowShift& shift) {
  const int16_t f0 = Int16(p), l0 = Int16(p + 2);
  int16_t f = f0, l = l0;
  if (f <= 0) return false;  // a range that starts on "the last row" follows it by itself
  if (l <= 0) {
    shift.AdjustToLastRow(f, l);
  } else if (f > l) {
    // Stored reversed: the rules read the pair in order.
    std::swap(f, l);
    shift.Adjust(f, l);
    std::swap(f, l);
  } else {
    shift.Adjust(f, l);
  }
  if (f == f0 && l == l0) return false;
  PutWord(p, static_cast<uint16_t>(f));
  PutWord(p + 2, static_cast<uint16_t>(l));
  return true;
}

}  // namespace

CodeRowsResult AdjustCodeRows(CodeArea& code, const cells::RowShift& shift) {
  CodeRowsResult result;
  std::span<uint8_t> page = code.Page(code.Start().page);
  size_t pc = 0;
  size_t page_changes = 0;
  bool touched = false;
  const auto end_formula = [&] {
    if (touched) ++result.touched;
    touched = false;
  };
  while (!page.empty() && pc + 2 <= page.size()) {
    uint8_t* p = page.data() + pc;
    const uint16_t o = Word(p);
    const size_t n = OperandSize(o, p + 2, page.size() - pc - 2);
    if (n == SIZE_MAX || o == op::End) break;
    if (o == op::Eof) {
      // Pages that lead round in a circle end the walk instead of going on for ever.
      if (++page_changes > code.PageCount()) break;
      page = code.Page(Word(p + 2));
      pc = 0;
      continue;
    }
    uint8_t* operand = p + 2;
    switch (KindOf(o)) {
      case OperandKind::Prologue:
        end_formula();
        ++result.formulas;
        touched |= AdjustOwnCell(operand + 1, shift);
        if (Word(operand + 3) & kImplicitAddress) touched |= AdjustCell(operand + 6, shift);
        break;
      case OperandKind::CellAddress:
      case OperandKind::RelativeRow:
        touched |= AdjustCell(operand + 1, shift);
        break;
      case OperandKind::Range:
        touched |= AdjustRange(operand + 2, shift);
        break;
      default:
        break;
    }
    pc += 2 + n;
  }
  end_formula();
  return result;
}

std::vector<StoredCode> StoredCodeOf(const CodeArea& code) {
  std::vector<StoredCode> out;
  out.reserve(code.FormulaCount());
  std::span<const uint8_t> page = code.Page(code.Start().page);
  size_t pc = 0;
  size_t page_changes = 0;
  while (!page.empty() && pc + 2 <= page.size()) {
    const uint8_t* p = page.data() + pc;
    const uint16_t o = Word(p);
    if (o == op::Eof && pc + 4 <= page.size()) {
      if (++page_changes > code.PageCount()) break;
      page = code.Page(Word(p + 2));
      pc = 0;
      continue;
    }
    // The area holds nothing but whole formulas, each begun by its prologue.
    if ((o != op::Prologue && o != op::IntPrologue) || pc + 7 > page.size()) break;
    const size_t length = 7 + (Word(p + 5) & 0x3FFF);
    if (pc + length > page.size()) break;
    const int row = Int16(p + 3);
    if (row != 0) {
      out.push_back(
          {p[2] + 1 + cells::kFormulaColumnBase, row, std::vector<uint8_t>(p, p + length)});
    }
    pc += length;
  }
  return out;
}

}  // namespace sheetrun::formula
