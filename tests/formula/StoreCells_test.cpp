/*
 * Runs formulas against the cell store, from compiled bytes to stored results. The first fixture
 * wires the adapter, code area, evaluator, compiler and recalculation by hand; the second takes
 * them from one engine object and loads code into formula records. Cells are written straight to
 * the store, so a test has to report a change to the recalculation itself. Recalculating binds
 * cell operands to record positions, and the tests check that the code returns to its address form
 * when those positions no longer hold.
 */
#include "formula/StoreCells.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"
#include "commands/RangeNames.h"
#include "formula/Compiler.h"
#include "formula/Evaluator.h"
#include "formula/Recalculation.h"
#include "formula/TextEvaluator.h"
#include "formula/ValueOps.h"

namespace sheetrun::formula {
namespace {

using cells::CellRecord;

// The engine over the real cell store.
class OverStore : public ::testing::Test {
 protected:
  OverStore()
      : adapter(harness.store),
        evaluator(harness.stack(), adapter, code),
        compiler(adapter, settings),
        recalc(evaluator, code, adapter),
        typed(evaluator, compiler) {
    // The evaluator is built with the adapter, so the link back can be set only once both exist.
    adapter.SetEvaluator(&evaluator);
  }

  void Number(int column, int row, double v) {
    auto& s = harness.store;
    // Only a missing cell is filled in, because a new cell can move records and unbind the code;
    // an existing one is rewritten where it stands.
    if (!s.FindCell(column, row)) {
      ASSERT_TRUE(s.FillRange(0, column, column, row, row));
      ASSERT_TRUE(s.FindCell(column, row));
    }
    // This reads the cell that the last FindCell reached, which is why a freshly filled cell is
    // searched for again.
    CellRecord r = s.FoundRecord();
    r.flags = cells::WithKind(cells::WithState(r.flags, cells::ValueState::kPlain),
                              cells::CellKind::kNumber);
    r.SetNumber(v);
    s.WriteRecordAt(s.Found().Position(), r);
  }

  void Label(int column, int row, std::string_view text) {
    auto& s = harness.store;
    ASSERT_TRUE(s.FillRange(0x0600, column, column, row, row));
    ASSERT_TRUE(s.FindCell(column, row));
    ASSERT_TRUE(s.StoreCellText(text));
  }

  void Formula(int column, int row, const std::string& text) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(compiler.CompileFormula(text, column, row, false, bytes), 0);
    CodePosition at;
    // Code is appended, so the order of calls is the order in which formulas are computed; a
    // formula should be entered after those it reads.
    ASSERT_TRUE(code.Append(bytes, at));
    auto& s = harness.store;
    ASSERT_TRUE(s.FillRange(cells::cell_flags::kFormula, column, column, row, row));
  }

  CellRecord Record(int column, int row) {
    // ASSERT cannot be used in a function that returns a value, so a missing cell is reported and
    // the run goes on.
    EXPECT_TRUE(harness.store.FindCell(column, row));
    return harness.store.FoundRecord();
  }

  std::string Text(int column, int row) {
    CellRecordView v;
    StorePosition p;
    std::string out;
    if (adapter.Find(column, row, v, p)) adapter.ReadText(v, p, out);
    return out;
  }

