#include "formula/FormulaPlans.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cells/StoreHarness.h"
#include "formula/FormulaEngine.h"

namespace sheetrun::formula {
namespace {

using cells::CellRecord;

// What an input cell holds: the kinds of value the plans compute with, and those they leave to
// the interpreter.
struct Input {
  enum Kind { Real, Long, Text, Blank, Err, NA } kind;
  double real = 0;
  int32_t whole = 0;
};

const std::vector<Input> kInputs = {
    {Input::Long, 0, 0},
    {Input::Long, 0, 1},
    {Input::Long, 0, -1},
    {Input::Long, 0, 50},
    {Input::Long, 0, 32767},
    {Input::Long, 0, -32768},
    {Input::Long, 0, 2147483647},
    {Input::Long, 0, INT32_MIN},
    {Input::Long, 0, 16},
    {Input::Real, 0.5},
    {Input::Real, -2.5},
    {Input::Real, 0.0},
    {Input::Real, -0.0},
    {Input::Real, 1e308},
    {Input::Real, -1e308},
    {Input::Real, 1e-310},
    {Input::Real, 12345.678},
    {Input::Real, 2.675},
    {Input::Real, 15.9},
    {Input::Real, -16.2},
    {Input::Real, 3e9},
    {Input::Real, 50.0000000001},
    {Input::Text},
    {Input::Blank},
    {Input::Err},
    {Input::NA},
};

// Every operation the plans know, in each form the compiler gives it (cell or constant on either
// side, fused or not), with operands that overflow, divide by zero and round out of range; and a
// few the plans must leave alone.
const std::vector<std::string> kFormulas = {
    "+A1+B1",
    "+A1-B1",
    "+A1*B1",
    "+A1/B1",
    "+A1+3",
    "+3-A1",
    "+A1*1.07+3",
    "+2/A1",
    "+A1/7",
    "+A1-32767",
    "+A1*70000",
    "+A1*A1*A1",
    "-A1",
    "-(A1+B1)",
    "+A1=B1",
    "+A1<>B1",
    "+A1<=B1",
    "+A1>=B1",
    "+A1<B1",
    "+A1>B1",
    "+A1>50",
    "+5<A1",
    "@IF(A1,B1,C1)",
    "@IF(A1>50,A1-50,0)",
    "@IF(A1<B1,-B1,A1*2)",
    "@ROUND(A1,B1)",
    "@ROUND(A1/7,2)",
    "@ROUND(A1,-2)",
    "@ROUND(3.14159,A1)",
    "@ROUND(A1*B1,C1)",
    "+A1+B1*C1-A1/B1",
    "@IF(@ROUND(A1,0)=B1,C1,-C1)+1",
    "+A1^2",      // left to the interpreter
    "+A1&\"x\"",  // left to the interpreter
};

class FormulaPlansTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int column = 1; column <= 3; ++column) Set(column, Input{Input::Long, 0, 0});
    std::vector<LoadedFormula> loaded;
    codes.resize(kFormulas.size());
    for (size_t i = 0; i < kFormulas.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      ASSERT_EQ(engine.Compile().CompileFormula(kFormulas[i], kColumn, row, false, codes[i]), 0)
          << kFormulas[i];
      ASSERT_TRUE(s.FillRange(cells::cell_flags::kFormula, kColumn, kColumn, row, row));
      ASSERT_TRUE(s.FillRange(0x0400, kColumn + cells::kFormulaColumnBase,
                              kColumn + cells::kFormulaColumnBase, row, row));
      loaded.push_back({kColumn + cells::kFormulaColumnBase, row, codes[i]});
    }
    ASSERT_TRUE(engine.LoadFormulas(loaded));
  }

  // A1, B1 or C1.
  void Set(int column, const Input& v) {
    if (!s.FindCell(column, 1)) {
      const uint16_t flags = v.kind == Input::Text ? 0x0600 : 0;
      ASSERT_TRUE(s.FillRange(flags, column, column, 1, 1));
      ASSERT_TRUE(s.FindCell(column, 1));
    }
    CellRecord r = s.FoundRecord();
    if (v.kind == Input::Text) {
      // A text cell stays one: its record changes kind only through the text storage.
      if (!cells::IsTextKind(r.flags)) return;
      ASSERT_TRUE(s.StoreCellText("label"));
      return;
    }
    if (cells::IsTextKind(r.flags)) return;
    switch (v.kind) {
      case Input::Real:
        r.flags = cells::WithKind(cells::WithState(r.flags, cells::ValueState::kPlain),
                                  cells::CellKind::kNumber);
        r.SetNumber(v.real);
        break;
      case Input::Long:
        r.flags = cells::WithKind(cells::WithState(r.flags, cells::ValueState::kPlain),
                                  cells::CellKind::kLong);
        r.SetLong(v.whole);
        r.SetWord(2, 0);
        break;
      case Input::Blank:
        r.flags = cells::WithState(r.flags, cells::ValueState::kBlank);
        break;
      case Input::Err:
        r.flags = cells::WithState(r.flags, cells::ValueState::kErr);
        break;
      default:
        r.flags = cells::WithState(r.flags, cells::ValueState::kNA);
        break;
    }
    s.WriteRecordAt(s.Found().Position(), r);
  }

  // Every formula computed once, the one way or the other; each result's flags and payload.
  std::vector<std::array<uint8_t, 10>> Results(bool plans) {
    engine.Eval().UsePlans(plans);
    engine.Recalc().SetChangedCellCount(Recalculation::kChanged);
    engine.Recalc().Recalculate();
    std::vector<std::array<uint8_t, 10>> out;
    for (size_t i = 0; i < kFormulas.size(); ++i) {
      EXPECT_TRUE(s.FindCell(kColumn, static_cast<int>(i) + 1));
      const CellRecord r = s.FoundRecord();
      std::array<uint8_t, 10> bytes{};
      std::memcpy(bytes.data(), &r.flags, 2);
      std::memcpy(bytes.data() + 2, r.payload.data(), 8);
      out.push_back(bytes);
    }
    return out;
  }

  static constexpr int kColumn = 5;
  cells::testing::StoreHarness harness;
  FormulaEngine engine{harness.store};
  cells::CellStore& s = harness.store;
  std::vector<std::vector<uint8_t>> codes;
};

