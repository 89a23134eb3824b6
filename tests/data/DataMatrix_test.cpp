/*
 * Checks matrix inversion and multiplication, both on worksheet cells and on plain Matrix values.
 * The fixture tests put numbers into cells, name the source ranges and the upper left cell of the
 * output, and read the result back with a tolerance. Refusals are checked by the one message each
 * leaves on the scripted screen. The last test needs no worksheet and measures the arithmetic
 * alone on a large matrix.
 */
#include "data/DataMatrix.h"

#include <cmath>
#include <random>

#include "data/DataFixture.h"

namespace sheetrun::data {
namespace {

using testing::R;

class DataMatrixTest : public testing::DataFixture {
 protected:
  // The outer vector holds rows: m[i][j] lands i rows below and j columns right of the given cell.
  void Put(int column, int row, const std::vector<std::vector<double>>& m) {
    for (size_t i = 0; i < m.size(); ++i)
      for (size_t j = 0; j < m[i].size(); ++j)
        Number(column + static_cast<int>(j), row + static_cast<int>(i), m[i][j]);
  }
  void ExpectBlock(int column, int row, const std::vector<std::vector<double>>& want) {
    for (size_t i = 0; i < want.size(); ++i)
      for (size_t j = 0; j < want[i].size(); ++j) {
        const double w = want[i][j];
        // The tolerance is relative above 1 and absolute below it: 4.2e-6 for -4200, but 1e-9 for
        // 0.25.
        EXPECT_NEAR(Value(column + static_cast<int>(j), row + static_cast<int>(i)), w,
                    1e-9 * std::fmax(1.0, std::fabs(w)))
            << "at " << i << "," << j;
      }
  }

