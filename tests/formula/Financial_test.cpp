/*
 * Calls the financial functions directly, with no worksheet or evaluator in between. Closed-form
 * functions are held to known results and to the arguments for which they return an empty
 * optional. Net present value is built by feeding flows one at a time into an accumulator, while
 * the rate search takes a first flow and a list of later ones and is checked against a separate
 * bisection.
 */
#include "formula/Financial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sheetrun::formula {
namespace {

// The tolerance is relative, with 1e-12 added for an expected value near 0. A failed ASSERT_TRUE
// leaves only this helper, before the empty optional is dereferenced.
void ExpectNear(std::optional<double> got, double want) {
  ASSERT_TRUE(got);
  EXPECT_NEAR(*got, want, std::fabs(want) * 1e-9 + 1e-12);
}

TEST(Financial, AgreesWithTheTextbookFormulas) {
  ExpectNear(Pmt(1000, 0, 10), 100);
  ExpectNear(Pmt(10000, 0.01, 12), 888.4878867834167);
  ExpectNear(Pmt(100, 0.5, 2000), 50);  // beyond e^700 the payment is the interest
  ExpectNear(Pv(100, 0.1, 10), 614.4567105704685);
  ExpectNear(Fv(100, 0.1, 10), 1593.7424601);
  ExpectNear(Rate(2000, 1000, 10), 0.07177346253629316);
  ExpectNear(Term(100, 0.1, 1593.7424601), 10);
  ExpectNear(Cterm(0.1, 2000, 1000), 7.272540897341713);
  ExpectNear(Sln(1000, 100, 9), 100);
  ExpectNear(Syd(1000, 100, 5, 1), 300);
  ExpectNear(Syd(1000, 100, 5, 5), 60);
  ExpectNear(Ddb(1000, 100, 5, 1), 400);
  ExpectNear(Ddb(1000, 100, 5, 2), 240);
  // Each year writes off 2/5 of the book value: 1000, 600, 360, 216, 129.6. The fifth charge would
  // be 51.84 but stops at 29.6, which leaves the salvage value of 100.
  ExpectNear(Ddb(1000, 100, 5, 5), 29.6);
}

TEST(Financial, GivesErrAtTheEdges) {
  EXPECT_FALSE(Pv(100, 0, 10));
  EXPECT_FALSE(Fv(100, 0, 10));  // 0 / 0
  EXPECT_FALSE(Pmt(1000, 0, 0));
  EXPECT_FALSE(Pmt(1000, -2, 10));  // the logarithm of a negative number
  EXPECT_FALSE(Rate(100, 0, 5));
  EXPECT_FALSE(Cterm(0, 2, 1));
  EXPECT_FALSE(Sln(1, 0, 0));
  EXPECT_FALSE(Syd(1000, 100, 0.5, 1));
  EXPECT_FALSE(Syd(1000, 100, 5, 6));
  EXPECT_FALSE(Syd(1000, 100, 5, 0));
  EXPECT_FALSE(Ddb(1000, 100, 5, 6));
  EXPECT_FALSE(Ddb(-1, 0, 5, 1));
  EXPECT_FALSE(Ddb(1000, 100, 0.5, 0.5));
}

TEST(Financial, NpvRefusesPowersOutOfRange) {
  EXPECT_TRUE(NpvRefuses(-1, 3));
  EXPECT_FALSE(NpvRefuses(0.1, 100));
  EXPECT_TRUE(NpvRefuses(1e10, 70));  // 2^33 per position
  EXPECT_FALSE(NpvRefuses(1e10, 60));
  NpvSum s(0.1);
  s.Add(110);
  // The zero still takes up a period, so 133.1 is divided by 1.1^3: 100 + 0 + 100.
  s.AddZero();
  s.Add(133.1);
  ExpectNear(s.Result(), 200);
}

double Npv(double rate, double first, const std::vector<double>& rest) {
  double v = first, p = 1;
  for (double x : rest) v += x / (p *= 1 + rate);
  return v;
}

TEST(Financial, IrrFindsTheRateToNinePlaces) {
  struct Case {
    double first;
    std::vector<double> rest;
  } cases[] = {
      {-100, {110}},
      {-1000, {300, 400, 500, 200}},
      {-500, {0, 0, 800}},
      {-1000, {100, 100, 100, 100, 1100}},
      {-100, {-50, 80, 90, 60}},
  };
  for (const auto& c : cases) {
    auto r = IrrSearch(0.1, c.first, c.rest);
    ASSERT_EQ(r.kind, IrrResult::Rate);
    // The exact root by bisection.
    double lo = -0.99, hi = 10;
    // The end whose sign matches the midpoint moves, so the sign change stays between lo and hi.
    for (int i = 0; i < 200; ++i) {
      double mid = (lo + hi) / 2;
      (Npv(mid, c.first, c.rest) < 0) == (Npv(lo, c.first, c.rest) < 0) ? lo = mid : hi = mid;
    }
    EXPECT_NEAR(r.rate, lo, std::fabs(lo) * 1e-9 + 1e-12);
  }
  EXPECT_NEAR(IrrSearch(0, -100, std::vector<double>{110}).rate, 0.1, 1e-12);
}

TEST(Financial, IrrWithoutAnyRootEndsWithoutARate) {
  // -100 + 300 d - 300 d^2 has no real root.
  auto r = IrrSearch(0.1, -100, std::vector<double>{300, -300});
  EXPECT_NE(r.kind, IrrResult::Rate);
  auto never = IrrSearch(0.1, -100, std::vector<double>{-50, -50});
  EXPECT_NE(never.kind, IrrResult::Rate);
}

}  // namespace
}  // namespace sheetrun::formula
