#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "FormulaFixture.h"
#include "formula/Decompiler.h"
#include "formula/Opcodes.h"

namespace sheetrun::formula::testing {
namespace {

class CompileList : public FormulaFixture {};

// Every opcode the compiler produces, in formulas that are listed and compiled again.
const char* const kFormulas[] = {
    "1+2",
    "A1+B2",
    "A1-B2*C3",
    "(A1-B2)*C3",
    "2^3^2",
    "-2^2",
    "-(2^2)",
    "8-2-1",
    "8-(2-1)",
    "1-(2-(3-4))",
    "A1/(B1/(C1/D1))",
    "A1^(B1^C1)",
    "1.5*A1",
    "A1*1.5",
    "A1-70000",
    "70000-A1",
    "A1/3",
    "3/A1",
    "A1^2",
    "2^A1",
    "A1=1",
    "1=A1",
    "A1<>B1",
    "A1<=1",
    "1<=A1",
    "A1>=(1+B1)",
    "(1+B1)>=A1",
    "A1<2.5",
    "A1>B1",
    "(A1+1)>(B1+1)",
    "A1#AND#1",
    "1#OR#A1",
    "#NOT#A1",
    "#NOT#(A1=1)",
    "A1&\"x\"",
    "\"x\"&A1",
    "\"a\"\"b\"&\"c\"",
    "-A1",
    "-(A1+1)",
    "+A1..B2",
    "@PI",
    "@NA+@ERR",
    "@ABS(-A1)",
    "@ROUND(A1,2)",
    "@MOD(A1,B1+1)",
    "@ATAN2(1,2)",
    "@IF(A1>0,\"p\",\"n\")",
    "@CHOOSE(A1,1,2+3,\"x\")",
    "@CHOOSE(1,@CHOOSE(0,1,2),3)",
    "@SUM(A1..A10)",
    "@SUM(A1,B1..C2,3)",
    "@AVG(A1..A3,1)",
    "@COUNT(A1..B9)",
    "@MIN(A1..A3,0)",
    "@MAX(1,2)",
    "@VAR(A1..A4)",
    "@STD(A1..A4)",
    "@VLOOKUP(A1,B1..C9,1)",
    "@HLOOKUP(\"k\",B1..C9,1)",
    "@INDEX(A1..C3,1,2)",
    "@COLS(A1..C3)",
    "@ROWS(A1..C3)",
    "@S(A1..A1)",
    "@N(B2..B2)",
    "@NPV(0.1,A1..A9)",
    "@IRR(0.1,A1..A9)",
    "@DSUM(A1..C9,1,E1..E2)",
    "@DCOUNT(A1..C9,0,E1..F3)",
    "@CELL(\"type\",A1..A1)",
    "@CELLPOINTER(\"row\")",
    "@@(\"A1\")",
    "@APP(1,2,\"X\")",
    "@DATE(95,1,2)",
    "@TIME(1,2,3)",
    "@STRING(A1,2)",
    "@MID(\"abc\",1,1)",
    "@REPLACE(\"abc\",0,1,\"z\")",
    "@LEFT(A1,2)&@RIGHT(A1,1)",
    "@PMT(A1,B1,C1)",
    "@DDB(1,2,3,4)",
    "1E+300*A1",
    "0.1+A1",
    "1000000*A1",
    "A1*(B1*(C1*(D1+1)))",
    "@SUM(@SUM(A1..A2),1)",
    "@IF(@ISERR(A1),0,A1)",
    "A1+@SUM(B1..B3)*2",
};

// The codes are compared, not the texts, so a listing may be written differently from the typed
// formula as long as it compiles to the same bytes.
TEST_F(CompileList, ListedFormulasCompileToTheSameCode) {
  Decompiler lister;
  for (const char* f : kFormulas) {
    std::vector<uint8_t> first, second;
    ASSERT_EQ(compiler.CompileFormula(f, 3, 7, false, first), 0) << f;
    std::string text;
    int column = 0, row = 0;
    // Starts as the opposite of the expected value, so the check fails if the lister leaves it
    // unwritten.
    bool integer = true;
    ASSERT_TRUE(lister.DecompileFormula(first, text, &column, &row, &integer)) << f;
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 7);
    EXPECT_FALSE(integer);
    // The cell must be 3, 7 again: its position is part of the code, and another one would make
    // the bytes differ.
    ASSERT_EQ(compiler.CompileFormula(text, 3, 7, false, second), 0) << f << " listed as " << text;
    EXPECT_EQ(first, second) << f << " listed as " << text;
  }
}

TEST_F(CompileList, IntegerFormulasKeepTheirMark) {
  std::vector<uint8_t> code;
  ASSERT_EQ(compiler.CompileFormula("A1/2", 1, 1, true, code), 0);
  Decompiler lister;
  std::string text;
  bool integer = false;
  ASSERT_TRUE(lister.DecompileFormula(code, text, nullptr, nullptr, &integer));
  EXPECT_TRUE(integer);
  EXPECT_EQ(text, "A1/2");
}

TEST_F(CompileList, CompiledCodeRunsAsTyped) {
  // Each formula stored and recalculated gives what the same text gives typed.
  cells.SetNumber(1, 1, 3);
  cells.SetNumber(2, 1, 4);
  cells.SetNumber(3, 1, 0.5);
  cells.SetNumber(4, 1, -2);
  // With A1 to D1 at 3, 4, 0.5 and -2, A1^(B1^C1) is 3^2 = 9, and A1/(B1/(C1/D1)) is 3/(4/-0.25) =
  // -0.1875. @CHOOSE gets index 1, which counts from zero and picks 2+3.
  const char* formulas[] = {
      "A1-B1*C1", "A1^(B1^C1)",      "(A1+1)>(B1+1)", "@CHOOSE(A1-2,1,2+3,\"x\")",
      "1<=A1",    "A1/(B1/(C1/D1))", "@MOD(A1,B1+1)", "-A1^2",
      "A1&\"x\""};
  int row = 10;
  for (const char* f : formulas) AddFormula(5, row++, f);
  RunAll();
  // Back to the first stored row, so that each formula meets the cell it was stored in.
  row = 10;
  for (const char* f : formulas) {
    Shown stored = Cell(5, row++);
    Shown typed = Eval(f);
    if (typed.type == VT::kInteger) typed.type = VT::kLong;  // stored as long integers
    EXPECT_EQ(stored.type, typed.type) << f;
    EXPECT_EQ(stored.number, typed.number) << f;
  }
}

TEST_F(CompileList, FormulaReferencesForOrdering) {
  std::vector<uint8_t> code;
  ASSERT_EQ(compiler.CompileFormula("A1+@SUM(B1..B3)*C2", 4, 4, false, code), 0);
  std::vector<FormulaReference> refs;
  ASSERT_TRUE(Decompiler::References(code, refs));
  // The count is checked before the references go into a set, which would hide a duplicate. The
  // set in turn makes their order irrelevant.
  ASSERT_EQ(refs.size(), 3u);
  std::set<std::tuple<int, int, int, int, bool>> got;
  for (const auto& r : refs)
    got.insert({r.range[0], r.range[1], r.range[2], r.range[3], r.is_range});
  // Each entry is first column, first row, last column, last row; a single cell repeats its own
  // position.
  std::set<std::tuple<int, int, int, int, bool>> want = {
      {1, 1, 1, 1, false}, {2, 1, 2, 3, true}, {3, 2, 3, 2, false}};
  EXPECT_EQ(got, want);
}

TEST_F(CompileList, RefusesCodeItCannotList) {
  Decompiler lister;
  std::string text;
  // The first seven bytes are the prologue, whose last word gives the body length: here it
  // promises 9 bytes and only 2 follow.
  const uint8_t truncated[] = {1, 1, 0, 1, 0, 9, 0, 5, 0};
  EXPECT_FALSE(lister.DecompileFormula(truncated, text));
  const uint8_t unknownOp[] = {1, 1, 0, 1, 0, 2, 0, 0xF8, 1};  // 504 has no text form
  EXPECT_FALSE(lister.DecompileFormula(unknownOp, text));
  const uint8_t underflow[] = {1, 1, 0, 1, 0, 2, 0, 9, 0};  // "+" with nothing to add
  EXPECT_FALSE(lister.DecompileFormula(underflow, text));
}

}  // namespace
}  // namespace sheetrun::formula::testing
