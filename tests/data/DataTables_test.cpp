#include "data/DataTables.h"

#include "data/DataFixture.h"

namespace sheetrun::data {
namespace {

using testing::R;

class DataTablesTest : public testing::DataFixture {
 protected:
  DataTablesTest() { Number(1, 1, 7); }  // the input cell A1, with its own value

  TableList list;
  DataTables tables{
      DataTables::Parts{cells, screen, list, engine.Recalc(), engine.Typed(), addresses}};
};

TEST_F(DataTablesTest, AOneWayTableComputesItsFormulasForEachInputAndPutsTheInputBack) {
  Formula(3, 2, "A1*2");
  Formula(4, 2, "A1+100");
  Load();
  for (int r = 3; r <= 5; ++r) Number(2, r, r - 2);
  list.Single() = {R(2, 2, 4, 5), TableKind::kOneWay};
  list.input1 = {1, 1};
  EXPECT_TRUE(tables.Fill(0));
  EXPECT_EQ(Column(3, 3, 5), (std::vector<std::string>{"2", "4", "6"}));
  EXPECT_EQ(Column(4, 3, 5), (std::vector<std::string>{"101", "102", "103"}));
  EXPECT_EQ(Value(1, 1), 7);
  EXPECT_EQ(Value(3, 2), 14) << "recalculated with the input cell's own value";
  EXPECT_FALSE(At(1, 1).flags & cells::cell_flags::kOverride);
}

TEST_F(DataTablesTest, ALabelInAFormulasPlaceIsEvaluatedAsAFormula) {
  Label(3, 2, "+A1*2");
  Label(4, 2, "no formula");
  for (int r = 3; r <= 4; ++r) Number(2, r, r);
  list.Single() = {R(2, 2, 4, 4), TableKind::kOneWay};
  list.input1 = {1, 1};
  EXPECT_TRUE(tables.Fill(0));
  EXPECT_EQ(Column(3, 3, 4), (std::vector<std::string>{"6", "8"}));
  EXPECT_EQ(Column(4, 3, 4), (std::vector<std::string>{"ERR", "ERR"}));
}

TEST_F(DataTablesTest, ATwoWayTableTakesItsRowAndColumnValues) {
  Number(1, 2, 1);  // input cell 2: A2
  Formula(2, 2, "A1*A2");
  Load();
  for (int r = 3; r <= 4; ++r) Number(2, r, r);       // 3, 4 for A1
  for (int c = 3; c <= 5; ++c) Number(c, 2, c * 10);  // 30, 40, 50 for A2
  list.Single() = {R(2, 2, 5, 4), TableKind::kTwoWay};
  list.input1 = {1, 1};
  list.input2 = {1, 2};
  EXPECT_TRUE(tables.Fill(0));
  EXPECT_EQ(Column(3, 3, 4), (std::vector<std::string>{"90", "120"}));
  EXPECT_EQ(Column(5, 3, 4), (std::vector<std::string>{"150", "200"}));
  EXPECT_EQ(Value(1, 1), 7);
  EXPECT_EQ(Value(1, 2), 1);
  EXPECT_EQ(Value(2, 2), 7);
}

TEST_F(DataTablesTest, TheInputCellsComeBackOnEveryWayOut) {
  Formula(3, 2, "A1*2");
  Load();
  for (int r = 3; r <= 5; ++r) Number(2, r, r);
  list.Single() = {R(2, 2, 3, 5), TableKind::kOneWay};
  list.input1 = {1, 1};
  // Ctrl+Break after the first row.
  screen.break_pressed = true;
  EXPECT_FALSE(tables.Fill(0));
  EXPECT_EQ(Column(3, 3, 5), (std::vector<std::string>{"6", "-", "-"}));
  EXPECT_EQ(Value(1, 1), 7);
  // A protected result cell: its message, and the input back.
  screen.break_pressed = false;
  protection.GlobalProtection() = 1;
  InputCells(R(3, 3, 3, 3));
  EXPECT_FALSE(tables.Fill(0));
  EXPECT_EQ(screen.messages, (std::vector<int>{entry::kMsgProtectedCell}));
  EXPECT_EQ(Column(3, 3, 4), (std::vector<std::string>{"6", "-"}));
  EXPECT_EQ(Value(1, 1), 7);
  // An input cell that was missing is missing again.
  protection.GlobalProtection() = 0;
  list.input1 = {6, 6};
  EXPECT_TRUE(tables.Fill(0));
  EXPECT_FALSE(At(6, 6).exists);
}

TEST_F(DataTablesTest, StoredTablesNameTheirInputCellsInLabelsBesideThem) {
  Formula(3, 2, "A1+1");
  Load();
  Number(2, 3, 5);
  Label(1, 3, "a1");  // left of the table's second row
  // Define a stored one-way table B2..C3: it is filled at once.
  screen.menus = {3};
  screen.ranges = {R(2, 2, 3, 3)};
  EXPECT_TRUE(tables.Run());
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(Value(3, 3), 6);
  // F8 on the label cell chooses it; away from every table there is no single table.
  EXPECT_EQ(tables.ChooseTable({1, 3}), 1);
  EXPECT_EQ(tables.ChooseTable({3, 3}), 1);
  EXPECT_EQ(tables.ChooseTable({9, 9}), std::nullopt);
  screen.pointer = {9, 9};
  tables.Recompute();
  EXPECT_EQ(screen.messages, (std::vector<int>{DataTables::kMsgNotInTable}));
  // A label that names no cell: its message with the label's address, nothing filled.
  Label(1, 3, "total");
  Number(3, 3, 0);
  screen.messages.clear();
  EXPECT_FALSE(tables.Fill(1));
  EXPECT_EQ(screen.messages, (std::vector<int>{DataTables::kMsgInvalidCell}));
  EXPECT_EQ(screen.message_texts, (std::vector<std::string>{"A3"}));
  EXPECT_EQ(Value(3, 3), 0);
  // Delete at the pointer removes it.
  screen.pointer = {2, 2};
  screen.menus = {5};
  EXPECT_TRUE(tables.Run());
  EXPECT_EQ(list.count, 1);
}

TEST_F(DataTablesTest, DefinitionsThatCannotBeAreRefused) {
  struct Case {
    const char* name;
    int choice;
    cells::CellRange range;
    int message;
    const char* address;
  };
  Label(1, 3, "A1");
  Label(1, 2, "A5");
  const Case cases[] = {
      {"one row", 1, R(2, 2, 4, 2), DataTables::kMsgTooSmall, ""},
      {"one column", 3, R(2, 2, 2, 5), DataTables::kMsgTooSmall, ""},
      {"no label left of the second row", 3, R(3, 2, 4, 4), DataTables::kMsgLabelCell, " B3"},
      {"no room for the label", 3, R(1, 2, 3, 4), DataTables::kMsgLabelCell, " A2"},
      {"no row above for the second label", 4, R(2, 1, 4, 4), DataTables::kMsgLabelCell, " B1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen.messages.clear();
    screen.message_texts.clear();
    screen.menus = {c.choice};
    screen.ranges = {c.range};
    EXPECT_FALSE(tables.Run());
    EXPECT_EQ(screen.messages, (std::vector<int>{c.message}));
    if (*c.address) {
      EXPECT_EQ(screen.message_texts, (std::vector<std::string>{c.address}));
    }
    EXPECT_EQ(list.count, 1);
  }
  // Ten tables at most: the single one and nine stored.
  list.count = TableList::kMaxTables;
  screen.messages.clear();
  screen.menus = {3};
  EXPECT_FALSE(tables.Run());
  EXPECT_EQ(screen.messages, (std::vector<int>{DataTables::kMsgMaximum}));
}

TEST_F(DataTablesTest, EscAtAnInputCellLeavesTheSingleTableAsItWas) {
  list.Single() = {R(2, 2, 3, 3), TableKind::kOneWay};
  list.input1 = {1, 1};
  const TableList before = list;
  // Choice 2: a range, input cell 1, then Esc at input cell 2 (back to the range), Esc there.
  screen.menus = {2};
  screen.ranges = {R(5, 5, 8, 8), R(6, 6, 6, 6), std::nullopt, std::nullopt};
  EXPECT_FALSE(tables.Run());
  EXPECT_EQ(list, before);
  EXPECT_EQ(screen.range_prompts,
            (std::vector<int>{DataTables::kMsgRange, DataTables::kMsgInput1, DataTables::kMsgInput2,
                              DataTables::kMsgRange}));
  EXPECT_EQ(screen.offered[0], R(2, 2, 3, 3)) << "the single table's range is offered";
  EXPECT_EQ(screen.offered[1], R(1, 1, 1, 1)) << "and its input cell";
  // Reset forgets the kind and the input cells.
  screen.menus = {6};
  EXPECT_TRUE(tables.Run());
  EXPECT_EQ(list.Single().kind, TableKind::kNone);
  EXPECT_EQ(list.input1, cells::CellRef{});
}

}  // namespace
}  // namespace sheetrun::data