  MatrixSettings settings;
  DataMatrix matrix{cells, screen, settings};
};

TEST_F(DataMatrixTest, InversesAgainstKnownResults) {
  Put(1, 1, {{4}});
  EXPECT_TRUE(matrix.Invert(R(1, 1, 1, 1), {3, 1}));
  ExpectBlock(3, 1, {{0.25}});
  Put(1, 3, {{1, 2}, {3, 4}});
  EXPECT_TRUE(matrix.Invert(R(1, 3, 2, 4), {4, 3}));
  ExpectBlock(4, 3, {{-2, 1}, {1.5, -0.5}});
  // The Hilbert matrix of order 4, ill-conditioned (about 15,000), has an inverse of integers.
  std::vector<std::vector<double>> h(4, std::vector<double>(4));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      h[static_cast<size_t>(i)][static_cast<size_t>(j)] = 1.0 / (i + j + 1);
  Put(1, 10, h);
  EXPECT_TRUE(matrix.Invert(R(1, 10, 4, 13), {6, 10}));
  // The cells hold thirds, sevenths and the like already rounded to doubles, so the result is only
  // close to these integers.
  ExpectBlock(6, 10,
              {{16, -120, 240, -140},
               {-120, 1200, -2700, 1680},
               {240, -2700, 6480, -4200},
               {-140, 1680, -4200, 2800}});
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(DataMatrixTest, AnOutputOverItsMatrixWorksFromTheMatrixAsItWas) {
  Put(2, 2, {{1, 2}, {3, 4}});
  EXPECT_TRUE(matrix.Invert(R(2, 2, 3, 3), {2, 2}));
  ExpectBlock(2, 2, {{-2, 1}, {1.5, -0.5}});
  Put(2, 2, {{1, 2}, {3, 4}});
  // The output starts on the cell that holds 4, so one cell is both source and target.
  EXPECT_TRUE(matrix.Invert(R(2, 2, 3, 3), {3, 3}));  // shifted onto its own corner
  ExpectBlock(3, 3, {{-2, 1}, {1.5, -0.5}});
  // A product written over its first matrix.
  Put(2, 10, {{1, 2}, {3, 4}});
  Put(5, 10, {{5, 6}, {7, 8}});
  EXPECT_TRUE(matrix.Multiply(R(2, 10, 3, 11), R(5, 10, 6, 11), {2, 10}));
  // The first row is 1*5+2*7 = 19 and 1*6+2*8 = 22. Had 19 replaced the 1 before the second sum,
  // that sum would be 19*6+2*8 = 130.
  ExpectBlock(2, 10, {{19, 22}, {43, 50}});
}

TEST_F(DataMatrixTest, WhatCannotBeInvertedOrMultipliedSaysWhy) {
  Put(1, 1, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});  // singular, though rounding leaves no zero pivot
  Put(1, 5, {{1, 2}, {0, 0}});
  Put(1, 8, {{1, 2, 3}, {4, 5, 6}});
  Label(5, 1, "x");
  struct Case {
    const char* name;
    std::function<bool()> run;
    int message;
  };
  const Case cases[] = {
      {"a singular matrix",
       [&] {
         return matrix.Invert(R(1, 1, 3, 3), {10, 1});
       },
       DataMatrix::kMsgSingular},
      {"a zero row",
       [&] {
         return matrix.Invert(R(1, 5, 2, 6), {10, 1});
       },
       DataMatrix::kMsgSingular},
      {"not square",
       [&] {
         return matrix.Invert(R(1, 8, 3, 9), {10, 1});
       },
       DataMatrix::kMsgNotSquare},
      {"a label in it",
       [&] {
         return matrix.Invert(R(4, 1, 5, 2), {10, 1});
       },
       DataMatrix::kMsgInvalid},
      {"a missing cell",
       [&] {
         return matrix.Invert(R(20, 1, 21, 2), {10, 1});
       },
       DataMatrix::kMsgInvalid},
      {"past the edge",
       [&] {
         // Two columns from 256 would need column 257. The matrix is the one with the zero row, so
         // this message also shows that the output is judged before the inversion.
         return matrix.Invert(R(1, 5, 2, 6), {256, 1});
       },
       DataMatrix::kMsgInvalidOutput},
      {"2x3 by 2x3",
       [&] {
         return matrix.Multiply(R(1, 8, 3, 9), R(1, 8, 3, 9), {10, 1});
       },
       DataMatrix::kMsgIncompatible},
      {"a label to multiply",
       [&] {
         // The shapes fit, 2x3 by 3x1, so the refusal comes from what the cells hold.
         return matrix.Multiply(R(1, 8, 3, 9), R(5, 1, 5, 3), {10, 1});
       },
       DataMatrix::kMsgInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the comparison below also proves that exactly one message was
    // shown.
    screen.messages.clear();
    EXPECT_FALSE(c.run());
    EXPECT_EQ(screen.messages, (std::vector<int>{c.message}));
  }
  // The product of 2x3 by 3x2.
  Put(1, 20, {{1, 2}, {3, 4}, {5, 6}});
  EXPECT_TRUE(matrix.Multiply(R(1, 8, 3, 9), R(1, 20, 2, 22), {10, 1}));
  // The corners are 1*1+2*3+3*5 = 22 and 4*2+5*4+6*6 = 64.
  ExpectBlock(10, 1, {{22, 28}, {49, 64}});
}

TEST_F(DataMatrixTest, TheMenuAsksForTheRangesAndRemembersThem) {
  Put(1, 1, {{2}});
  screen.menus = {1};
  // The answers in turn: the matrix, Esc at the output, the matrix again, the output.
  screen.ranges = {R(1, 1, 1, 1), std::nullopt, R(1, 1, 1, 1), R(3, 3, 3, 3)};
  EXPECT_TRUE(matrix.Run());  // Esc at the output goes back to the matrix
  ExpectBlock(3, 3, {{0.5}});
  EXPECT_EQ(settings.invert, R(1, 1, 1, 1));
  EXPECT_EQ(settings.invert_output, R(3, 3, 3, 3));
  // The output had not been set when its prompt came up, so nothing was offered there.
  EXPECT_EQ(screen.offered.back(), std::nullopt);
  screen.menus = {1};
  screen.ranges = {std::nullopt};
  EXPECT_FALSE(matrix.Run());
  // On the second run the matrix prompt offers the range kept from the first, and Esc there leaves
  // the command.
  EXPECT_EQ(screen.offered.back(), R(1, 1, 1, 1));
}

TEST(MatrixMath, ALargeInverseTimesItsMatrixIsTheIdentity) {
  // The fixed seed gives the same matrix on every run.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> value(-1, 1);
  Matrix m(90, 90);
  for (double& v : m.values) v = value(random);
  // The diagonal now lies between 9 and 11 while the other entries stay within 1 of zero, which
  // keeps rounding errors small enough for the bound below.
  for (int i = 0; i < 90; ++i) m.At(i, i) += 10;
  const std::optional<Matrix> inverse = Invert(m);
  ASSERT_TRUE(inverse);
  const Matrix product = Multiply(m, *inverse);
  double worst = 0;
  // The comparison i == j counts as 1 on the diagonal and 0 elsewhere, which is the identity
  // matrix.
  for (int i = 0; i < 90; ++i)
    for (int j = 0; j < 90; ++j) worst = std::fmax(worst, std::fabs(product.At(i, j) - (i == j)));
  EXPECT_LT(worst, 1e-12);
}

}  // namespace
}  // namespace sheetrun::data
