/*
 * Checks number layout character by character, and the decimal text that the layout starts from. A
 * double, a long integer or a text first becomes a DecimalText, which the formatter lays out by
 * two format words, a width and the settings. Doubles are reduced to 15 significant digits in that
 * first step, so the rounding to a format's decimals works on decimal digits and not on the binary
 * value. Most layouts are tables run through Check, while the digits themselves are compared with
 * those of the C library.
 */
#include "screen/FormatNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "screen/FormatDecimalText.h"
#include "screen/FormatWords.h"

namespace sheetrun::screen {
namespace {

// Format words as the format commands make them, d being the decimals.
constexpr uint16_t kGeneralA = format_a::kGeneral;
// Trailing zeros are dropped, so the general format shows 0.3 and not a row of zeros behind it.
// Some cases below pass 0 instead to see the zeros kept.
constexpr uint16_t kGeneralB = format_b::kDropZeros;
// The marker decides about the point: Fixed(0) shows 2.5 as "3", whereas kAlwaysPoint with no
// decimals shows 5 as "5.".
constexpr uint16_t WholeOrPoint(int d) {
  return d == 0 ? format_b::kWholeNumber : format_b::kAlwaysPoint;
}
constexpr uint16_t Fixed(int d) {
  return static_cast<uint16_t>(d | WholeOrPoint(d));
}
constexpr uint16_t Scientific(int d) {
  return static_cast<uint16_t>(d | format_b::kScientific);
}
constexpr uint16_t Comma(int d) {
  return static_cast<uint16_t>(d | format_b::kParentheses | format_b::kThousands | WholeOrPoint(d));
}
constexpr uint16_t Currency(int d) {
  return static_cast<uint16_t>(Comma(d) | format_b::kCurrency);
}
constexpr uint16_t Percent(int d) {
  return static_cast<uint16_t>(d | format_b::kPercent | WholeOrPoint(d));
}

struct Case {
  const char* what;
  double value;
  uint16_t word_a;
  uint16_t word_b;
  int width;
  const char* shown;  // all `width` characters, the gap included
};

class FormatNumberTest : public ::testing::Test {
 protected:
  std::string Show(const DecimalText& number, uint16_t a, uint16_t b, int width) {
    // Filled with a character that no format writes, so a position the formatter leaves untouched
    // shows up in the comparison. The formatter gets a bare pointer and may write exactly `width`
    // characters.
    std::string field(static_cast<size_t>(width), '?');
    formatter_.FormatNumber(number, a, b, width, field.data());
    return field;
  }
  std::string Show(double value, uint16_t a, uint16_t b, int width) {
    DecimalText number;
    DecimalFromDouble(value, number);
    return Show(number, a, b, width);
  }
  void Check(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const Case& c = cases[i];
      // A row whose text does not match its width is a slip in the table. Stopping here keeps it
      // from being taken for a formatter error.
      ASSERT_EQ(std::string(c.shown).size(), static_cast<size_t>(c.width)) << c.what;
      EXPECT_EQ(Show(c.value, c.word_a, c.word_b, c.width), c.shown) << c.what;
    }
  }

