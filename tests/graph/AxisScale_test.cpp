/*
 * Checks how an axis gets its limits, step, divisor and indicator text from data or manual limits,
 * and how its ticks are then counted. The first test runs a table of inputs through ComputeScale
 * and compares each field of the result. The second takes one computed scale and two filled in by
 * hand, and asks them for Drawable, StepCount and Tick.
 */
#include "graph/AxisScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sheetrun::graph {
namespace {

// The input lists the manual flag, the manual lower and upper limits, the lowest and highest data
// values, and whether it is a Bar graph.
struct ScaleCase {
  const char* what;
  ScaleInput input;
  double lower, upper, step, divisor;
  const char* indicator;
};

TEST(AxisScale, TheEdgeCasesOfScaling) {
  const ScaleCase cases[] = {
      {"0 to 2500 auto: 2625 rounded up to a step of 200",
       {false, 0, 0, 0, 2500, false},
       0,
       2800,
       200,
       1000,
       "(Thousands)"},
      {"0 to 50: exponent 1, no indicator", {false, 0, 0, 0, 50, false}, 0, 60, 10, 1, ""},
      {"around 5E10: exponent 10 is rounded down to 9",
       {false, 0, 0, 4.9e10, 5e10, false},
       4.9e10,
       5.25e10,
       5e8,
       1e9,
       "(Times 10E9)"},
      {"millions", {false, 0, 0, 0, 2e6, false}, 0, 2.1e6, 1e5, 1e6, "(Millions)"},
      {"small values: exponent -5 is kept",
       {false, 0, 0, 0, 2e-5, false},
       0,
       2.1e-5,
       1e-6,
       1e-5,
       "(Times 10E-5)"},
      {"all equal and positive on a Bar graph: from 0 to the value x 1.05, rounded",
       {false, 0, 0, 40, 40, true},
       0,
       45,
       5,
       1,
       ""},
      {"manual 3 to 7 on a Bar graph: the lower limit becomes 0",
       {true, 3, 7, 0, 0, true},
       0,
       7,
       1,
       1,
       ""},
      {"manual limits are rounded to steps too", {true, 3, 7, 0, 0, false}, 3, 7, 0.5, 1, ""},
      {"negative lower limits grow by 5 percent",
       {false, 0, 0, -100, 100, false},
       -110,
       110,
       10,
       1,
       ""},
      {"lower not below upper: upper is lower + 1", {true, 5, 5, 0, 0, false}, 5, 6, 0.1, 1, ""},
      {"everything 0", {false, 0, 0, 0, 0, false}, 0, 1, 0.1, 1, ""},
  };
  for (const ScaleCase& c : cases) {
    const AxisScale s = ComputeScale(c.input);
    // The tolerance grows with the expected value: a limit of 5.25e10 may be off by about 50, one
    // below 1 by no more than 1e-9.
    EXPECT_NEAR(s.lower, c.lower, 1e-9 * std::fmax(1, std::fabs(c.lower))) << c.what;
    EXPECT_NEAR(s.upper, c.upper, 1e-9 * std::fmax(1, std::fabs(c.upper))) << c.what;
    EXPECT_NEAR(s.step, c.step, 1e-12 * std::fmax(1, c.step)) << c.what;
    EXPECT_DOUBLE_EQ(s.divisor, c.divisor) << c.what;
    EXPECT_EQ(s.indicator, c.indicator) << c.what;
  }
}

TEST(AxisScale, TicksAreCountedNotSummedSoTinyStepsEnd) {
  // A step of 1 near 1e17 is below the limits' precision: lower + step == lower.
  const AxisScale s = ComputeScale({true, 1e17, 1e17 + 16, 0, 0, false});
  ASSERT_TRUE(s.Drawable());
  EXPECT_EQ(s.step, 1);
  EXPECT_EQ(s.StepCount(), 16);
  // 1e17 + 16 is the next double after 1e17, so adding the step of 1 again and again would never
  // leave the lower limit. Sixteen steps added at once land exactly on the upper one.
  EXPECT_EQ(s.Tick(16), 1e17 + 16);
  // Steps far beyond any screen stop at the bound.
  AxisScale wide;
  wide.lower = 0;
  wide.upper = 1e9;
  wide.step = 1;
  EXPECT_EQ(wide.StepCount(), AxisScale::kMaxSteps);
  // Limits a drawing cannot use.
  AxisScale flat;
  flat.lower = flat.upper = 1e300;
  EXPECT_FALSE(flat.Drawable());
  EXPECT_EQ(flat.StepCount(), 1);
}

}  // namespace
}  // namespace sheetrun::graph
