/*
 * Compiles small groups of formulas, passes their code to OrderFormulas and checks the resulting
 * order, the circular flag and the cell reported as always computed. The order holds indexes into
 * the source list, so 0 means the first formula given, whatever its cell. The last case also
 * stores code in that order and recalculates from it.
 */
#include "formula/CalculationOrder.h"

#include <gtest/gtest.h>

#include "FormulaFixture.h"
#include "formula/Recalculation.h"

namespace sheetrun::formula::testing {
namespace {

class Order : public FormulaFixture {
 protected:
  struct Source {
    int column, row;
    const char* text;
  };
  CalculationOrder OrderOf(const std::vector<Source>& sources) {
    codes.clear();
    // codes[i] keeps the code of sources[i] after the return, so an index from the order also
    // selects its code.
    codes.resize(sources.size());
    std::vector<OrderedFormula> formulas;
    for (size_t i = 0; i < sources.size(); ++i) {
      EXPECT_EQ(compiler.CompileFormula(sources[i].text, sources[i].column, sources[i].row, false,
                                        codes[i]),
                0);
      formulas.push_back({sources[i].column, sources[i].row, codes[i]});
    }
    return OrderFormulas(formulas);
  }
  std::vector<std::vector<uint8_t>> codes;
};

// An index missing from the order gives o.order.size(), a place after every real one.
size_t PlaceOf(const CalculationOrder& o, size_t i) {
  return static_cast<size_t>(std::find(o.order.begin(), o.order.end(), i) - o.order.begin());
}

TEST_F(Order, EachFormulaComesAfterWhatItReads) {
  // B1 feeds C1, both feed D1, and D1 feeds E5, so 1, 0, 2, 3 is the one valid order.
  auto o = OrderOf({{3, 1, "B1*2"}, {2, 1, "A1+1"}, {4, 1, "@SUM(B1..C1)"}, {5, 5, "D1&\"\""}});
  ASSERT_TRUE(o.ok);
  EXPECT_FALSE(o.circular);
  EXPECT_EQ(o.always_row, 0);
  ASSERT_EQ(o.order.size(), 4u);
  EXPECT_LT(PlaceOf(o, 1), PlaceOf(o, 0));
  EXPECT_LT(PlaceOf(o, 0), PlaceOf(o, 2));
  EXPECT_LT(PlaceOf(o, 2), PlaceOf(o, 3));
}

TEST_F(Order, CyclesGoLastWithTheirFirstFormulaAlwaysComputed) {
  // A1 and B1 read each other; C1 reads the cycle; D1 and E1 do not.
  auto o = OrderOf({{1, 1, "B1+1"},
                    {2, 1, "A1/2"},
                    {3, 1, "A1*10"},
                    {4, 1, "Z1+1"},
                    {5, 1, "D1*2"},
                    {6, 1, "F1+1"}});
  EXPECT_TRUE(o.circular);
  EXPECT_EQ(o.always_column, 1);
  EXPECT_EQ(o.always_row, 1);
  EXPECT_LT(PlaceOf(o, 3), PlaceOf(o, 0));
  EXPECT_LT(PlaceOf(o, 4), PlaceOf(o, 0));
  EXPECT_LT(PlaceOf(o, 0), PlaceOf(o, 2));
  EXPECT_LT(PlaceOf(o, 1), PlaceOf(o, 2));
  EXPECT_EQ(PlaceOf(o, 5), 5u);  // reads itself: a cycle of one, at the end
}

TEST_F(Order, LongChainsDoNotExhaustTheStack) {
  std::vector<Source> sources;
  static std::vector<std::string> texts;
  texts.clear();
  for (int r = 1; r <= 5000; ++r) texts.push_back("B" + std::to_string(r + 1) + "+1");
  // Pointers are taken only once texts is full, because growth would move the strings and leave
  // earlier pointers dangling.
  for (int r = 1; r <= 5000; ++r) sources.push_back({2, r, texts[r - 1].c_str()});
  auto o = OrderOf(sources);
  ASSERT_EQ(o.order.size(), 5000u);
  // B5000 reads a cell without a formula, so index 4999 leads; B1 waits for the whole chain.
  EXPECT_EQ(o.order.front(), 4999u);
  EXPECT_EQ(o.order.back(), 0u);
}

TEST_F(Order, AnOrderedSheetRecalculatesInOnePass) {
  auto o = OrderOf({{3, 1, "B1*2"}, {2, 1, "A1+1"}});
  for (size_t i : o.order) {
    CodePosition at;
    ASSERT_TRUE(code.Append(codes[i], at));
  }
  cells.SetFlags(2, 1, cellflag::Formula);
  cells.SetFlags(3, 1, cellflag::Formula);
  cells.SetNumber(1, 1, 4);
  Recalculation recalc(evaluator, code, cells);
  recalc.Recalculate();
  // A1 is 4, so B1 becomes 5 and C1 becomes 10.
  EXPECT_EQ(Cell(3, 1).number, 10);
}

}  // namespace
}  // namespace sheetrun::formula::testing
