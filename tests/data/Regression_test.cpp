/*
 * Fits Y to one or more X columns read from the worksheet and checks the report written at the
 * output cell. Data() stores the observations and points the settings at them, Go() computes, and
 * Report() reads a result by its offset from H1. The cases cover exact and hand-computed fits, a
 * constant Y, input that must be refused before the report is touched, and the menu that fills the
 * same settings.
 */
#include "data/Regression.h"

#include <cmath>

#include "data/DataFixture.h"

namespace sheetrun::data {
namespace {

using testing::R;

class RegressionTest : public testing::DataFixture {
 protected:
  // Observations in rows 1..n: X columns from A, Y in column F.
  void Data(const std::vector<std::vector<double>>& x, const std::vector<double>& y) {
    for (size_t i = 0; i < x.size(); ++i) {
      for (size_t j = 0; j < x[i].size(); ++j)
        Number(1 + static_cast<int>(j), 1 + static_cast<int>(i), x[i][j]);
      Number(6, 1 + static_cast<int>(i), y[i]);
    }
    // The width comes from the first observation, so x must not be empty and its rows should be
    // equally long. The intercept is not set here and keeps its value from one call to the next.
    const int n = static_cast<int>(x.size()), k = static_cast<int>(x[0].size());
    settings.x = R(1, 1, k, n);
    settings.y = R(6, 1, 6, n);
    settings.output = R(8, 1, 8, 1);  // the report in H1..
  }
  // A result of the report at (H + dc, 1 + dr).
  double Report(int dc, int dr) { return Value(8 + dc, 1 + dr); }