TEST_F(FormulaPlansTest, EveryOperationGivesTheInterpretersResultForEveryKindOfValue) {
  engine.Eval().UsePlans(true);
  // All but the two the plans do not model have one.
  EXPECT_EQ(engine.Eval().PlanCount(), kFormulas.size() - 2);
  // With plain numbers that overflow nothing, the plans compute every one of them.
  Set(1, Input{Input::Long, 0, 5});
  Set(2, Input{Input::Real, 2.5});
  Set(3, Input{Input::Long, 0, 1});
  Results(true);
  EXPECT_EQ(engine.Eval().PlannedCount(), kFormulas.size() - 2);
  std::mt19937 random(20261225);
  std::uniform_int_distribution<size_t> pick(0, kInputs.size() - 1);
  for (int trial = 0; trial < 400; ++trial) {
    const Input a = kInputs[pick(random)], b = kInputs[pick(random)], c = kInputs[pick(random)];
    Set(1, a);
    Set(2, b);
    Set(3, c);
    const auto interpreted = Results(false);
    const auto planned = Results(true);
    for (size_t i = 0; i < kFormulas.size(); ++i)
      ASSERT_EQ(planned[i], interpreted[i])
          << kFormulas[i] << " with A1 kind " << a.kind << " " << a.real << "/" << a.whole
          << ", B1 kind " << b.kind << " " << b.real << "/" << b.whole << ", C1 kind " << c.kind
          << " " << c.real << "/" << c.whole;
  }
}

TEST_F(FormulaPlansTest, AnOverriddenFormulaKeepsItsValue) {
  Set(1, Input{Input::Long, 0, 7});
  ASSERT_TRUE(s.FindCell(kColumn, 1));
  CellRecord r = s.FoundRecord();
  r.flags |= cells::cell_flags::kOverride;
  r.flags = cells::WithKind(cells::WithState(r.flags, cells::ValueState::kPlain),
                            cells::CellKind::kNumber);
  r.SetNumber(99);
  s.WriteRecordAt(s.Found().Position(), r);
  const auto planned = Results(true);
  const auto interpreted = Results(false);
  EXPECT_EQ(planned, interpreted);
  ASSERT_TRUE(s.FindCell(kColumn, 1));
  EXPECT_EQ(s.FoundRecord().Number(), 99);
}

TEST_F(FormulaPlansTest, CodeThatIsNoLongerBoundHasNoPlans) {
  engine.Eval().UsePlans(true);
  ASSERT_GT(engine.Eval().PlanCount(), 0u);
  // The code taken in its stored form goes back to its address form, and the plans with it.
  engine.StoredFormulas();
  EXPECT_EQ(engine.Eval().PlanCount(), 0u);
  engine.Recalc().SetChangedCellCount(Recalculation::kChanged);
  engine.Recalc().Recalculate();
  EXPECT_EQ(engine.Eval().PlanCount(), kFormulas.size() - 2);
}

}  // namespace
}  // namespace sheetrun::formula