  FormatSettings settings_;
  NumberFormatter formatter_{settings_};
};

TEST_F(FormatNumberTest, GeneralFitsByDroppingDigitsWithoutRounding) {
  // The fixed attempts cut digits: at width 7 the gap leaves 6 positions, so 1234.5678 becomes
  // 1234.5 and not 1234.6. Only when the integer part itself does not fit does the format turn to
  // scientific, and that does round. The two rounded rows there get width minus 8 decimals: 1 at
  // width 9 and 4 at width 12.
  const Case cases[] = {
      {"dropped digits are not rounded", 1234.5678, kGeneralA, kGeneralB, 7, "1234.5 "},
      {"all digits when there is room", 1234.5678, kGeneralA, kGeneralB, 12, "  1234.5678 "},
      {"fits only without decimals", 12345.67, kGeneralA, kGeneralB, 7, " 12345 "},
      {"first attempt rounds at 11 digits, later cuts do not", 2.0 / 3, kGeneralA, kGeneralB, 10,
       "0.6666666 "},
      {"first attempt rounds at 11 digits", 2.0 / 3, kGeneralA, kGeneralB, 15, " 0.66666666667 "},
      {"integer too wide goes scientific, rounded", 123456789.123, kGeneralA, kGeneralB, 9,
       " 1.2E+08 "},
      {"a 15-digit integer stays fixed when it fits", 999999999999999.0, kGeneralA, kGeneralB, 17,
       " 999999999999999 "},
      {"a 15-digit integer too wide rounds into scientific", 123456789012345.0, kGeneralA,
       kGeneralB, 12, " 1.2346E+14 "},
      {"small negative", -0.00123, kGeneralA, kGeneralB, 10, " -0.00123 "},
      {"zero", 0.0, kGeneralA, kGeneralB, 9, "       0 "},
      {"binary noise stays out of sight", 0.1 + 0.2, kGeneralA, kGeneralB, 9, "     0.3 "},
      {"half a unit in two positions is cut, not rounded", 0.5, kGeneralA, kGeneralB, 2, "0 "},
      {"negative scientific", -1.5e20, kGeneralA, kGeneralB, 10, " -1.5E+20 "},
      {"three exponent digits", 1.5e-300, kGeneralA, kGeneralB, 12, "   1.5E-300 "},
      {"scientific with fewer than 7 positions fails", 1e20, kGeneralA, kGeneralB, 7, "*******"},
      {"width 1 has no room", 1.0, kGeneralA, kGeneralB, 1, "*"},
      {"trailing zeros kept without the drop bit", 1e20, kGeneralA, 0, 12, " 1.0000E+20 "},
  };
  Check(cases, std::size(cases));
}

TEST_F(FormatNumberTest, GeneralSwitchesToScientificAtItsThresholds) {
  // The size of the value decides here, not the room: at width 20 1E15 would fit in full and is
  // still scientific. 1E-9 stays on the fixed side even at width 9, where cutting to 8 positions
  // removes its only digit and leaves zeros.
  const Case cases[] = {
      {"1E15 is scientific", 1e15, kGeneralA, kGeneralB, 20, "              1E+15 "},
      {"just below 1E15 is fixed", 999999999999999.0, kGeneralA, kGeneralB, 20,
       "    999999999999999 "},
      {"1E-9 is fixed", 1e-9, kGeneralA, kGeneralB, 12, "0.000000001 "},
      {"below 1E-9 is scientific", 9e-10, kGeneralA, kGeneralB, 12, "      9E-10 "},
      {"negative values by their size", -1e15, kGeneralA, kGeneralB, 12, "     -1E+15 "},
      {"1E-9 narrow drops its digit", 1e-9, kGeneralA, kGeneralB, 9, "0.000000 "},
  };
  Check(cases, std::size(cases));
}

TEST_F(FormatNumberTest, FixedRoundsHalfUpAndFillsStarsWhenTooWide) {
  // The double nearest to 0.995 lies just below it, so rounding the binary value would give 0.99.
  // Its 15-digit text is exactly 0.995, which rounds up to 1.00. A sign is kept even if the digits
  // round to zero, as -0.001 shows.
  const Case cases[] = {
      {"two decimals", 1234.5678, 0, Fixed(2), 10, "  1234.57 "},
      {"does not fit: no fitting outside general", 1234.5678, 0, Fixed(2), 7, "*******"},
      {"carry into the integer", 0.995, 0, Fixed(2), 8, "   1.00 "},
      {"carry adds a digit", 9.995, 0, Fixed(2), 8, "  10.00 "},
      {"negative rounding to zero keeps its sign", -0.001, 0, Fixed(2), 8, "  -0.00 "},
      {"no decimals rounds the half up", 2.5, 0, Fixed(0), 4, "  3 "},
      {"huge", 1e300, 0, Fixed(2), 20, "********************"},
      {"tiny", 0.000001, 0, Fixed(3), 8, "  0.000 "},
      {"point always shown", 5.0, 0, format_b::kAlwaysPoint, 4, " 5. "},
      {"general bit with scientific is scientific", 1234.5678, kGeneralA, Scientific(2), 10,
       " 1.23E+03 "},
  };
  Check(cases, std::size(cases));
}

TEST_F(FormatNumberTest, CommaAndCurrencyGroupDigitsAndUseParentheses) {
  // The closing parenthesis stands in the gap position, so "(1,234.50)" fills all 10 positions and
  // fails at 9. Rounding has to come before grouping: 999.999 becomes 1000.00 and only then needs
  // a separator. The currency symbol goes inside the parentheses.
  const Case cases[] = {
      {"(1,234.50) takes the gap", -1234.5, 0, Comma(2), 10, "(1,234.50)"},
      {"positive keeps the gap", 1234.5, 0, Comma(2), 10, " 1,234.50 "},
      {"one too narrow", -1234.5, 0, Comma(2), 9, "*********"},
      {"millions, rounded", 1234567.891, 0, Comma(0), 12, "  1,234,568 "},
      {"no group below a thousand", 123.0, 0, Comma(2), 8, " 123.00 "},
      {"carry makes a new group", 999.999, 0, Comma(2), 10, " 1,000.00 "},
      {"currency before", 1234.5, 0, Currency(2), 12, "  $1,234.50 "},
      {"negative currency", -1234.5, 0, Currency(2), 12, " ($1,234.50)"},
  };
  Check(cases, std::size(cases));
}

TEST_F(FormatNumberTest, ScientificAlwaysShowsTwoExponentDigits) {
  // 9.999 rounds to 10.00, which has to be brought back to 1.00 with the exponent raised by one.
  // In the last row "-1.23E+03" has 9 characters, and the gap makes it one too many.
  const Case cases[] = {
      {"positive exponent", 1234.5678, 0, Scientific(2), 10, " 1.23E+03 "},
      {"negative exponent", 0.000123, 0, Scientific(1), 9, " 1.2E-04 "},
      {"zero", 0.0, 0, Scientific(2), 10, " 0.00E+00 "},
      {"three digits", 1e100, 0, Scientific(2), 11, " 1.00E+100 "},
      {"rounding carries into the exponent", 9.999, 0, Scientific(2), 10, " 1.00E+01 "},
      {"too wide", -1234.5678, 0, Scientific(2), 9, "*********"},
  };
  Check(cases, std::size(cases));
}

TEST_F(FormatNumberTest, SignsPercentAndCreditDebit) {
  // DR and CR take the place of a sign and, unlike the percent sign, leave the gap free: "5.00DR"
  // with a blank on both sides fills 8 positions.
  const uint16_t credit_debit = Fixed(2) | format_b::kCreditDebit;
  // The percent rows pass values that are already multiplied: 12.5 shows as 12.5%, so at this
  // level the format only adds the sign. Dropping zeros removes the point as well, unless
  // kAlwaysPoint holds it: 1.0000 becomes "1." with that bit and "1" without it.
  const Case cases[] = {
      {"plus for positives", 5.0, format_a::kPlusSign, Fixed(0), 4, " +5 "},
      {"minus stays", -5.0, format_a::kPlusSign, Fixed(0), 4, " -5 "},
      {"zero is not positive", 0.0, format_a::kPlusSign, Fixed(0), 4, "  0 "},
      {"DR for positives", 5.0, 0, credit_debit, 8, " 5.00DR "},
      {"CR for negatives, no minus", -5.0, 0, credit_debit, 8, " 5.00CR "},
      {"neither for zero", 0.0, 0, credit_debit, 8, "   0.00 "},
      {"percent takes the gap", 12.5, 0, Percent(1), 8, "   12.5%"},
      {"negative percent", -5.0, 0, Percent(0), 4, " -5%"},
      {"drop trailing zeros", 1.5, 0, 4 | format_b::kDropZeros, 6, "  1.5 "},
      {"drop all zeros but keep the point", 1.0, 0, Fixed(4) | format_b::kDropZeros, 6, "   1. "},
      {"drop all zeros and the point", 1.0, 0, 4 | format_b::kDropZeros, 6, "    1 "},
  };
  Check(cases, std::size(cases));
}

TEST_F(FormatNumberTest, SettingsChangeSymbolsAndParentheses) {
  settings_.negative_parentheses = 0;
  // Without parentheses the minus goes in front and the gap returns, so the text still takes 10
  // positions.
  EXPECT_EQ(Show(-1234.5, 0, Comma(2), 10), "-1,234.50 ");
  // The last check of this test expects parentheses again.
  settings_.negative_parentheses = -1;
  settings_.decimal_point_char = ',';
  settings_.thousands_char = '.';
  EXPECT_EQ(Show(1234.5, 0, Comma(2), 10), " 1.234,50 ");
  settings_.decimal_point_char = '.';
  settings_.thousands_char = ',';
  // Zero moves the symbol behind the number. In a negative amount it still stays inside the
  // parentheses.
  settings_.currency_prefix = 0;
  settings_.currency_symbol = 'F';
  EXPECT_EQ(Show(1234.5, 0, Currency(2), 12), "  1,234.50F ");
  EXPECT_EQ(Show(-1234.5, 0, Currency(2), 12), " (1,234.50F)");
}

TEST_F(FormatNumberTest, ReadsDecimalTextAndLongIntegers) {
  DecimalText number;
  // D is taken as an exponent letter like E: 1.5D3 is 1500.
  ASSERT_TRUE(ParseDecimalText("1.5D3", number));
  EXPECT_EQ(Show(number, kGeneralA, kGeneralB, 8), "   1500 ");
  ASSERT_TRUE(ParseDecimalText("-0.00123E1", number));
  EXPECT_EQ(Show(number, kGeneralA, kGeneralB, 8), "-0.0123 ");
  // The text's own fraction digits decide the general decimals.
  ASSERT_TRUE(ParseDecimalText("2.50", number));
  EXPECT_EQ(Show(number, kGeneralA, 0, 6), " 2.50 ");
  ASSERT_TRUE(ParseDecimalText("+.5", number));
  EXPECT_EQ(Show(number, 0, Fixed(1), 5), " 0.5 ");
  // Fraction digits far beyond the significant ones are zeros.
  const std::string long_text = "12345678901.5" + std::string(1000, '0');
  ASSERT_TRUE(ParseDecimalText(long_text, number));
  EXPECT_EQ(Show(number, kGeneralA, kGeneralB, 15), " 12345678901.5 ");
  // Without the drop bit the zeros of the text count as decimals, so the 14 positions before the
  // gap are filled with one of them.
  EXPECT_EQ(Show(number, kGeneralA, 0, 15), "12345678901.50 ");
  // This exponent is far beyond the range of a double, so the text must reach the layout without
  // passing through one.
  ASSERT_TRUE(ParseDecimalText("1E99999", number));
  EXPECT_EQ(Show(number, kGeneralA, kGeneralB, 10), " 1E+99999 ");
  for (const char* bad : {"", ".", "-", "1E", "1E+", "1.2.3", "12a", "E5"}) {
    // `number` still holds the value parsed before, so the zero check proves that a failed parse
    // clears it instead of leaving the old digits.
    EXPECT_FALSE(ParseDecimalText(bad, number)) << bad;
    EXPECT_TRUE(number.IsZero()) << bad;
  }

  // The size of this value does not fit a 32-bit integer, so the sign cannot be taken off in that
  // type.
  DecimalFromLong(-2147483648LL, number);
  EXPECT_EQ(Show(number, kGeneralA, kGeneralB, 12), "-2147483648 ");
  DecimalFromLong(1000, number);
  EXPECT_EQ(Show(number, 0, Comma(0), 7), " 1,000 ");
}

// The decimal text of a double: 15 significant digits, correctly rounded, trailing zeros dropped.
std::string DigitsOf(const DecimalText& number) {
  // The length comes from digit_count and not from a terminator. `point` says how many digits
  // stand before the decimal point: 1234.5678 reads "12345678 point 4".
  return std::string(number.digits, static_cast<size_t>(number.digit_count)) + " point " +
         std::to_string(number.point);
}

// Gets the same form from printf, whose 14 decimals after one leading digit make 15 digits. The
// scan stops at the 'e', so the value must be finite.
std::string ReferenceDigits(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
  std::string digits;
  for (const char* p = text; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // The exponent assumes one digit before the point, hence the 1 added: 1234.5678 prints with
  // e+03, which gives 4. For 0.000123 it is -4 + 1 = -3.
  return digits + " point " + std::to_string(std::atoi(std::strchr(text, 'e') + 1) + 1);
}

TEST(DecimalText, DoublesGiveFifteenCorrectlyRoundedDigits) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::vector<double> values = {1.0,
                                0.1,
                                1234.5678,
                                1e15,
                                999999999999999.0,
                                999999999999999.4,
                                9999999999999995.0,
                                1000000000000005.0,  // halfway at the 15th digit, exactly
                                32769.0 / 32768.0,   // 1.000030517578125: halfway as well
                                0.30000000000000004,
                                5e-324,
                                1.7976931348623157e308,
                                1e-300,
                                123456789012345678.0,
                                0.000123,
                                2.0 / 3.0};
  for (int i = 0; i < 50000; ++i) {
    // The shift leaves 53 random bits, as many as a double holds exactly, and the scaling puts
    // them in the range from 0 up to but not including 1.
    const double unit = std::ldexp(static_cast<double>(random() >> 11), -53);
    const int exponent = static_cast<int>(random() % 80) - 40;
    // The 0.05 keeps the factor away from zero, so the power of ten, from -40 to 39, sets the size
    // of the value.
    values.push_back((unit + 0.05) * std::pow(10.0, exponent));
    values.push_back(std::round(unit * 1e6) / 100.0);  // money amounts
  }
  for (double value : values) {
    DecimalText number;
    // Passed negated so that the sign is tested along with the digits. The reference works on the
    // absolute value and is not affected.
    DecimalFromDouble(-value, number);
    ASSERT_EQ(DigitsOf(number), ReferenceDigits(value)) << value;
    ASSERT_TRUE(number.negative);
    // Counts the places after the point, zeros in front of the digits included: 0.000123 has 3
    // digits and point -3, which gives 6. Whole numbers such as 1E15 would go below zero and are
    // held at 0.
    ASSERT_EQ(number.fraction_digits, std::max(0, number.digit_count - number.point));
  }
}

TEST_F(FormatNumberTest, ValuesNoFormatCanShowFillTheField) {
  // Infinity has no digits to lay out, so it fills the field like a number that is too wide.
  EXPECT_EQ(Show(1.0 / 0.0, kGeneralA, kGeneralB, 5), "*****");
  // A negative zero loses its sign, unlike -0.001 in a fixed format, which keeps it.
  EXPECT_EQ(Show(-0.0, kGeneralA, kGeneralB, 3), " 0 ");
  std::string field(4, '?');
  // The result tells the caller that the number did not fit, and the field is filled with stars
  // all the same. In the last check 123 and its gap need exactly the 4 positions.
  EXPECT_FALSE(formatter_.FormatNumber(123456.0, 0, Fixed(0), 4, field.data()));
  EXPECT_EQ(field, "****");
  EXPECT_TRUE(formatter_.FormatNumber(123.0, 0, Fixed(0), 4, field.data()));
}

TEST_F(FormatNumberTest, PositionsWithoutGapForStringConversion) {
  // A 40-position field, 2 decimals with the point, leading blanks taken off by the caller.
  char field[40];
  DecimalText number;
  DecimalFromDouble(1.5, number);
  // Uses all the positions given and adds no gap, so the last digit stands in position 40. With
  // only 3 positions the 4 characters of "1.50" do not fit and the call returns false.
  ASSERT_TRUE(formatter_.FormatIntoPositions(number, 0, 2 | format_b::kAlwaysPoint, 40, field));
  EXPECT_EQ(std::string(field, 40), std::string(36, ' ') + "1.50");
  EXPECT_FALSE(formatter_.FormatIntoPositions(number, 0, 2, 3, field));
}

TEST_F(FormatNumberTest, WideFieldsLayOutInTheirRightmostPositions) {
  // Only the last 10 positions carry text. The other 290 must still be written as blanks, since
  // Show fills the field with question marks beforehand.
  const std::string shown = Show(-1234.5, 0, Comma(2), 300);
  EXPECT_EQ(shown, std::string(290, ' ') + "(1,234.50)");
}

}  // namespace
}  // namespace sheetrun::screen
