/*
 * Pins down the edge behaviour of the arithmetic and text helpers. The arithmetic ones return an
 * optional that is empty outside their domain, except the integer cut, which reports through a
 * flag. The tests of cutting and joining reuse one output string, so a content check belongs to
 * the call just before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formula/MathFunctions.h"
#include "formula/TextFunctions.h"

namespace sheetrun::formula {
namespace {

TEST(MathFunctions, RoundsHalvesAwayFromZero) {
  // A negative digit count rounds left of the point: 1250 with -2 is 12.5 hundreds, which goes to
  // 13 and gives 1300.
  struct Case {
    double x;
    int n;
    double want;
  } cases[] = {
      {2.5, 0, 3},      {-2.5, 0, -3},      {1.2345, 2, 1.23}, {1.235, 1, 1.2},
      {1250, -2, 1300}, {-1250, -2, -1300}, {0.5, 0, 1},       {123.456, -1, 120},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(*RoundTo(c.x, c.n), c.want) << c.x << " " << c.n;
  EXPECT_FALSE(RoundTo(1, 16));
  EXPECT_FALSE(RoundTo(1, -16));
  EXPECT_TRUE(RoundTo(1, 15));
}

TEST(MathFunctions, ModKeepsTheSignOfTheDividend) {
  EXPECT_DOUBLE_EQ(*ModOf(7, 3), 1);
  EXPECT_DOUBLE_EQ(*ModOf(-7, 3), -1);
  EXPECT_DOUBLE_EQ(*ModOf(7, -3), 1);
  EXPECT_DOUBLE_EQ(*ModOf(7.5, 2), 1.5);
  EXPECT_FALSE(ModOf(7, 0));
}

TEST(MathFunctions, IntNudgesBeforeTruncating) {
  bool below = false;
  EXPECT_DOUBLE_EQ(IntOfReal(4.35 * 100, below), 435);  // 434.99999999999994
  // Just below 3 all 48 low bits are ones: the carry out of them is dropped.
  EXPECT_DOUBLE_EQ(IntOfReal(2.9999999999999996, below), 2);
  EXPECT_FALSE(below);
  EXPECT_DOUBLE_EQ(IntOfReal(-7.9, below), -7);
  IntOfReal(0.999, below);
  EXPECT_TRUE(below);
  EXPECT_DOUBLE_EQ(IntOfReal(1e300, below), 1e300);
}

TEST(MathFunctions, DomainEdgesGiveErr) {
  EXPECT_FALSE(SqrtOf(-1));
  EXPECT_DOUBLE_EQ(*SqrtOf(0), 0);
  EXPECT_FALSE(LnOf(0));
  EXPECT_FALSE(Log10Of(-1));
  EXPECT_DOUBLE_EQ(*Log10Of(1000), 3);
  // The limit is stricter than overflow demands: e to the 700.5 would still fit in a double.
  EXPECT_FALSE(ExpOf(700.5));
  EXPECT_TRUE(ExpOf(700));
  EXPECT_FALSE(AsinOf(1.5));
  EXPECT_FALSE(AcosOf(-1.5));
  EXPECT_NEAR(*Atan2Of(0, 1), kPi / 2, 1e-15);  // the point (0, 1)
  // x comes first, so this is the point (-1, 0) on the negative axis.
  EXPECT_NEAR(*Atan2Of(-1, 0), kPi, 1e-15);
  EXPECT_FALSE(PowerOf(-8, 1.0 / 3));
  EXPECT_FALSE(PowerOf(0, -1));
  EXPECT_FALSE(PowerOf(10, 400));
  EXPECT_DOUBLE_EQ(*PowerOf(2, 10), 1024);
}

TEST(TextFunctions, CutAndJoin) {
  std::string out;
  EXPECT_TRUE(MidText("abc", 5, 2, out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(MidText("abc", -1, 2, out));
  EXPECT_TRUE(MidText("abcdef", 1, 3, out));
  EXPECT_EQ(out, "bcd");
  EXPECT_TRUE(LeftText("abc", 10, out));
  EXPECT_EQ(out, "abc");
  EXPECT_TRUE(RightText("abc", 2, out));
  EXPECT_EQ(out, "bc");
  EXPECT_FALSE(RightText("abc", -1, out));
  EXPECT_TRUE(ReplaceText("abcdef", 2, 2, "XYZ", out));
  EXPECT_EQ(out, "abXYZef");
  EXPECT_TRUE(ReplaceText("abc", 9, 1, "!", out));
  EXPECT_EQ(out, "abc!");
  // Inserting into 240 characters would make 241 and is refused; swapping one character below
  // keeps 240 and passes. RepeatText instead cuts its 400 characters to 240 and succeeds.
  EXPECT_FALSE(ReplaceText(std::string(240, 'a'), 0, 0, "b", out));
  EXPECT_TRUE(ReplaceText(std::string(240, 'a'), 0, 1, "b", out));
  EXPECT_TRUE(RepeatText("ab", 200, out));
  EXPECT_EQ(out.size(), 240u);
  EXPECT_FALSE(RepeatText("ab", -1, out));
}

TEST(TextFunctions, FindCountsFromZero) {
  EXPECT_EQ(FindText("", "abc", 1), 1);
  EXPECT_EQ(FindText("x", "abc", 0), -1);
  EXPECT_EQ(FindText("c", "abc", 3), -1);
  EXPECT_EQ(FindText("c", "abc", 2), 2);
  EXPECT_EQ(FindText("b", "abcb", 2), 3);
  EXPECT_EQ(FindText("B", "abc", 0), -1);
  EXPECT_EQ(FindText("", "", 0), -1);
}

TEST(TextFunctions, CaseAndBlanks) {
  std::string out;
  // A digit ends a word, so the x after 2 becomes a capital.
  ProperText("hELLO wORLD2x", out);
  EXPECT_EQ(out, "Hello World2X");
  TrimText("  a   b  ", out);
  EXPECT_EQ(out, "a b");
  // The literal is split because b and c are hex digits and would otherwise be read into the
  // escapes before them.
  CleanText(
      "a\x01"
      "b\x1f"
      "c",
      out);
  EXPECT_EQ(out, "abc");
  UpperText("abc\x82", out);
  EXPECT_EQ(out, "ABC\x82");
  EXPECT_EQ(CompareTexts("abc", "ABC"), 0);
  EXPECT_LT(CompareTexts("ab", "abc"), 0);
  EXPECT_GT(CompareTexts("b", "abc"), 0);
}

}  // namespace
}  // namespace sheetrun::formula
