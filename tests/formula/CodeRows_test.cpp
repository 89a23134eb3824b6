#include "formula/CodeRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FormulaFixture.h"
#include "formula/CodeBytes.h"
#include "formula/Opcodes.h"

namespace sheetrun::formula {
namespace {

using cells::RowChange;
using cells::RowShift;
using namespace code_bytes;

// One formula's stored code: its prologue (own cell, the skip word) and body.
class CodeBuilder {
 public:
  CodeBuilder(int column, int row, bool implicit_row = false, int implicit = 0) {
    PutWord(code_, op::Prologue);
    code_.push_back(static_cast<uint8_t>(column - 1));
    PutWord(code_, static_cast<uint16_t>(row));
    skip_at_ = code_.size();
    PutWord(code_, implicit_row ? 0x8000 : 0);
    if (implicit_row) {
      code_.push_back(0);
      PutWord(code_, static_cast<uint16_t>(implicit));
    }
  }
  CodeBuilder& Cell(uint16_t opcode, int column, int row) {
    PutWord(code_, opcode);
    code_.push_back(static_cast<uint8_t>(column - 1));
    PutWord(code_, static_cast<uint16_t>(row));
    return *this;
  }
  CodeBuilder& Range(int first_row, int last_row) {
    PutWord(code_, op::Range);
    code_.push_back(0);
    code_.push_back(1);
    PutWord(code_, static_cast<uint16_t>(first_row));
    PutWord(code_, static_cast<uint16_t>(last_row));
    return *this;
  }
  CodeBuilder& Text(const char* text) {
    PutWord(code_, op::Str);
    const size_t n = std::char_traits<char>::length(text);
    PutWord(code_, static_cast<uint16_t>(n));
    code_.insert(code_.end(), text, text + n);
    return *this;
  }
  std::vector<uint8_t> Done() {
    const uint16_t flags = Word(&code_[skip_at_]) & 0xC000;
    PutWord(&code_[skip_at_], static_cast<uint16_t>(flags | (code_.size() - 7)));
    return code_;
  }

