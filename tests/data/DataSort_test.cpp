#include "data/DataSort.h"

#include <cmath>
#include <limits>
#include <random>

#include "data/DataFixture.h"

namespace sheetrun::data {
namespace {

using testing::R;

class DataSortTest : public testing::DataFixture {
 protected:
  SortSettings settings;
  DataSort sort{cells, screen, settings, engine.Recalc()};

  DataSort::GoResult SortBy(cells::CellRange range, int primary, SortOrder order, int secondary = 0,
                            SortOrder second_order = SortOrder::kAscending) {
    settings.range = range;
    settings.primary_column = static_cast<int16_t>(primary);
    settings.primary_order = order;
    settings.secondary_column = static_cast<int16_t>(secondary);
    settings.secondary_order = second_order;
    return sort.Go();
  }
};

TEST_F(DataSortTest, EachKindOfCellHasItsRankAndDescendingReversesIt) {
  Number(1, 1, 5);
  Label(1, 2, "apple");
  Special(1, 3, true);
  Special(1, 4, false);
  Number(1, 5, 2);
  for (int r = 1; r <= 5; ++r) Number(2, r, r);  // where each row came from
  EXPECT_EQ(SortBy(R(1, 1, 2, 5), 1, SortOrder::kAscending), DataSort::GoResult::kSorted);
  EXPECT_EQ(Column(1, 1, 5), (std::vector<std::string>{"'apple", "NA", "2", "5", "ERR"}));
  EXPECT_EQ(Column(2, 1, 5), (std::vector<std::string>{"2", "4", "5", "1", "3"}));
  EXPECT_EQ(SortBy(R(1, 1, 2, 5), 1, SortOrder::kDescending), DataSort::GoResult::kSorted);
  EXPECT_EQ(Column(1, 1, 5), (std::vector<std::string>{"ERR", "5", "2", "NA", "'apple"}));
  // The sort changed cells wholesale: the next recalculation computes everything.
  EXPECT_EQ(engine.Recalc().ChangedCellCount(), formula::Recalculation::kChanged);
}

TEST_F(DataSortTest, TwoKeysWithTiesLabelsBlanksAndNumbersKeepEqualRowsInTheirOrder) {
  // Column A: the primary key; B: the secondary; C: the row each came from.
  struct Row {
    const char* a;
    double b;
  };
  const Row rows[] = {{"pear", 2},  {"", 0},     {"Apple", 3}, {"pear", 1}, {"#7", 0},
                      {"apple", 3}, {"pear", 2}, {"#7", 0},    {"", 0},     {"PEAR", 1}};
  for (int i = 0; i < 10; ++i) {
    const int r = i + 1;
    if (std::string(rows[i].a) == "#7") {
      Number(1, r, 7);
    } else if (*rows[i].a) {
      Label(1, r, rows[i].a);
    }  // else: missing, made an empty label by the sort
    if (rows[i].b != 0) Number(2, r, rows[i].b);
    Number(3, r, r);
  }
  EXPECT_EQ(SortBy(R(1, 1, 3, 10), 1, SortOrder::kAscending, 2, SortOrder::kDescending),
            DataSort::GoResult::kSorted);
  // Empty labels first, then labels without regard to case (Apple and apple tie in both keys
  // and keep their order), pear before PEAR only where the second key says so, then 7.
  EXPECT_EQ(Column(3, 1, 10),
            (std::vector<std::string>{"2", "9", "3", "6", "1", "7", "4", "10", "5", "8"}));
  EXPECT_EQ(Shown(1, 1), "'");
  EXPECT_EQ(Shown(2, 1), "'") << "a missing secondary cell becomes an empty label";
}

TEST_F(DataSortTest, RefusalsLeaveEverythingAsItWas) {
  for (int r = 1; r <= 3; ++r) Number(1, r, 4 - r);
  const std::vector<std::string> before = Column(1, 1, 3);
  // No range or no key: a beep.
  settings = {};
  EXPECT_EQ(sort.Go(), DataSort::GoResult::kNotReady);
  EXPECT_EQ(screen.beeps, 1);
  // A key outside the range.
  EXPECT_EQ(SortBy(R(1, 1, 1, 3), 2, SortOrder::kAscending), DataSort::GoResult::kKeyOutside);
  EXPECT_EQ(SortBy(R(1, 1, 1, 3), 1, SortOrder::kAscending, 3), DataSort::GoResult::kKeyOutside);
  EXPECT_EQ(screen.messages,
            (std::vector<int>{DataSort::kMsgKeyOutside, DataSort::kMsgKeyOutside}));
  EXPECT_EQ(Column(1, 1, 3), before);
  // A one-row range changes nothing.
  EXPECT_EQ(SortBy(R(1, 2, 4, 2), 1, SortOrder::kAscending), DataSort::GoResult::kSorted);
  EXPECT_FALSE(At(2, 2).exists);
  // A protected cell under global protection stops the sort with its message.
  protection.GlobalProtection() = 1;
  screen.messages.clear();
  EXPECT_EQ(SortBy(R(1, 1, 1, 3), 1, SortOrder::kAscending), DataSort::GoResult::kRefused);
  EXPECT_EQ(screen.messages, (std::vector<int>{entry::kMsgProtectedCell}));
  EXPECT_EQ(Column(1, 1, 3), before);
}

TEST_F(DataSortTest, AFormulaStaysInItsRowWhileTheValuesMove) {
  Number(1, 1, 3);
  Number(1, 2, 1);
  Number(1, 3, 2);
  Formula(2, 1, "A1*10");
  Load();
  ASSERT_EQ(Value(2, 1), 30);
  EXPECT_EQ(SortBy(R(1, 1, 2, 3), 1, SortOrder::kAscending), DataSort::GoResult::kSorted);
  EXPECT_EQ(Column(1, 1, 3), (std::vector<std::string>{"1", "2", "3"}));
  // B1 keeps its formula; its old value went to B3, and recalculation gives B1 its own again.
  EXPECT_TRUE(At(2, 1).flags & cells::cell_flags::kFormula);
  EXPECT_FALSE(At(2, 3).flags & cells::cell_flags::kFormula);
  EXPECT_EQ(Value(2, 3), 30);
  engine.Recalc().Recalculate();
  EXPECT_EQ(Value(2, 1), 10);
}

TEST_F(DataSortTest, AFixedColumnStaysOutWhileConstantsAreSecured) {
  InputCells(R(1, 1, 2, 3));
  for (int r = 1; r <= 3; ++r) {
    Number(1, r, 4 - r);
    Number(2, r, r);
  }
  FixedLabel(3, 1, "fixed");
  FixedLabel(3, 2, "labels");
  protection.SecurityFlags() = entry::security::kConstantAlways;
  EXPECT_EQ(SortBy(R(1, 1, 3, 3), 1, SortOrder::kAscending), DataSort::GoResult::kSorted);
  EXPECT_EQ(Column(1, 1, 3), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(2, 1, 3), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(Column(3, 1, 3), (std::vector<std::string>{"'fixed", "'labels", "-"}))
      << "a fixed column is neither sorted nor prepared";
  // A key in the fixed column is refused.
  EXPECT_EQ(SortBy(R(1, 1, 3, 3), 3, SortOrder::kAscending), DataSort::GoResult::kKeyOutside);
  // Without the security the labels' column is sorted like the others, and its missing cell,
  // now an empty label, comes first.
  protection.SecurityFlags() = 0;
  EXPECT_EQ(SortBy(R(1, 1, 3, 3), 3, SortOrder::kAscending), DataSort::GoResult::kSorted);
  EXPECT_EQ(Column(3, 1, 3), (std::vector<std::string>{"'", "'fixed", "'labels"}));
  EXPECT_EQ(Column(1, 1, 3), (std::vector<std::string>{"3", "1", "2"}));
}

TEST_F(DataSortTest, ARunOfBlankCellsIsSplitSoItsRowsCanMove) {
  for (int r = 1; r <= 4; ++r) store().SetInlineAttributes(1, r, 0);
  ASSERT_TRUE(store().FindCell(1, 3));
  ASSERT_TRUE(cells::IsRun(store().Found().flags));
  Number(1, 5, 1);
  for (int r = 1; r <= 5; ++r) Number(2, r, r);
  EXPECT_EQ(SortBy(R(1, 1, 2, 5), 1, SortOrder::kDescending), DataSort::GoResult::kSorted);
  EXPECT_EQ(Shown(1, 1), "1");
  EXPECT_EQ(Column(1, 2, 5), (std::vector<std::string>{"blank", "blank", "blank", "blank"}));
  EXPECT_EQ(Column(2, 1, 5), (std::vector<std::string>{"5", "1", "2", "3", "4"}));
}

TEST(SortKeys, TheComparisonIsAStrictWeakOrderingOverEveryKindOfCell) {
  std::vector<SortKey> keys;
  const double numbers[] = {0, -0.0, 1, -1, 1e300, std::numeric_limits<double>::quiet_NaN()};
  for (double n : numbers) {
    CellContent c;
    c.exists = true;
    c.number = n;
    keys.push_back(SortKeyOf(c));
  }
  for (const char* t : {"", "a", "A", "b", "ab", "~"}) {
    CellContent c;
    c.exists = true;
    c.kind = cells::CellKind::kText;
    c.text = t;
    keys.push_back(SortKeyOf(c));
  }
  for (cells::ValueState s :
       {cells::ValueState::kBlank, cells::ValueState::kErr, cells::ValueState::kNA}) {
    CellContent c;
    c.exists = true;
    c.state = s;
    keys.push_back(SortKeyOf(c));
  }
  keys.push_back(SortKeyOf(CellContent{}));
  auto less = [](const SortKey& a, const SortKey& b) { return CompareSortKeys(a, b) < 0; };
  for (const SortKey& a : keys) {
    EXPECT_FALSE(less(a, a));
    for (const SortKey& b : keys) {
      EXPECT_EQ(CompareSortKeys(a, b), -CompareSortKeys(b, a));
      for (const SortKey& c : keys) {
        if (less(a, b) && less(b, c)) {
          EXPECT_TRUE(less(a, c));
        }
        const bool ab = !less(a, b) && !less(b, a), bc = !less(b, c) && !less(c, b);
        if (ab && bc) {
          EXPECT_TRUE(!less(a, c) && !less(c, a)) << "equivalence is transitive";
        }
      }
    }
  }
}

TEST(SortOrderOf, EqualRowsKeepTheirOrderWhateverTheirNumber) {
  std::mt19937 random(5);
  std::vector<SortKey> primary(5000), secondary(5000);
  for (size_t i = 0; i < primary.size(); ++i) {
    primary[i].rank = SortRank::kNumber;
    primary[i].number = static_cast<double>(random() % 7);
    secondary[i].rank = SortRank::kLabel;
    secondary[i].text = std::string(1, static_cast<char>('a' + random() % 3));
  }
  const std::vector<int32_t> order =
      SortOrderOf(primary, SortOrder::kDescending, &secondary, SortOrder::kAscending);
  for (size_t i = 1; i < order.size(); ++i) {
    const SortKey& p0 = primary[static_cast<size_t>(order[i - 1])];
    const SortKey& p1 = primary[static_cast<size_t>(order[i])];
    ASSERT_GE(p0.number, p1.number);
    if (p0.number != p1.number) continue;
    const int s = CompareSortKeys(secondary[static_cast<size_t>(order[i - 1])],
                                  secondary[static_cast<size_t>(order[i])]);
    ASSERT_LE(s, 0);
    if (s == 0) {
      ASSERT_LT(order[i - 1], order[i]);
    }
  }
}

TEST_F(DataSortTest, TheMenuPointsAtTheKeysAndAsksTheirOrderUntilAnAnswerFits) {
  for (int r = 2; r <= 4; ++r) Number(2, r, r);
  screen.pointer = {5, 9};
  // Data-Range B2..B4; Primary-Key: pointed at B7 (its column counts), "x" beeps, Esc at the
  // question points again, then "d"; Go.
  screen.menus = {1, 2, 5};
  screen.ranges = {R(2, 2, 2, 4), R(2, 7, 2, 7), R(2, 3, 2, 3)};
  screen.texts = {"x", std::nullopt, "d"};
  EXPECT_TRUE(sort.Run());
  EXPECT_EQ(settings.primary_column, 2);
  EXPECT_EQ(settings.primary_order, SortOrder::kDescending);
  EXPECT_EQ(screen.beeps, 1);
  // The pointer went to the sort range's first row in the pointer's column first.
  EXPECT_EQ(screen.pointer, (cells::CellRef{5, 2}));
  EXPECT_EQ(Column(2, 2, 4), (std::vector<std::string>{"4", "3", "2"}));
  // Reset forgets the range and keys; Go then beeps and the menu stays until Quit.
  screen.menus = {4, 5, 6};
  EXPECT_TRUE(sort.Run());
  EXPECT_EQ(settings, SortSettings{});
  EXPECT_EQ(screen.beeps, 2);
  // Esc leaves the menu for the Data menu.
  EXPECT_FALSE(sort.Run());
}

}  // namespace
}  // namespace sheetrun::data