  // Declared first because the adapter and the evaluator are built on its store and stack, and
  // members are constructed in order of declaration. The derived type opens the builder's stack,
  // so text pushed by the builder is what the evaluator finds.
  struct Harness : cells::testing::StoreHarness {
    cells::ValueStack& stack() { return builder.Stack(); }
  } harness;
  StoreCells adapter;
  CodeArea code;
  ReaderSettings settings;
  Evaluator evaluator;
  Compiler compiler;
  Recalculation recalc;
  TextEvaluator typed;
};

TEST_F(OverStore, FormulasRecalculateInTheStore) {
  Number(1, 1, 3);
  Number(1, 2, 4);
  Label(1, 3, "a longer label text");
  Formula(2, 1, "A1*A2");
  // The label counts as zero in the sum: 3 + 4 + 0 + 12 = 19, and with A1 at 5 it is 5 + 4 + 0 +
  // 20 = 29.
  Formula(2, 2, "@SUM(A1..A3)+B1");
  Formula(2, 3, "A3&\"!\"");
  Formula(2, 4, "1/0.0");
  recalc.Recalculate();
  EXPECT_TRUE(code.Bound());
  EXPECT_EQ(Record(2, 1).Number(), 12);
  EXPECT_EQ(cells::KindOf(Record(2, 2).flags), cells::CellKind::kNumber);
  EXPECT_EQ(Record(2, 2).Number(), 19);
  EXPECT_EQ(Text(2, 3), "a longer label text!");
  EXPECT_EQ(cells::StateOf(Record(2, 4).flags), cells::ValueState::kErr);

  Number(1, 1, 5);
  recalc.NoteChangedCell(1, 1);
  recalc.Recalculate();
  EXPECT_EQ(Record(2, 1).Number(), 20);
  EXPECT_EQ(Record(2, 2).Number(), 29);
  EXPECT_EQ(harness.stack().Top(), 0);
}

TEST_F(OverStore, MovingRecordsReturnsTheCodeToItsAddressForm) {
  Number(1, 5, 2);
  Formula(3, 5, "A5+1");
  recalc.Recalculate();
  ASSERT_TRUE(code.Bound());
  uint64_t before = adapter.Generation();
  Number(1, 1, 7);  // a new cell before A5 moves the records after it
  EXPECT_FALSE(code.Bound());
  EXPECT_NE(adapter.Generation(), before);
  Number(1, 5, 10);
  recalc.NoteChangedCell(1, 5);
  recalc.Recalculate();
  EXPECT_EQ(Record(3, 5).Number(), 11);
}

TEST_F(OverStore, PositionsReadBackTheirAddress) {
  Number(4, 9, 1);
  CellRecordView v;
  StorePosition p;
  ASSERT_TRUE(adapter.Find(4, 9, v, p));
  int column = 0, row = 0;
  ASSERT_TRUE(adapter.AddressOf(p, column, row));
  EXPECT_EQ(column, 4);
  EXPECT_EQ(row, 9);
  EXPECT_FALSE(adapter.At(StorePosition{4000, 0}, v));
  EXPECT_FALSE(adapter.At(StorePosition{0, 5}, v));
}

TEST_F(OverStore, TypedEntriesReadTheStore) {
  Number(1, 1, 2.5);
  Label(2, 1, "xy");
  // The typed text is pushed on the stack and its result takes its place, so a single Pop clears
  // it. A1 * 2 is 5, and one decimal makes it 5.0.
  harness.builder.PushText("@UPPER(B1)&@STRING(A1*2,1)");
  EXPECT_EQ(typed.EvaluateText(), 0);
  EXPECT_EQ(harness.stack().TopText(), "XY5.0");
  harness.stack().Pop();
}

TEST_F(OverStore, TypedFormulasFindTheWorksheetsRangeNames) {
  commands::RangeNames names(harness.store, harness.builder);
  Number(1, 1, 2.5);
  Number(1, 2, 4);
  Number(1, 3, 10);
  ASSERT_EQ(names.DefineName("price", {1, 1, 1, 1}), commands::DefineResult::kDefined);
  ASSERT_EQ(names.DefineName("TOTALS", {1, 1, 1, 3}), commands::DefineResult::kDefined);
  auto evaluate = [&](std::string_view text) {
    harness.builder.PushText(text);
    const int result = typed.EvaluateText();
    const double value = result == 0 ? values::NumberOf(harness.stack().TopLevel()) : -1;
    harness.stack().Pop();
    return std::pair{result, value};
  };
  // Without the table a name is no reference.
  EXPECT_NE(evaluate("+PRICE*2").first, 0);
  adapter.SetNameLookup(&names);
  EXPECT_EQ(evaluate("+PRICE*2"), std::pair(0, 5.0));
  EXPECT_EQ(evaluate("+@SUM(TOTALS)"), std::pair(0, 16.5));
  EXPECT_EQ(evaluate("+@SUM(totals)-price"), std::pair(0, 14.0));
  EXPECT_NE(evaluate("+@SUM(NOSUCH)").first, 0);
}

}  // namespace
}  // namespace sheetrun::formula

#include "formula/FormulaEngine.h"

