#include "data/DataQuery.h"

#include "data/DataFixture.h"

namespace sheetrun::data {
namespace {

using testing::R;
namespace key = screen::key;

// A small data base in A1..C7 (NAME, CITY, AMOUNT), criteria in E1..E2, output in G1..J1.
class DataQueryTest : public testing::DataFixture {
 protected:
  DataQueryTest() {
    const char* fields[] = {"NAME", "CITY", "AMOUNT"};
    for (int c = 1; c <= 3; ++c) Label(c, 1, fields[c - 1]);
    struct Record {
      const char* name;
      const char* city;
      double amount;
    };
    const Record records[] = {{"Smith", "Paris", 10}, {"Jones", "Rome", 20},
                              {"Brown", "Paris", 30}, {"Smith", "Rome", 40},
                              {"Smith", "Paris", 10}, {"Green", "Oslo", 50}};
    for (int i = 0; i < 6; ++i) {
      Label(1, i + 2, records[i].name);
      Label(2, i + 2, records[i].city);
      Number(3, i + 2, records[i].amount);
    }
    Label(5, 1, "CITY");
    Label(5, 2, "Paris");
    Label(7, 1, "name");  // field names match without regard to case
    Label(8, 1, "AMOUNT");
    Label(10, 1, "ZIP");  // no such field: stays empty
    settings = {R(1, 1, 3, 7), R(5, 1, 5, 2), R(7, 1, 10, 1), QueryOperation::kNone};
  }

