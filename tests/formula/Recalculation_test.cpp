#include "formula/Recalculation.h"

#include <gtest/gtest.h>

#include <tuple>

#include "FormulaFixture.h"

namespace sheetrun::formula::testing {
namespace {

class Recalc : public FormulaFixture {
 protected:
  Recalc() : recalc(evaluator, code, cells) {}

  void Enter(int column, int row, double v) {
    cells.SetNumber(column, row, v);
    recalc.NoteChangedCell(column, row);
  }

  double Value(int column, int row) { return Cell(column, row).number; }

  Recalculation recalc;
};

TEST_F(Recalc, ComputesOnlyTheDependantsOfChangedCells) {
  // A1 -> B1 -> C1 is a chain; E1 -> D1 is not touched.
  cells.SetNumber(1, 1, 1);
  cells.SetNumber(5, 1, 10);
  AddFormula(2, 1, "A1+1");
  AddFormula(3, 1, "B1*2");
  AddFormula(4, 1, "E1+1");
  recalc.Recalculate();  // loaded: everything
  EXPECT_EQ(recalc.LastComputed(), 3u);
  EXPECT_EQ(Value(3, 1), 4);
  EXPECT_EQ(recalc.ChangedCellCount(), 0);

  cells.SetNumber(5, 1, 20);  // changed behind the table's back: D1 must not follow
  Enter(1, 1, 5);
  recalc.Recalculate();
  EXPECT_EQ(recalc.LastComputed(), 2u);
  EXPECT_EQ(Value(2, 1), 6);
  EXPECT_EQ(Value(3, 1), 12);
  EXPECT_EQ(Value(4, 1), 11);

  recalc.Recalculate();  // nothing changed: nothing computed
  EXPECT_EQ(recalc.LastComputed(), 0u);
}

TEST_F(Recalc, RangeOperandsAndVolatileFunctionsMatch) {
  cells.SetNumber(1, 1, 1);
  cells.SetNumber(1, 2, 2);
  AddFormula(2, 1, "@SUM(A1..A3)");
  AddFormula(3, 1, "@RAND");
  AddFormula(4, 1, "Z1");
  recalc.Recalculate();
  Enter(1, 3, 4);
  recalc.Recalculate();
  EXPECT_EQ(Value(2, 1), 7);
  EXPECT_EQ(recalc.LastComputed(), 2u);  // the sum and @RAND
  recalc.Recalculate();
  EXPECT_EQ(recalc.LastComputed(), 1u);  // @RAND alone
}

// After a load or a save (98) the first entry computes only what depends on it when every result
// was already computed; when results were pending at the save, or the sheet reads itself, it
// computes everything, as a load does.
struct AfterSave {
  const char* what;
  bool pending_at_save;
  bool circular;
  uint64_t computed;
};

class RecalcAfterSave : public Recalc, public ::testing::WithParamInterface<AfterSave> {};

TEST_P(RecalcAfterSave, TheFirstEntryComputesEverythingOnlyWhenResultsWerePending) {
  const AfterSave& c = GetParam();
  cells.SetNumber(1, 1, 1);
  cells.SetNumber(5, 1, 10);
  AddFormula(2, 1, "A1+1");
  AddFormula(3, 1, "B1*2");
  AddFormula(4, 1, "E1+1");
  recalc.SetCircularFlag(c.circular);
  recalc.Recalculate();
  if (c.pending_at_save) Enter(5, 1, 20);
  recalc.MarkSaved();
  EXPECT_EQ(recalc.ChangedCellCount(), Recalculation::kLoaded);
  Enter(1, 1, 5);
  EXPECT_NE(recalc.ChangedCellCount(), Recalculation::kLoaded);
  recalc.Recalculate();
  EXPECT_EQ(recalc.LastComputed(), c.computed);
  EXPECT_EQ(Value(3, 1), 12);
  EXPECT_EQ(Value(4, 1), c.pending_at_save ? 21 : 11);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecalcAfterSave,
                         ::testing::Values(AfterSave{"computed", false, false, 2},
                                           AfterSave{"pending", true, false, 3},
                                           AfterSave{"circular", false, true, 3}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Recalc, ThirtyTwoEntriesComputeEverything) {
  AddFormula(2, 1, "A1");
  AddFormula(3, 1, "Z99+1");
  recalc.Recalculate();
  for (int row = 1; row <= 31; ++row) Enter(1, row, row);
  EXPECT_EQ(recalc.ChangedCellCount(), 31);
  Enter(1, 32, 32);
  EXPECT_EQ(recalc.ChangedCellCount(), Recalculation::kChanged);
  recalc.Recalculate();
  EXPECT_EQ(recalc.LastComputed(), 2u);
  EXPECT_EQ(evaluator.Changes().Count(), 0);
}

TEST_F(Recalc, ComputedCellsFillTheTableUntilEverythingIsComputed) {
  // 40 chained formulas: the table fills with computed cells and the run turns to computing
  // every formula when it passes 31.
  AddFormula(2, 1, "A1+1");
  for (int row = 2; row <= 40; ++row) AddFormula(2, row, "B" + std::to_string(row - 1) + "+1");
  AddFormula(3, 1, "Z5");
  recalc.Recalculate();
  Enter(1, 1, 100);
  recalc.Recalculate();
  EXPECT_EQ(Value(2, 40), 140);
  EXPECT_EQ(recalc.LastComputed(), 41u);
}

TEST_F(Recalc, AFormulaBeforeItsInputLagsOneRecalculation) {
  cells.SetNumber(1, 1, 1);
  AddFormula(3, 1, "B1*10");  // placed before B1's formula
  AddFormula(2, 1, "A1+1");
  recalc.Recalculate();
  recalc.SetChangedCellCount(Recalculation::kChanged);
  recalc.Recalculate();
  EXPECT_EQ(Value(3, 1), 20);
  Enter(1, 1, 5);
  recalc.Recalculate();
  EXPECT_EQ(Value(2, 1), 6);
  EXPECT_EQ(Value(3, 1), 20);  // still the old B1
  recalc.SetChangedCellCount(Recalculation::kChanged);
  recalc.Recalculate();
  EXPECT_EQ(Value(3, 1), 60);
}

TEST_F(Recalc, CircularWorksheetsIterate) {
  cells.SetNumber(1, 1, 0);
  AddFormula(1, 1, "A1+1");
  recalc.SetIterationCount(5);
  recalc.Recalculate();
  EXPECT_EQ(Value(1, 1), 1);  // the flag is clear: one pass
  EXPECT_EQ(recalc.LastPasses(), 1);
  recalc.SetCircularFlag(true);
  recalc.SetAlwaysComputeCell(1, 1);
  recalc.Recalculate();
  EXPECT_EQ(recalc.LastPasses(), 5);
  EXPECT_EQ(Value(1, 1), 6);
}

TEST_F(Recalc, WithNothingChangedTheRunComputesFromTheAlwaysComputedCellOn) {
  cells.SetNumber(1, 1, 1);
  AddFormula(2, 1, "A1+1");  // before the part: computed only for a change
  AddFormula(3, 1, "C1+1");  // the always-computed part starts here
  AddFormula(4, 1, "Z1+1");  // after it, computed with it though it reads nothing computed
  recalc.Recalculate();      // loaded: everything
  cells.SetNumber(2, 1, 100);
  cells.SetNumber(4, 1, 100);
  for (auto [column, computed, c1, d1] :
       {std::tuple{9, 0u, 1.0, 100.0}, std::tuple{3, 2u, 2.0, 1.0}}) {
    recalc.SetAlwaysComputeCell(column, 1);  // I1 has no formula: no part is always computed
    recalc.Recalculate();
    EXPECT_EQ(recalc.LastComputed(), computed) << column;
    EXPECT_EQ(Value(2, 1), 100) << column;
    EXPECT_EQ(Value(3, 1), c1) << column;
    EXPECT_EQ(Value(4, 1), d1) << column;
  }
}

TEST_F(Recalc, IterationConvergesOnACycle) {
  // B1 = A1 / 2 + 1 and A1 = B1: the fixed point is 2.
  AddFormula(1, 1, "B1");
  AddFormula(2, 1, "A1/2+1");
  recalc.SetCircularFlag(true);
  recalc.SetIterationCount(50);
  recalc.SetAlwaysComputeCell(1, 1);
  recalc.Recalculate();
  EXPECT_NEAR(Value(1, 1), 2, 1e-12);
  EXPECT_NEAR(Value(2, 1), 2, 1e-12);
}

TEST_F(Recalc, DivisionByZeroGivesErrAndTheRunGoesOn) {
  cells.SetNumber(1, 1, 0);
  AddFormula(2, 1, "1/A1");
  AddFormula(3, 1, "@ISERR(1/A1)");
  AddFormula(4, 1, "1E300*1E300");
  AddFormula(5, 1, "@ISERR(1E300*1E300)");  // an overflow outside the ten: the formula is ERR
  AddFormula(6, 1, "7");
  recalc.Recalculate();
  EXPECT_EQ(Cell(2, 1).type, VT::kERR);
  EXPECT_EQ(Value(3, 1), 1);
  EXPECT_EQ(Cell(4, 1).type, VT::kERR);
  EXPECT_EQ(Cell(5, 1).type, VT::kERR);
  EXPECT_EQ(Value(6, 1), 7);
  EXPECT_EQ(stack.Top(), 0);
  EXPECT_EQ(recalc.TrapDepth(), 0);
}

TEST_F(Recalc, OverriddenFormulasKeepTheirValue) {
  AddFormula(2, 1, "A1+1");
  cells.SetNumber(2, 1, 42);
  cells.SetFlags(2, 1, cellflag::Override);
  recalc.Recalculate();
  EXPECT_EQ(Value(2, 1), 42);
}

TEST_F(Recalc, ManualModeLeavesDependantsUntilRecalculated) {
  AddFormula(2, 1, "A1*2");
  recalc.Recalculate();
  recalc.SetRecalcMode(0);
  int statusRedraws = 0;
  recalc.SetHooks({nullptr, [&] { ++statusRedraws; }, nullptr, nullptr});
  Enter(1, 1, 4);
  recalc.RecalcIfAutomatic();
  EXPECT_TRUE(recalc.CalcPending());
  EXPECT_EQ(statusRedraws, 1);
  EXPECT_EQ(Value(2, 1), 0);
  recalc.Recalculate();
  EXPECT_FALSE(recalc.CalcPending());
  EXPECT_EQ(Value(2, 1), 8);
  recalc.SetRecalcMode(-1);
  Enter(1, 1, 5);
  recalc.RecalcIfAutomatic();
  EXPECT_EQ(Value(2, 1), 10);
}

TEST_F(Recalc, BoundCodeSurvivesMovedRecords) {
  cells.SetNumber(1, 1, 3);
  AddFormula(2, 1, "A1*A1");
  recalc.Recalculate();
  EXPECT_TRUE(code.Bound());
  cells.BumpGeneration();
  cells.SetNumber(1, 1, 4);
  recalc.NoteChangedCell(1, 1);
  recalc.Recalculate();
  EXPECT_EQ(Value(2, 1), 16);
  evaluator.UnbindCode();
  EXPECT_FALSE(code.Bound());
  std::vector<uint8_t> expect;
  compiler.CompileFormula("A1*A1", 2, 1, false, expect);
  auto page = code.Page(code.Start().page);
  EXPECT_TRUE(std::equal(expect.begin(), expect.end(), page.begin()));
}

TEST_F(Recalc, TrapLevelsAreBounded) {
  for (int i = 0; i < Recalculation::kMaxTrapDepth; ++i) recalc.TrapOn();
  EXPECT_THROW(recalc.TrapOn(), std::logic_error);
  for (int i = 0; i < Recalculation::kMaxTrapDepth; ++i) recalc.TrapOff();
  EXPECT_THROW(recalc.TrapOff(), std::logic_error);
}

TEST_F(Recalc, IntegerFormulasComputeInIntegers) {
  cells.SetNumber(1, 1, 7.4);
  AddFormula(2, 1, "A1/2", true);
  AddFormula(3, 1, "2147483646+1+1", true);
  AddFormula(4, 1, "(-32767-1)/-1", true);
  recalc.Recalculate();
  EXPECT_EQ(Cell(2, 1).type, VT::kLong);
  EXPECT_EQ(Value(2, 1), 3);
  EXPECT_EQ(Cell(3, 1).type, VT::kERR);
  EXPECT_EQ(Value(4, 1), 32768);
}

}  // namespace
}  // namespace sheetrun::formula::testing
