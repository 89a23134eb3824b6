/*
 * Evaluates formula text and compares the type, number and text of the result with what is
 * expected, mostly from tables. The type matters as much as the value, since the same number can
 * come back as integer, long or real. Cases that read cells fill them first, and those about bad
 * input also check the error position, where 0 means none. The last two cases replace the link
 * hook and run hand-written code directly on the evaluator.
 */
#include <gtest/gtest.h>

#include "FormulaFixture.h"

namespace sheetrun::formula::testing {
namespace {

class Evaluate : public FormulaFixture {};

// Powers group from the left, so 2^3^2 is 8^2 = 64, and a leading minus binds tighter than a
// power, so -2^2 is 4. #NOT# applies after a comparison: #NOT#1=2 negates 1=2 and gives 1.
TEST_F(Evaluate, OrderOfOperations) {
  const Expect cases[] = {
      {"1-2*3-4", VT::kInteger, -9},
      {"8-2-1", VT::kInteger, 5},
      {"2^3^2", VT::kReal, 64},
      {"-2^2", VT::kReal, 4},
      {"1+2&3", VT::kERR},
      {"(1+2)*3", VT::kInteger, 9},
      {"2*(3+4)-1", VT::kInteger, 13},
      {"1<2#AND#2<3", VT::kInteger, 1},
      {"#NOT#1=2", VT::kInteger, 1},
      {"#not# 1=1 #or# 0", VT::kInteger, 0},
      {"+-+3", VT::kInteger, -3},
      {"10/4", VT::kReal, 2.5},
      {"2*3^2", VT::kReal, 18},
      {"1+2=3", VT::kInteger, 1},
      {"5-(3-1)", VT::kInteger, 3},
      {"2^-1", VT::kReal, 0.5},
      {"100-(2*(3+(4*5)))", VT::kInteger, 54},
  };
  EXPECT_FORMULAS(cases);
}

// Results widen when they no longer fit: 32767+1 becomes a long and 2147483647+1 a real. Text
// counts as 0, which makes 5/"a" a division by zero, and ERR wins over NA on either side.
TEST_F(Evaluate, IntegerAndRealArithmetic) {
  const Expect cases[] = {
      {"32767+1", VT::kLong, 32768},
      {"-32768-1", VT::kLong, -32769},
      {"300*300", VT::kLong, 90000},
      {"-(-32767-1)", VT::kLong, 32768},
      {"2147483647+1", VT::kReal, 2147483648.0},
      {"7/2", VT::kReal, 3.5},
      {"1/0", VT::kERR},
      {"1/0.0", VT::kERR},
      {"0.1+0.2", VT::kReal, 0.30000000000000004},
      {"1E308*10", VT::kERR},
      {"5-5.0", VT::kLong, 0},
      {"3*1.5", VT::kReal, 4.5},
      {"\"a\"+5", VT::kInteger, 5},
      {"\"a\"*5", VT::kInteger, 0},
      {"5/\"a\"", VT::kERR},
      {"@ERR+@NA", VT::kERR},
      {"@NA+@ERR", VT::kERR},
      {"@NA*2", VT::kNA},
      {"(-8)^(1/3)", VT::kERR},
      {"0^-1", VT::kERR},
  };
  EXPECT_FORMULAS(cases);
}

// Text compares without regard to case and equals 0 against a number. "&" joins only text with
// text, so "a"&1 is ERR, while NA passes through.
TEST_F(Evaluate, ComparisonsLogicAndText) {
  const Expect cases[] = {
      {"\"abc\"=\"ABC\"", VT::kInteger, 1},
      {"\"ab\"<\"abc\"", VT::kInteger, 1},
      {"\"b\">\"abc\"", VT::kInteger, 1},
      {"\"x\"=0", VT::kInteger, 1},
      {"-0.0=0", VT::kInteger, 1},
      {"2<>2.0", VT::kInteger, 0},
      {"@NA=1", VT::kNA},
      {"@ERR=@NA", VT::kERR},
      {"1#AND#@NA", VT::kNA},
      {"@NA#OR#@ERR", VT::kERR},
      {"\"a\"#OR#0", VT::kInteger, 0},
      {"0.5#AND#2", VT::kInteger, 1},
      {"\"a\"&\"b\"", VT::kText, 0, "ab"},
      {"\"a\"&1", VT::kERR},
      {"\"a\"&@NA", VT::kNA},
      {"\"a\"\"b\"", VT::kText, 0, "a\"b"},
      {"\"\"&\"\"", VT::kText, 0, ""},
      {"@UPPER(\"x\")&\"y\"&@LOWER(\"Z\")", VT::kText, 0, "Xyz"},
  };
  EXPECT_FORMULAS(cases);
}

TEST_F(Evaluate, CellsInFormulas) {
  cells.SetText(1, 1, "label");
  cells.SetNumber(2, 1, 2);
  cells.SetLong(3, 1, 40000);
  cells.SetState(4, 1, ValueState::NA);
  cells.SetState(5, 1, ValueState::Err);
  cells.SetText(6, 1, "");
  cells.SetState(6, 1, ValueState::Blank);
  // The type follows the cell: B1 holds a real, so B1-1 is real, while C1*2 stays long. 1-B1,
  // 10/B1 and 3^B1 would show operands swapped when the cell stands on the right. A range used as
  // a value gives its upper left cell, here "label".
  const Expect cases[] = {
      {"A1+B1", VT::kReal, 2},
      {"A1&B1", VT::kERR},
      {"A1&\"!\"", VT::kText, 0, "label!"},
      {"C1*2", VT::kLong, 80000},
      {"D1+1", VT::kNA},
      {"E1+D1", VT::kERR},
      {"Z99+1", VT::kInteger, 1},
      {"F1", VT::kText, 0, ""},
      {"F1+1", VT::kInteger, 1},
      {"+A1..B2", VT::kText, 0, "label"},
      {"$B$1*3", VT::kReal, 6},
      {"b1-1", VT::kReal, 1},
      {"1-B1", VT::kReal, -1},
      {"10/B1", VT::kReal, 5},
      {"B1^3", VT::kReal, 8},
      {"3^B1", VT::kReal, 9},
      {"(1+B1)-(2*B1)", VT::kReal, -1},
  };
  EXPECT_FORMULAS(cases);
}

TEST_F(Evaluate, TypedNumbersNeverReachTheCompiler) {
  const Expect cases[] = {
      {"", VT::kInteger, 0},     {"1,234", VT::kInteger, 1234}, {"(5)", VT::kInteger, -5},
      {"1 1/2", VT::kReal, 1.5}, {"$5", VT::kInteger, 5},       {"1E+3", VT::kLong, 1000},
      {"5%", VT::kReal, 0.05},
  };
  EXPECT_FORMULAS(cases);
  int error = 0;
  // A comma must set off three digits, so 1,234 is accepted and this is not.
  Eval("1,23", &error);
  EXPECT_NE(error, 0);
}

TEST_F(Evaluate, CompileErrorsGiveThePosition) {
  // Positions count from 1, and one past the end means that something is missing: "1+" gives 3. A
  // wrong argument count points at the character where it shows, such as the second comma of
  // @MOD(1,2,3) at 9.
  struct Case {
    const char* text;
    int position;
  } cases[] = {
      {"@SUM A1", 6}, {"@PI()", 4}, {"@MOD(1)", 7}, {"@MOD(1,2,3)", 9}, {"1+", 3},
      {"(1", 3},      {"1)", 2},    {"()", 2},      {"\"abc", 5},       {"@NOPE(1)", 1},
      {"1 2", 1},     {"A1 B1", 1}, {"*2", 1},      {"@SUM()", 6},      {"@NPV(0.1,2)", 11},
  };
  for (const auto& c : cases) {
    int error = 0;
    Shown s = Eval(c.text, &error);
    EXPECT_EQ(error, c.position) << c.text;
    EXPECT_EQ(s.type, VT::kText) << c.text;  // the text stays in place
  }
  int error = 0;
  EXPECT_EQ(Eval("@sum(1,2)", &error).number, 3);
  EXPECT_EQ(error, 0);
}

// The index counts from zero and drops its fraction, so 1.9 picks the second value; an index below
// zero or past the last value gives ERR. The 1/0 in an unchosen branch must leave no trace in the
// result.
TEST_F(Evaluate, ChooseEvaluatesOnlyTheChosenBranch) {
  const Expect cases[] = {
      {"@CHOOSE(0,10,20,30)", VT::kInteger, 10},
      {"@CHOOSE(2,10,20,30)", VT::kInteger, 30},
      {"@CHOOSE(3,10,20,30)", VT::kERR},
      {"@CHOOSE(-1,10,20)", VT::kERR},
      {"@CHOOSE(1.9,10,20)", VT::kInteger, 20},
      {"@CHOOSE(@NA,1,2)", VT::kNA},
      {"@CHOOSE(1,1/0,\"b\")&\"c\"", VT::kText, 0, "bc"},
      {"1+@CHOOSE(1,2,3+4)*2", VT::kInteger, 15},
      {"@CHOOSE(1,@CHOOSE(0,1,2),@CHOOSE(1,3,4))", VT::kInteger, 4},
  };
  EXPECT_FORMULAS(cases);
}

TEST_F(Evaluate, DeepFormulasAreRefusedOrEndInErr) {
  // Reordering keeps nested sums shallow; "&" is never reordered, so each nested right-hand
  // join needs one more level.
  std::string shallow;
  for (int i = 0; i < 60; ++i) shallow += "1+(";
  shallow += "1";
  for (int i = 0; i < 60; ++i) shallow += ")";
  EXPECT_EQ(Eval(shallow).number, 61);
  std::string deep;
  for (int i = 0; i < 60; ++i) deep += "\"x\"&(";
  deep += "\"x\"";
  for (int i = 0; i < 60; ++i) deep += ")";
  int error = 0;
  // Sixty nested joins are refused with an error position, while the thirty below still compile
  // and give 31 letters.
  Eval(deep, &error);
  EXPECT_NE(error, 0);
  std::string fine;
  for (int i = 0; i < 30; ++i) fine += "\"x\"&(";
  fine += "\"x\"";
  for (int i = 0; i < 30; ++i) fine += ")";
  EXPECT_EQ(Eval(fine).text, std::string(31, 'x'));
  // Texts that together would pass the text area end in ERR, never past it.
  std::string text = "@REPEAT(\"x\",240)";
  std::string many;
  // The joins nest to the right, so all 35 texts, 8400 characters together, are pending before the
  // first join. ERR shows that the formula compiled and failed while running, since a refused
  // entry would come back as text.
  for (int i = 0; i < 34; ++i) many += text + "&(";
  many += text;
  for (int i = 0; i < 34; ++i) many += ")";
  EXPECT_EQ(Eval(many).type, VT::kERR);
}

}  // namespace
}  // namespace sheetrun::formula::testing

