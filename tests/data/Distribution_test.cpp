/*
 * Counts values from A1..A6 into the bins of C1..C3 and checks the counts, which go in the column
 * right of the bins, with one more row for values above the last bin. The fixture hands its
 * settings to the distribution once, and tests change them afterwards through the same object.
 */
#include "data/Distribution.h"

#include "data/DataFixture.h"

namespace sheetrun::data {
namespace {

using testing::R;

class DistributionTest : public testing::DataFixture {
 protected:
  DistributionSettings settings{R(1, 1, 1, 6), R(3, 1, 3, 3)};
  DataDistribution distribution{cells, screen, settings};
};

TEST_F(DistributionTest, ValuesOnTheBinEdgesCountInTheirBin) {
  for (int r = 1; r <= 3; ++r) Number(3, r, r * 10);  // bins 10, 20, 30
  const double values[] = {5, 10, 15, 35, 20, 30.0000001};
  for (int r = 1; r <= 6; ++r) Number(1, r, values[r - 1]);
  distribution.Count();
  // A bin's value is its inclusive upper edge: 5 and 10 go to 10, 15 and 20 to 20, while
  // 30.0000001 joins 35 below the bins.
  EXPECT_EQ(Column(4, 1, 4), (std::vector<std::string>{"2", "2", "0", "2"}));
  // NA goes to the first bin's row, ERR to the row below the bins, labels are not counted.
  Special(1, 1, false);
  Special(1, 2, true);
  Label(1, 3, "text");
  distribution.Count();
  EXPECT_EQ(Column(4, 1, 4), (std::vector<std::string>{"1", "1", "0", "3"}));
}

TEST_F(DistributionTest, TheUsableBinsEndAtATextAndEmptyBinsAreZero) {
  Number(3, 1, 10);
  // C2 is missing: a bin of 0. C3 a label: the bins end above it.
  Label(3, 3, "end");
  ASSERT_EQ(cells.StoreEntry(1, 1, entry::EntryValue::Long(10)), entry::StoreOutcome::kStored);
  Number(1, 2, -1);
  Number(1, 3, 11);
  distribution.Count();
  // Both 10 and -1 stop at the first bin, 10, before the 0 below it is tried. 11 lands in row 3,
  // just under the two usable bins, and row 4 still gets a zero.
  EXPECT_EQ(Column(4, 1, 4), (std::vector<std::string>{"2", "0", "1", "0"}));
}

TEST_F(DistributionTest, ACountColumnOffTheWorksheetIsRefused) {
  settings.bins = R(256, 1, 256, 3);
  distribution.Count();
  EXPECT_EQ(screen.messages, (std::vector<int>{DataDistribution::kMsgInvalidOutput}));
  // Three bins need a fourth row for the larger values.
  store().SetLastRow(3);
  settings.bins = R(3, 1, 3, 3);
  screen.messages.clear();
  distribution.Count();
  EXPECT_EQ(screen.messages, (std::vector<int>{DataDistribution::kMsgInvalidOutput}));
  EXPECT_FALSE(At(4, 1).exists);
}

TEST_F(DistributionTest, EscAtTheValuesGoesBackAndAtTheBinsEnds) {
  screen.ranges = {std::nullopt};
  EXPECT_FALSE(distribution.Run());
  screen.ranges = {R(1, 1, 1, 2), std::nullopt};
  EXPECT_TRUE(distribution.Run());
  EXPECT_EQ(settings.values, R(1, 1, 1, 2));
  EXPECT_FALSE(At(4, 1).exists);
}

}  // namespace
}  // namespace sheetrun::data