 private:
  std::vector<uint8_t> code_;
  size_t skip_at_ = 0;
};

struct Walked {
  int16_t own_row;
  std::vector<int16_t> rows;  // every row word of the body, in order
};

// The rows in a formula's code at a position (cells: the row; ranges: first and last).
Walked RowsAt(const CodeArea& code, CodePosition at) {
  std::span<const uint8_t> page = code.Page(at.page);
  const uint8_t* p = page.data() + at.offset;
  Walked w{Int16(p + 3), {}};
  const uint16_t skip = Word(p + 5);
  size_t pc = 7;
  if (skip & 0x8000) {
    w.rows.push_back(Int16(p + pc + 1));
    pc += 3;
  }
  const size_t end = 7 + (skip & 0x3FFF);
  while (pc < end) {
    const uint16_t o = Word(p + pc);
    const size_t n = OperandSize(o, p + pc + 2, end - pc - 2);
    if (KindOf(o) == OperandKind::CellAddress) w.rows.push_back(Int16(p + pc + 3));
    if (KindOf(o) == OperandKind::Range) {
      w.rows.push_back(Int16(p + pc + 4));
      w.rows.push_back(Int16(p + pc + 6));
    }
    pc += 2 + n;
  }
  return w;
}

TEST(CodeRows, CellAndRangeReferencesFollowTheirRows) {
  CodeArea code;
  CodePosition sum, cell, text, own;
  // +B7 and @SUM-like ranges A3..B5 and A2..(last row), a text that looks like an address.
  ASSERT_TRUE(code.Append(CodeBuilder(3, 20).Range(3, 5).Range(2, 0).Done(), sum));
  ASSERT_TRUE(code.Append(CodeBuilder(3, 21, true, 7).Cell(op::NumericCell, 2, 2).Done(), cell));
  ASSERT_TRUE(code.Append(CodeBuilder(3, 1).Text("B7").Done(), text));
  ASSERT_TRUE(code.Append(CodeBuilder(3, 4).Cell(op::Cell, 2, 30).Done(), own));

  // Rows 3 to 4 inserted.
  CodeRowsResult r = AdjustCodeRows(code, RowShift{RowChange::kInsert, 3, 4, 100});
  EXPECT_EQ(r.formulas, 4u);
  EXPECT_EQ(r.touched, 3u) << "the text formula refers to no row";
  EXPECT_EQ(RowsAt(code, sum).own_row, 22);
  EXPECT_EQ(RowsAt(code, sum).rows, (std::vector<int16_t>{5, 7, 2, 0}));
  EXPECT_EQ(RowsAt(code, cell).rows, (std::vector<int16_t>{9, 2}));
  EXPECT_EQ(RowsAt(code, own).own_row, 6);
  EXPECT_EQ(RowsAt(code, own).rows, (std::vector<int16_t>{32}));

  // Rows 5 to 9 deleted: A5..B7 went with them (its first row 0 is no row), A2..(last row)
  // stays, B9 goes to B5, the first row after the deleted ones.
  r = AdjustCodeRows(code, RowShift{RowChange::kDelete, 5, 9, 102});
  EXPECT_EQ(RowsAt(code, sum).rows, (std::vector<int16_t>{0, 7, 2, 0}));
  EXPECT_EQ(RowsAt(code, cell).rows, (std::vector<int16_t>{5, 2}));
  // The formula of a deleted cell has no cell to compute into any more.
  EXPECT_EQ(RowsAt(code, own).own_row, 0);
}

TEST(CodeRows, AReferenceIntoDeletedLastRowsBecomesInvalid) {
  CodeArea code;
  CodePosition at;
  ASSERT_TRUE(code.Append(CodeBuilder(1, 1).Cell(op::Cell, 2, 7).Done(), at));
  AdjustCodeRows(code, RowShift{RowChange::kDelete, 6, 8, 20});
  EXPECT_EQ(RowsAt(code, at).rows, (std::vector<int16_t>{6}));
  AdjustCodeRows(code, RowShift{RowChange::kDelete, 6, 8, 8});
  EXPECT_EQ(RowsAt(code, at).rows, (std::vector<int16_t>{0})) << "row 0 is no valid row";
}

TEST(CodeRows, TheWalkCrossesCodePages) {
  CodeArea code;
  std::vector<CodePosition> at;
  for (int i = 0; i < 3000; ++i) {
    CodePosition p;
    ASSERT_TRUE(code.Append(CodeBuilder(1, 100 + i).Cell(op::Cell, 2, 10).Done(), p));
    at.push_back(p);
  }
  ASSERT_GT(code.PageCount(), 1u);
  const CodeRowsResult r = AdjustCodeRows(code, RowShift{RowChange::kInsert, 1, 1, 8192});
  EXPECT_EQ(r.formulas, 3000u);
  EXPECT_EQ(RowsAt(code, at.back()).own_row, 100 + 2999 + 1);
  EXPECT_EQ(RowsAt(code, at.back()).rows, (std::vector<int16_t>{11}));
}

}  // namespace
}  // namespace sheetrun::formula

namespace sheetrun::formula::testing {
namespace {

using cells::RowChange;
using cells::RowShift;

class DeletedReferences : public FormulaFixture {};

// A formula whose cell or range went with deleted rows gives ERR, never the value of whatever
// cell took the row (a vanished range would otherwise read as one that runs to the last row).
TEST_F(DeletedReferences, ReadAsErr) {
  cells.SetNumber(1, 5, 1);
  cells.SetNumber(1, 6, 2);
  cells.SetNumber(2, 9, 3);
  AddFormula(3, 1, "B9+1");
  AddFormula(3, 2, "@SUM(A5..A6)");
  AddFormula(3, 3, "@SUM(A1..A6)");
  RunAll();
  EXPECT_EQ(Cell(3, 1).number, 4);
  EXPECT_EQ(Cell(3, 2).number, 3);
  // Rows 5 to 9 deleted, the worksheet's last rows: the cells stay in the map, but the code no
  // longer names them.
  evaluator.UnbindCode();
  AdjustCodeRows(code, RowShift{RowChange::kDelete, 5, 9, 9});
  RunAll();
  EXPECT_EQ(Cell(3, 1).type, VT::kERR);
  EXPECT_EQ(Cell(3, 2).type, VT::kERR);
  EXPECT_EQ(Cell(3, 3).type, VT::kReal) << "A1..A4 is left of A1..A6";
}

}  // namespace
}  // namespace sheetrun::formula::testing