  // Declared before the regression, which receives it in its initializer; members are constructed
  // in this order.
  RegressionSettings settings;
  DataRegression regression{cells, screen, settings};
};

TEST_F(RegressionTest, AnExactFitGivesItsCoefficientsAndErrorsOfZero) {
  // y = 3 + 2 x1 - 0.5 x2
  const std::vector<std::vector<double>> x = {{1, 4}, {2, 1}, {3, 7}, {4, 2}, {5, 5}, {6, 3}};
  std::vector<double> y;
  for (const auto& r : x) y.push_back(3 + 2 * r[0] - 0.5 * r[1]);
  Data(x, y);
  ASSERT_EQ(regression.Go(), DataRegression::GoResult::kDone);
  EXPECT_NEAR(Report(3, 1), 3, 1e-12);
  EXPECT_NEAR(Report(2, 7), 2, 1e-12);
  EXPECT_NEAR(Report(3, 7), -0.5, 1e-12);
  // Unlike the coefficients, the errors are compared exactly, so even a tiny rounding residue in
  // the report would fail.
  EXPECT_EQ(Report(3, 2), 0) << "the standard error of an exact fit";
  EXPECT_EQ(Report(2, 8), 0);
  EXPECT_EQ(Report(3, 8), 0);
  EXPECT_NEAR(Report(3, 3), 1, 1e-12);
  EXPECT_EQ(Report(3, 4), 6);
  // Six observations less two coefficients and the constant leave 3 degrees of freedom.
  EXPECT_EQ(Report(3, 5), 3);
  EXPECT_EQ(Text(9, 1), "Regression Output:");
  EXPECT_EQ(Text(8, 2), "Constant");
  EXPECT_EQ(Text(8, 9), "Std Err of Coef.");
}

TEST_F(RegressionTest, KnownResultsWithTheInterceptComputedAndForcedToZero) {
  Data({{1}, {2}, {3}, {4}, {5}}, {2, 4, 5, 4, 5});
  ASSERT_EQ(regression.Go(), DataRegression::GoResult::kDone);
  // The means are 3 and 4, Sxy is 6 and Sxx 10, so the slope is 0.6 and the constant 4 - 0.6 * 3 =
  // 2.2.
  EXPECT_NEAR(Report(3, 1), 2.2, 1e-12);
  EXPECT_NEAR(Report(2, 7), 0.6, 1e-12);
  EXPECT_NEAR(Report(3, 3), 0.6, 1e-12);              // R squared
  EXPECT_NEAR(Report(3, 2), std::sqrt(0.8), 1e-12);   // SSE 2.4 on 3 degrees of freedom
  EXPECT_NEAR(Report(2, 8), std::sqrt(0.08), 1e-12);  // sqrt(0.8 / Sxx 10)
  EXPECT_EQ(Report(3, 5), 3);

  store().DeleteCells(1, 8, 1, 10);
  Data({{1}, {2}, {3}}, {2, 4, 7});
  settings.intercept = Intercept::kZero;
  ASSERT_EQ(regression.Go(), DataRegression::GoResult::kDone);
  const double b = 31.0 / 14, sse = 2.5 / 7;  // sum xy / sum x squared; its residuals
  EXPECT_EQ(Report(3, 1), 0);
  EXPECT_NEAR(Report(2, 7), b, 1e-12);
  EXPECT_NEAR(Report(3, 2), std::sqrt(sse / 2), 1e-12);
  EXPECT_NEAR(Report(2, 8), std::sqrt(sse / 2 / 14), 1e-12);
  // The total is taken about the mean of Y even without a constant: 69 - 13 * 13 / 3 = 38 / 3, not
  // the plain sum of squares 69.
  EXPECT_NEAR(Report(3, 3), 1 - sse / (38.0 / 3), 1e-12);  // the centred form
  // No constant is estimated, so 3 observations less one coefficient leave 2.
  EXPECT_EQ(Report(3, 5), 2);
}

TEST_F(RegressionTest, RangesThatCannotBeFittedSayWhyAndLeaveTheOldReport) {
  Data({{1, 1}, {2, 2}, {3, 3}}, {1, 2, 3});
  Number(11, 8, 42);  // an old coefficient where the report writes
  struct Case {
    const char* name;
    std::function<void()> setup;
    int message;
  };
  // Each setup runs only when its turn comes in the loop, on the base data of three observations.
  // Several cases have more than one fault, so the expected messages also fix the order of the
  // checks: a label in X, for example, is reported ahead of too few observations.
  const Case cases[] = {
      {"too few observations", [] {}, DataRegression::kMsgTooFew},
      {"a label in X", [&] { Label(1, 2, "x"); }, DataRegression::kMsgInvalidX},
      {"a Y of two columns", [&] { settings.y = R(5, 1, 6, 3); }, DataRegression::kMsgInvalidY},
      {"Y shorter than X", [&] { settings.y = R(6, 1, 6, 2); }, DataRegression::kMsgInvalidY},
      {"more X columns than the work columns hold",
       [&] {
         // Twenty rows would be enough for 17 columns and a constant, so the count of observations
         // is not what stops this one. Y still has three rows, yet X is the range reported.
         for (int c = 1; c <= 17; ++c)
           for (int r = 1; r <= 20; ++r) Number(20 + c, r, c * r);
         settings.x = R(21, 1, 37, 20);
       },
       DataRegression::kMsgInvalidX},
      {"the report past the edge",
       [&] {
         // Without a constant, 3 - 2 leaves one degree of freedom, so the fit gets past the count.
         // The report reaches three columns right of its corner, and 254 + 3 = 257 is off the
         // worksheet.
         settings.intercept = Intercept::kZero;
         settings.output = R(254, 1, 254, 1);
       },
       DataRegression::kMsgInvalidOutput},
      {"a singular normal matrix",
       [&] {
         // The second column is twice the first, so the normal matrix has no inverse. Five rows
         // leave 2 degrees of freedom, enough to reach that step.
         for (int r = 1; r <= 5; ++r) Number(1, r, r), Number(2, r, 2 * r), Number(6, r, r * r);
         settings.x = R(1, 1, 2, 5);
         settings.y = R(6, 1, 6, 5);
       },
       DataRegression::kMsgSingular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegressionSettings kept = settings;
    c.setup();
    screen.messages.clear();
    EXPECT_EQ(regression.Go(), DataRegression::GoResult::kStopped);
    EXPECT_EQ(screen.messages, (std::vector<int>{c.message}));
    EXPECT_FALSE(At(9, 1).exists) << "no label of a report that was not computed";
    EXPECT_EQ(Value(11, 8), 42);
    // Data() resets the ranges but not the intercept, which a case may have forced to zero; left
    // so, it would change the next case.
    settings = kept;
    store().DeleteCells(1, 2, 1, 3);
    Data({{1, 1}, {2, 2}, {3, 3}}, {1, 2, 3});
  }
  // With the intercept forced to zero the three observations are enough.
  store().DeleteCells(1, 2, 1, 3);
  // The second column differs from the first here, because two equal columns would be singular.
  Data({{1, 1}, {2, 3}, {3, 2}}, {1, 2, 3});
  settings.intercept = Intercept::kZero;
  EXPECT_EQ(regression.Go(), DataRegression::GoResult::kDone);
  EXPECT_EQ(Report(3, 5), 1);
}

TEST_F(RegressionTest, AConstantYHasNoRSquared) {
  Data({{1}, {2}, {3}, {4}}, {0.1, 0.1, 0.1, 0.1});
  ASSERT_EQ(regression.Go(), DataRegression::GoResult::kDone);
  // With no variation in Y, the total sum of squares that R squared divides by is zero.
  EXPECT_EQ(Shown(11, 4), "ERR");
  EXPECT_NEAR(Report(3, 1), 0.1, 1e-15);
  EXPECT_EQ(Report(3, 2), 0);
}

TEST_F(RegressionTest, TheMenuKeepsItsSettingsUntilGoOrQuit) {
  screen.menus = {1, 2, 3, 4, 6};
  screen.ranges = {R(1, 1, 1, 3), R(6, 1, 6, 3), R(8, 1, 8, 1)};
  // The inserted 2 answers the question opened by choice 4, making the sequence 1, 2, 3, 4, 2, 6,
  // where 6 is Go.
  screen.menus.insert(screen.menus.begin() + 4, 2);  // Intercept: Zero
  for (int r = 1; r <= 3; ++r) Number(1, r, r), Number(6, r, 2 * r);
  EXPECT_TRUE(regression.Run());
  EXPECT_EQ(settings.intercept, Intercept::kZero);
  EXPECT_NEAR(Report(2, 7), 2, 1e-12);
  // Reset clears the ranges and computes the intercept again; Go then beeps, the menu stays.
  screen.menus = {5, 6, 7};
  EXPECT_TRUE(regression.Run());
  EXPECT_EQ(settings, RegressionSettings{});
  EXPECT_EQ(screen.beeps, 1);
}

}  // namespace
}  // namespace sheetrun::data