  QuerySettings settings;
  DataQuery query{cells, screen, screen, settings, engine.Eval()};
};

TEST_F(DataQueryTest, ExtractCopiesTheChosenFieldsOfEveryMatch) {
  Number(7, 9, 99);  // in the output area: cleared first
  EXPECT_EQ(query.Extract(false), DataQuery::Result::kDone);
  EXPECT_EQ(Column(7, 2, 5), (std::vector<std::string>{"'Smith", "'Brown", "'Smith", "-"}));
  EXPECT_EQ(Column(8, 2, 4), (std::vector<std::string>{"10", "30", "10"}));
  EXPECT_EQ(Column(10, 2, 4), (std::vector<std::string>{"-", "-", "-"}));
  EXPECT_EQ(Shown(7, 9), "blank");
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(DataQueryTest, UniqueWritesARepeatedRowOnce) {
  EXPECT_EQ(query.Extract(true), DataQuery::Result::kDone);
  EXPECT_EQ(Column(7, 2, 4), (std::vector<std::string>{"'Smith", "'Brown", "blank"}));
  EXPECT_EQ(Column(8, 2, 4), (std::vector<std::string>{"10", "30", "blank"}));
}

TEST_F(DataQueryTest, AnOutputAreaThatIsFullOrOverlapsTheQueryStops) {
  // Three rows: two records, then "Invalid Output Range" with the two kept.
  settings.output = R(7, 1, 8, 3);
  EXPECT_EQ(query.Extract(false), DataQuery::Result::kStopped);
  EXPECT_EQ(screen.messages, (std::vector<int>{DataQuery::kMsgInvalidOutput}));
  EXPECT_EQ(Column(7, 2, 4), (std::vector<std::string>{"'Smith", "'Brown", "-"}));
  // An output area over the records or the criteria is refused before anything is erased.
  for (const cells::CellRange& over : {R(2, 1, 2, 1), R(4, 1, 6, 1)}) {
    screen.messages.clear();
    settings.output = over;
    EXPECT_EQ(query.Extract(false), DataQuery::Result::kStopped);
    EXPECT_EQ(screen.messages, (std::vector<int>{DataQuery::kMsgInvalidOutput}));
  }
  EXPECT_EQ(Shown(2, 3), "'Rome");
  EXPECT_EQ(Shown(5, 2), "'Paris");
  // An output range of one row fills down to the worksheet's last row.
  store().SetLastRow(3);
  screen.messages.clear();
  settings.output = R(7, 1, 8, 1);
  EXPECT_EQ(query.Extract(false), DataQuery::Result::kStopped);
  EXPECT_EQ(screen.messages, (std::vector<int>{DataQuery::kMsgInvalidOutput}));
  store().SetLastRow(cells::kMaxWorksheetRow);
  // Without an output range, or criteria: a beep.
  settings.output = {};
  EXPECT_EQ(query.Extract(false), DataQuery::Result::kBeeped);
  EXPECT_EQ(screen.beeps, 1);
}

TEST_F(DataQueryTest, CriteriaFollowTheDataBaseFunctionsRules) {
  struct Case {
    const char* name;
    std::function<void()> criteria;
    std::vector<std::string> names;  // G2..G5 after Extract
  };
  const Case cases[] = {
      {"a pattern",
       [&] { Label(5, 1, "NAME"), Label(5, 2, "S*"); },
       {"'Smith", "'Smith", "'Smith", "-"}},
      {"a negated text",
       [&] { Label(5, 1, "NAME"), Label(5, 2, "~smith"); },
       {"'Jones", "'Brown", "'Green", "-"}},
      {"a number",
       [&] { Label(5, 1, "AMOUNT"), Number(5, 2, 10); },
       {"'Smith", "'Smith", "blank", "-"}},
      {"two rows: either",
       [&] { Label(5, 1, "CITY"), Label(5, 2, "Oslo"), Label(5, 3, "Rome"); },
       {"'Jones", "'Smith", "'Green", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().DeleteCells(5, 5, 1, 3);
    c.criteria();
    settings.criteria = R(5, 1, 5, 3);
    ASSERT_EQ(query.Extract(false), DataQuery::Result::kDone);
    EXPECT_EQ(Column(7, 2, 5), c.names);
  }
}

TEST_F(DataQueryTest, AFormulaCriterionIsComputedForEachRecord) {
  store().DeleteCells(5, 5, 1, 2);
  Label(5, 1, "AMOUNT");
  Formula(5, 2, "C2>25");
  Load();
  EXPECT_EQ(query.Extract(false), DataQuery::Result::kDone);
  EXPECT_EQ(Column(8, 2, 5), (std::vector<std::string>{"30", "40", "50", "-"}));
}

TEST_F(DataQueryTest, DeleteClosesUpAdjacentMatchesInOnePass) {
  store().DeleteCells(5, 5, 1, 2);
  Label(5, 1, "NAME");
  Label(5, 2, "Smith");  // rows 2, 5 and 6: the last two side by side
  screen.menus = {2};
  EXPECT_EQ(query.Delete(), DataQuery::Result::kDone);
  EXPECT_EQ(Column(1, 2, 7),
            (std::vector<std::string>{"'Jones", "'Brown", "'Green", "blank", "blank", "blank"}));
  EXPECT_EQ(Column(3, 2, 4), (std::vector<std::string>{"20", "30", "50"}));
  // Cancel keeps the records.
  screen.menus = {1};
  Label(5, 2, "Jones");
  EXPECT_EQ(query.Delete(), DataQuery::Result::kDone);
  EXPECT_EQ(Shown(1, 2), "'Jones");
}

TEST_F(DataQueryTest, ADeleteThatMeetsAProtectedCellChangesNothing) {
  FixedLabel(3, 8, "total");  // below the records, inside the input range
  settings.input = R(1, 1, 3, 8);
  protection.GlobalProtection() = 1;
  InputCells(R(1, 2, 3, 7));
  screen.menus = {2};
  const std::vector<std::string> before = Column(1, 2, 8);
  EXPECT_EQ(query.Delete(), DataQuery::Result::kStopped);
  EXPECT_EQ(screen.messages, (std::vector<int>{entry::kMsgProtectedCell}));
  EXPECT_EQ(Column(1, 2, 8), before);
}

TEST_F(DataQueryTest, FindVisitsTheMatchesInTheDirectionOfTheMove) {
  // Matches: rows 2, 4 and 6. Down, Down, Down (nothing further: a beep), Up, Up, Up, then F7.
  screen.keys = {key::kDown, key::kDown, key::kDown, key::kUp, key::kUp, key::kUp, key::kF7};
  EXPECT_EQ(query.Operate(QueryOperation::kFind), DataQuery::Result::kLeave);
  EXPECT_EQ(screen.highlighted_rows, (std::vector<int>{2, 4, 6, 4, 2}));
  EXPECT_EQ(screen.beeps, 2);
  EXPECT_EQ(screen.pointer, (cells::CellRef{1, 2}));
  EXPECT_FALSE(screen.highlight.has_value());
  EXPECT_EQ(screen.mode, 0) << "the mode before FIND comes back";
  // Esc ends Find for the query menu; a typed character edits the cell under the pointer.
  screen.keys = {'x', key::kEsc};
  EXPECT_EQ(query.Operate(QueryOperation::kFind), DataQuery::Result::kDone);
  EXPECT_EQ(screen.edits, 1);
  // No match at all: Find ends at once with a beep.
  Label(5, 2, "Lima");
  screen.beeps = 0;
  EXPECT_EQ(query.Operate(QueryOperation::kFind), DataQuery::Result::kDone);
  EXPECT_EQ(screen.beeps, 1);
}

TEST_F(DataQueryTest, TheMenuRemembersTheLastOperationForF7) {
  settings = {};
  query.Repeat();
  EXPECT_EQ(screen.beeps, 1) << "F7 with no query yet";
  // Input, Criteria, Output by pointing; Extract; Quit.
  screen.menus = {1, 2, 3, 5, 9};
  screen.ranges = {R(1, 1, 3, 7), R(5, 1, 5, 2), R(7, 1, 8, 1)};
  EXPECT_TRUE(query.Run());
  EXPECT_EQ(settings.last, QueryOperation::kExtract);
  EXPECT_EQ(Shown(7, 4), "'Smith");
  store().DeleteCells(7, 8, 2, 5);
  query.Repeat();
  EXPECT_EQ(Column(7, 2, 4), (std::vector<std::string>{"'Smith", "'Brown", "'Smith"}));
  // Reset forgets the ranges; Esc leaves the menu.
  screen.menus = {8};
  EXPECT_FALSE(query.Run());
  EXPECT_FALSE(IsSet(settings.input) || IsSet(settings.criteria) || IsSet(settings.output));
}

}  // namespace
}  // namespace sheetrun::data