namespace sheetrun::formula {
namespace {

// A1 a number, B1 = A1+1 and B2 = B1*3 with their formula records, compiled but not loaded.
class TwoFormulas : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.FillRange(0, 1, 1, 1, 1));
    ASSERT_TRUE(s.FillRange(cells::cell_flags::kFormula, 2, 2, 1, 2));
    // The formula record of a cell lies 536 columns to the right, so column 2 has its record in
    // column 538.
    ASSERT_TRUE(s.FillRange(0x0400, 2 + 536, 2 + 536, 1, 2));
    ASSERT_EQ(engine.Compile().CompileFormula("A1+1", 2, 1, false, first), 0);
    ASSERT_EQ(engine.Compile().CompileFormula("B1*3", 2, 2, false, second), 0);
  }

  cells::testing::StoreHarness harness;
  FormulaEngine engine{harness.store};
  cells::CellStore& s = harness.store;
  std::vector<uint8_t> first, second;
};

TEST_F(TwoFormulas, LoadIntoTheirRecords) {
  std::vector<LoadedFormula> formulas = {{538, 1, first}, {538, 2, second}};
  ASSERT_TRUE(engine.LoadFormulas(formulas));
  ASSERT_TRUE(s.FindCell(538, 2));
  EXPECT_EQ(s.FoundRecord().Word(0), second.size());
  // The second code begins where the first ends, so this word equals the first length.
  EXPECT_EQ(s.FoundRecord().Word(2), first.size());
  engine.Recalc().Recalculate();
  ASSERT_TRUE(s.FindCell(2, 2));
  // A1 was filled but given no number, so it counts as 0: (0 + 1) * 3 = 3.
  EXPECT_EQ(s.FoundRecord().Number(), 3);

  // A formula that names another cell than its record's, or holds bound operands, is refused.
  std::vector<LoadedFormula> wrong = {{539, 1, first}};
  EXPECT_FALSE(engine.LoadFormulas(wrong));
  std::vector<uint8_t> positioned = {1, 1, 1, 1, 0, 5, 0, 7, 1, 0, 0, 0};  // 263 inside
  std::vector<LoadedFormula> badCode = {{538, 1, positioned}};
  EXPECT_FALSE(engine.LoadFormulas(badCode));
  // A refused load leaves no code behind, not even that of the load that succeeded before.
  EXPECT_TRUE(engine.Code().Empty());
}

TEST_F(TwoFormulas, LoadedAgainKeepNothingOfTheOldBinding) {
  // A program loaded in place of another (File Retr): the old code was bound by its
  // recalculation, the new code lies at other places.
  std::vector<LoadedFormula> old_formulas = {{538, 1, first}, {538, 2, second}};
  ASSERT_TRUE(engine.LoadFormulas(old_formulas));
  engine.Recalc().Recalculate();
  ASSERT_TRUE(engine.Code().Bound());

  std::vector<uint8_t> longer, other;
  // A longer first formula shifts the second one, so places kept from the old binding would point
  // into the wrong bytes.
  ASSERT_EQ(engine.Compile().CompileFormula("2+A1+A1+A1", 2, 1, false, longer), 0);
  ASSERT_EQ(engine.Compile().CompileFormula("B1*5", 2, 2, false, other), 0);
  std::vector<LoadedFormula> new_formulas = {{538, 1, longer}, {538, 2, other}};
  ASSERT_TRUE(engine.LoadFormulas(new_formulas));
  // Loading binds the new code to its own cells' places.
  EXPECT_TRUE(engine.Code().Bound());
  // What a new cell does to bound code: nothing of the old places is written into the new code.
  engine.Eval().UnbindCode();
  std::vector<uint8_t> expected = longer;
  expected.insert(expected.end(), other.begin(), other.end());
  auto page = engine.Code().Page(engine.Code().Start().page);
  // The page may be longer than the code, so just the expected length is compared.
  ASSERT_GE(page.size(), expected.size());
  EXPECT_EQ(std::vector<uint8_t>(page.begin(), page.begin() + static_cast<long>(expected.size())),
            expected);
  engine.Recalc().SetChangedCellCount(Recalculation::kChanged);  // as a loaded program starts
  engine.Recalc().Recalculate();
  ASSERT_TRUE(s.FindCell(2, 2));
  EXPECT_EQ(s.FoundRecord().Number(), 10);  // (2 + 0 + 0 + 0) * 5
}

}  // namespace
}  // namespace sheetrun::formula