namespace sheetrun::formula::testing {
namespace {

TEST_F(Evaluate, FileLinkEntriesGoToTheLinkHook) {
  EXPECT_EQ(Eval("+<<budget.wk1>>A1").type, VT::kERR);  // no worksheet-files layer: ERR
  std::string file, reference;
  // The hook gets the name between the brackets and the reference after them. It returns true only
  // after pushing the result; false turns the entry into ERR.
  typed.SetLinkHook([&](std::string_view f, std::string_view r) {
    file = f;
    reference = r;
    values::SetInteger(stack.Push(), 42);
    return true;
  });
  EXPECT_EQ(Eval("<<budget.wk1>>TOTAL").number, 42);
  EXPECT_EQ(file, "budget.wk1");
  EXPECT_EQ(reference, "TOTAL");
  typed.SetLinkHook([](std::string_view, std::string_view) { return false; });
  EXPECT_EQ(Eval("+<<missing>>A1").type, VT::kERR);
  int error = 0;
  EXPECT_EQ(Eval("<<a>>", &error).type, VT::kText);  // no reference: not a link
  EXPECT_NE(error, 0);
}

TEST_F(Evaluate, StoreOpcodesCreateTheirCell) {
  // 505 stores the top value into the named cell, creating it; 504 into the target registers.
  const uint8_t code[] = {5, 0, 7, 0, 0xF9, 1, 4, 9, 0, 5, 0, 8, 0, 0xF8, 1, 5, 0, 1, 0, 0xFC, 1};
  // Opcode 504 carries no cell of its own, so the target has to be set before the code runs.
  evaluator.SetStoreTarget(6, 2);
  stack.SetTop(0);
  evaluator.EvaluateExpression(code);
  // Three constants go in and only the last one, 1, remains, so each store takes its value off the
  // stack.
  EXPECT_EQ(stack.Top(), 1);
  EXPECT_EQ(Top().number, 1);
  stack.SetTop(0);
  // The column byte 4 in the code means column 5, since columns are stored less one.
  EXPECT_EQ(Cell(5, 9).number, 7);
  EXPECT_EQ(Cell(6, 2).number, 8);
}

}  // namespace
}  // namespace sheetrun::formula::testing
