/*
 * Checks the exact text and the colour slot that come from a cell's flag words, content and width.
 * The fixture either formats a bare value with two format words, or decodes attribute words first
 * and formats the resulting cell. Both ways write into one shared field, so its colour slot can be
 * read after a call until the next call replaces it. Tests change the settings between calls,
 * which makes later expectations in a test depend on the assignments above them.
 */
#include "screen/FormatCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "screen/FormatDateTime.h"
#include "screen/FormatWords.h"

namespace sheetrun::screen {
namespace {

// The kinds occupy bits 9 and 10 and the states bits 12 and 13, so one of each can be joined with
// protection by a plain OR.
constexpr uint16_t kNumberKind = 0x0000;
constexpr uint16_t kLongKind = 0x0200;
constexpr uint16_t kTextKind = 0x0400;
constexpr uint16_t kInlineKind = 0x0600;
constexpr uint16_t kProtected = cell_flags::kProtected;
constexpr uint16_t kBlankState = 0x1000;
constexpr uint16_t kErrState = 0x2000;
constexpr uint16_t kNaState = 0x3000;

// The format number sits in the low bits. In the tables below 1 to 5 are dates and 6 to 9 are
// times, while 0 and 12 serve as numbers without a format.
constexpr uint16_t DateFormat(int n) {
  return static_cast<uint16_t>(format_b::kDateTime | n);
}

class FormatCellTest : public ::testing::Test {
 protected:
  std::string Value(double value, uint16_t a, uint16_t b, int width) {
    NumericValue v;
    v.real = value;
    formatter_.FormatValue(v, a, b, width, field_);
    return std::string(field_.View());
  }
  std::string LongValue(int32_t value, uint16_t a, uint16_t b, int width) {
    NumericValue v;
    v.is_long = true;
    v.integer = value;
    formatter_.FormatValue(v, a, b, width, field_);
    return std::string(field_.View());
  }
  // A cell with inline attributes holding a label with the given prefix code.
  std::string Label(int prefix_code, std::string_view text, int width) {
    // This kind carries its prefix in the flag word itself, from bit 4 up: code 2 adds 0x0020. The
    // attribute words can therefore stay empty.
    const auto flags = static_cast<uint16_t>(kInlineKind | kProtected | (prefix_code << 4));
    return Cell(DecodeAttributes(flags, {}, {}), Content(text), width);
  }
  std::string Cell(const DecodedAttributes& cell, const CellContent& content, int width) {
    formatter_.FormatCell(cell, content, width, field_);
    return std::string(field_.View());
  }
  static CellContent Content(std::string_view text) {
    CellContent content;
    // Must be set by hand, since a default CellContent counts as no cell and formats as blanks.
    content.exists = true;
    content.text = text;
    return content;
  }
  static CellContent Content(double number) {
    CellContent content;
    content.exists = true;
    content.number = number;
    return content;
  }

  // Declared before the formatter that is built on it. The formatter sees later changes, so a test
  // can assign a setting and format again without a new formatter.
  FormatSettings settings_;
  CellFormatter formatter_{settings_};
  CellField field_;
};

// Serial 60 is a day that the real calendar lacks, so 61 is the first of March. A fraction is cut
// towards zero: -0.5 still shows day 0, while -1 is out of range. Serial 73050 is the last one
// shown. Years from 2000 on take four digits, and their 11 characters plus the gap just fill a
// width of 12.
TEST_F(FormatCellTest, DatesCountTwentyNinthOfFebruary1900) {
  struct Case {
    double serial;
    const char* shown;
  } cases[] = {
      {0, "  00-Jan-00 "},     {1, "  01-Jan-00 "},        {59, "  28-Feb-00 "},
      {60, "  29-Feb-00 "},    {61, "  01-Mar-00 "},       {366, "  31-Dec-00 "},
      {367, "  01-Jan-01 "},   {33597, "  25-Dec-91 "},    {36525, "  31-Dec-99 "},
      {36526, "01-Jan-2000 "}, {73050, "31-Dec-2099 "},    {73051, "************"},
      {-1, "************"},    {33597.75, "  25-Dec-91 "}, {-0.5, "  00-Jan-00 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Value(c.serial, 0, DateFormat(1), 12), c.shown) << c.serial;
  }
  // A serial computed a hair below a whole day is that day.
  EXPECT_EQ(Value(std::nextafter(36526.0, 0.0), 0, DateFormat(1), 12), "01-Jan-2000 ");
  CalendarDate date;
  ASSERT_TRUE(SerialToDate(60, date));
  // Years count from 1900, so 0 is the year 1900.
  EXPECT_EQ(date.year, 0);
  EXPECT_EQ(date.month, 2);
  EXPECT_EQ(date.day, 29);
}

// The order rearranges the all-digit formats 4 and 5. The rows {4, 1} and {2, 3} show that dates
// with a month name keep their layout under another order.
TEST_F(FormatCellTest, DateFormatsInEveryDateOrder) {
  struct Case {
    int16_t order;
    int format;
    double serial;
    const char* shown;
  } cases[] = {
      {1, 1, 33597, "25-Dec-91"},   {1, 2, 33597, "25-Dec"},     {1, 3, 33597, "Dec-91"},
      {1, 4, 33597, "12/25/91"},    {1, 5, 33597, "12/25"},      {2, 4, 33597, "25/12/91"},
      {2, 5, 33597, "25/12"},       {3, 4, 33597, "25.12.91"},   {3, 5, 33597, "25.12"},
      {4, 4, 33597, "91-12-25"},    {4, 5, 33597, "12-25"},      {1, 4, 37250, "12/25/2001"},
      {2, 4, 37250, "25/12/2001"},  {3, 4, 37250, "25.12.2001"}, {4, 4, 37250, "2001-12-25"},
      {4, 1, 37250, "25-Dec-2001"}, {2, 3, 37250, "Dec-2001"},
  };
  for (const Case& c : cases) {
    settings_.date_order = c.order;
    // The text ends at position 11 and the gap follows: "25-Dec" gets 5 blanks in front and 1
    // behind. A text longer than 11 characters would wrap the unsigned subtraction, so such a row
    // would need a wider field.
    const std::string expected = std::string(11 - std::string(c.shown).size(), ' ') + c.shown + " ";
    EXPECT_EQ(Value(c.serial, 0, DateFormat(c.format), 12), expected)
        << "order " << c.order << " format " << c.format;
  }
}

// The style changes formats 8 and 9, while the {2, 6} row keeps its colons. The day part of a
// serial has no effect on the time. 0.99999999 rounds up to a full 86400 seconds and has to wrap
// to midnight instead of showing hour 24.
TEST_F(FormatCellTest, TimeFormatsInEveryTimeStyle) {
  const double time = 33597 + (13 * 3600 + 30 * 60 + 45) / 86400.0;  // 13:30:45
  struct Case {
    int16_t style;
    int format;
    double value;
    const char* shown;
  } cases[] = {
      {1, 6, time, "01:30:45 PM"},
      {1, 7, time, "01:30 PM"},
      {1, 8, time, "13:30:45"},
      {1, 9, time, "13:30"},
      {2, 8, time, "13.30.45"},
      {2, 9, time, "13.30"},
      {3, 8, time, "13,30,45"},
      {3, 9, time, "13,30"},
      {4, 8, time, "13h30m45s"},
      {4, 9, time, "13h30m"},
      {2, 6, time, "01:30:45 PM"},
      {1, 6, 0.0, "12:00:00 AM"},
      {1, 6, 0.5, "12:00:00 PM"},
      {1, 7, 0.25, "06:00 AM"},
      {1, 8, 0.99999999, "00:00:00"},
      // Rounded to the nearest second.
      {1, 8, 33597 + (13 * 3600 + 30 * 60 + 44.6) / 86400.0, "13:30:45"},
  };
  for (const Case& c : cases) {
    settings_.time_style = c.style;
    const std::string expected = std::string(11 - std::string(c.shown).size(), ' ') + c.shown + " ";
    EXPECT_EQ(Value(c.value, 0, DateFormat(c.format), 12), expected)
        << "style " << c.style << " format " << c.format << " value " << c.value;
  }
}

TEST_F(FormatCellTest, DateTextTooLongOrFormatUnknownFillsStars) {
  // Nine characters plus the gap need 10 positions, so a width of 9 gives stars instead of a
  // shortened date.
  EXPECT_EQ(Value(33597, 0, DateFormat(1), 10), "25-Dec-91 ");
  EXPECT_EQ(Value(33597, 0, DateFormat(1), 9), "*********");
  EXPECT_EQ(Value(0.5, 0, DateFormat(6), 11), "***********");
  EXPECT_EQ(Value(33597, 0, DateFormat(0), 10), "**********");
  EXPECT_EQ(Value(33597, 0, DateFormat(12), 10), "**********");
  // A long integer takes the same path as a double when the format is a date.
  EXPECT_EQ(LongValue(33597, 0, DateFormat(4), 10), " 12/25/91 ");
}

TEST_F(FormatCellTest, LabelsAlignByPrefix) {
  EXPECT_EQ(Label(0, "abc", 9), "abc      ");
  EXPECT_EQ(Label(1, "abc", 9), "     abc ");
  // Centring divides the full width, gap position included: (9 - 3) / 2 = 3 blanks in front. With
  // "ab" the division (9 - 2) / 2 also gives 3, and the odd blank goes to the right.
  EXPECT_EQ(Label(2, "abc", 9), "   abc   ");
  EXPECT_EQ(Label(2, "ab", 9), "   ab    ");
  EXPECT_EQ(Label(3, "-", 9), "---------");
  // Repetition fills the last position too and may stop in the middle of the text. An empty text
  // has nothing to repeat, so the next case must end in blanks.
  EXPECT_EQ(Label(3, "ab", 9), "ababababa");
  EXPECT_EQ(Label(3, "", 4), "    ");
  EXPECT_EQ(Label(4, "abc", 5), "abc  ");
  EXPECT_EQ(Label(6, "abc", 5), "abc  ");  // an unknown code reads as the apostrophe
  // As long as the field or longer: written whole from the start, whatever the prefix.
  EXPECT_EQ(Label(1, "abcdefghijk", 5), "abcdefghijk");
  EXPECT_EQ(Label(3, "abcde", 5), "abcde");
  EXPECT_EQ(Label(2, "abcde", 5), "abcde");
  // One character shorter than the field is the longest text that is still aligned. Here the gap
  // takes the only spare position, so no blank is left in front.
  EXPECT_EQ(Label(1, "abcd", 5), "abcd ");
}

// The state decides what is shown, whatever the kind or the content. "@ERR" needs 4 positions plus
// the gap, so it turns to stars at width 4, where "@NA" still fits.
TEST_F(FormatCellTest, ErrNaAndEmptyInputFields) {
  const auto err = DecodeAttributes(kNumberKind | kProtected | kErrState, {}, {});
  const auto na = DecodeAttributes(kTextKind | kProtected | kNaState, {}, {});
  EXPECT_EQ(Cell(err, Content(0.0), 9), "    @ERR ");
  EXPECT_EQ(Cell(err, Content(0.0), 5), "@ERR ");
  EXPECT_EQ(Cell(err, Content(0.0), 4), "****");
  EXPECT_EQ(Cell(na, Content(""), 4), "@NA ");

  struct Case {
    uint16_t fill;
    const char* shown;
  } fills[] = {
      {0x4000, "________ "}, {0x6000, "........ "}, {0x2000, "         "}, {0, "         "}};
  for (const Case& c : fills) {
    // Without the protection flag a blank cell is an input field. The fill characters leave the
    // last position free: 8 of them at width 9. The colour slot is 1 even when the fill itself is
    // blank.
    const auto input = DecodeAttributes(kNumberKind | kBlankState, {c.fill, 0, 0}, {});
    EXPECT_EQ(Cell(input, Content(0.0), 9), c.shown);
    EXPECT_EQ(field_.colour_slot, 1);
  }
  // Protected blank cells read as empty, the number kinds too.
  const auto erased = DecodeAttributes(kNumberKind | kProtected | kBlankState, {0x4000, 0, 0}, {});
  EXPECT_EQ(Cell(erased, Content(0.0), 5), "     ");
  const auto missing = DecodeAttributes(kNumberKind, {}, {});
  EXPECT_EQ(Cell(missing, CellContent{}, 3), "   ");
}

// Zero can be suppressed by the cell's format word or by the global setting. The global one leaves
// other values alone and may put a text in place of the blanks, while the cell's own bit always
// gives blanks.
TEST_F(FormatCellTest, ZeroSuppression) {
  const uint16_t fixed2 = 2 | format_b::kAlwaysPoint;
  EXPECT_EQ(Value(0.0, 0, fixed2, 6), " 0.00 ");
  EXPECT_EQ(Value(0.0, 0, fixed2 | format_b::kZeroSuppress, 6), "      ");
  settings_.global_zero_suppress = -1;
  EXPECT_EQ(Value(0.0, 0, fixed2, 6), "      ");
  EXPECT_EQ(LongValue(0, 0, fixed2, 6), "      ");
  EXPECT_EQ(Value(1.0, 0, fixed2, 6), " 1.00 ");
  // The first character of the zero text aligns it as a label prefix would: the caret centres and
  // the quote aligns to the right. Text without a prefix, as in "none", starts at the left and
  // loses no character.
  settings_.zero_text = "^zero";
  EXPECT_EQ(Value(0.0, 0, fixed2, 9), "  zero   ");
  // Zero is replaced before the date format is applied. As a date, serial 0 would need 10
  // positions and fill this field with stars.
  EXPECT_EQ(Value(0.0, 0, DateFormat(1), 9), "  zero   ");
  settings_.zero_text = "\"-";
  EXPECT_EQ(Value(0.0, 0, fixed2, 6), "    - ");
  settings_.zero_text = "none";
  EXPECT_EQ(Value(0.0, 0, fixed2, 6), "none  ");
  // The cell's own suppression blanks it even when a zero text is set.
  EXPECT_EQ(Value(0.0, 0, fixed2 | format_b::kZeroSuppress, 6), "      ");
}

TEST_F(FormatCellTest, ValueConversionsBeforeTheNumberFormat) {
  const uint16_t whole = format_b::kWholeNumber;
  const uint16_t comma0 = format_b::kParentheses | format_b::kThousands | format_b::kWholeNumber;
  // The percent format multiplies by 100 first, and the sign then takes the gap position: 0.125
  // becomes "12.5%" and ends at the field's edge.
  EXPECT_EQ(Value(0.125, 0, format_b::kPercent | format_b::kAlwaysPoint | 1, 8), "   12.5%");
  EXPECT_EQ(LongValue(5, 0, format_b::kPercent | whole, 5), " 500%");
  // The product 200000000000 is beyond 32 bits, so the multiplication cannot be done in the cell's
  // own integer type.
  EXPECT_EQ(LongValue(2000000000, 0, format_b::kPercent | whole, 14), " 200000000000%");
  // Whole-number display rounds the double itself, halves away from zero.
  EXPECT_EQ(Value(0.49999999999999994, 0, whole, 3), " 0 ");
  EXPECT_EQ(Value(-2.5, 0, whole, 4), " -3 ");
  EXPECT_EQ(Value(3e9 + 0.5, 0, whole, 12), " 3000000001 ");
  // Under parentheses the double goes in, so a small negative keeps its parentheses.
  EXPECT_EQ(Value(-0.4, 0, comma0, 4), " (0)");
  settings_.negative_parentheses = 0;
  // With parentheses off, -0.4 is rounded to zero before it is laid out and has no sign left to
  // show. -1234.4 is still negative after rounding and keeps its minus.
  EXPECT_EQ(Value(-0.4, 0, comma0, 4), "  0 ");
  EXPECT_EQ(Value(-1234.4, 0, comma0, 8), " -1,234 ");
}

TEST_F(FormatCellTest, YesNoAndBar) {
  const uint16_t yes_no = format_a::kYesNo;
  const uint16_t bar = format_a::kBar;
  EXPECT_EQ(Value(5.0, yes_no, 0, 3), " Y ");
  EXPECT_EQ(Value(-0.1, yes_no, 0, 3), " Y ");
  EXPECT_EQ(Value(0.0, yes_no, 0, 3), " N ");
  EXPECT_EQ(LongValue(0, yes_no, 0, 2), "N ");
  EXPECT_EQ(Value(1.0, yes_no, 0, 1), "*");
  // A bar shows one sign for each whole unit, the fraction cut off: 3.7 gives three. A size below
  // 1 leaves no sign to draw and shows a point instead.
  EXPECT_EQ(Value(3.7, bar, 0, 5), "+++  ");
  EXPECT_EQ(Value(-2.0, bar, 0, 5), "--   ");
  EXPECT_EQ(Value(0.5, bar, 0, 5), ".    ");
  // Bars use the gap position, so 5 still fits in 5 and 6 is the first that does not.
  EXPECT_EQ(Value(5.0, bar, 0, 5), "+++++");
  EXPECT_EQ(Value(6.0, bar, 0, 5), "*****");
  // This value is beyond any integer type, so it must be found too wide before it is turned into a
  // count.
  EXPECT_EQ(Value(1e300, bar, 0, 5), "*****");
  EXPECT_EQ(LongValue(-3, bar, 0, 4), "--- ");
}

// The more marks are combined, the more specific the slot: an unprotected number cell has 1, kMark
// makes it 16, kTypeOver with kMark makes it 15, and kOverride on top of both makes it 14. Inline
// cells reach slot 1 through bit 0 of the flag word.
TEST_F(FormatCellTest, ColourSlots) {
  struct Case {
    uint16_t flags;
    uint16_t attribute_flags;
    int slot;
  } cases[] = {
      {kNumberKind | kProtected, 0, 0},
      {kNumberKind, 0, 1},
      {kNumberKind | cell_flags::kMark, 0, 16},
      {kNumberKind | cell_flags::kMark, attribute_flags::kTypeOver, 15},
      {kNumberKind | cell_flags::kOverride | cell_flags::kMark, attribute_flags::kTypeOver, 14},
      {kTextKind | kProtected, 0, 0},
      {kInlineKind, 0, 0},  // inline attributes never count as unprotected
      {kInlineKind | 0x0001, 0, 1},
      {kInlineKind | 0x0001 | cell_flags::kMark, 0, 16},
  };
  for (const Case& c : cases) {
    const auto cell = DecodeAttributes(c.flags, {c.attribute_flags, 0, 0}, {});
    // Called for the slot it leaves in field_; the returned text does not matter here.
    Cell(cell, Content(1.0), 5);
    EXPECT_EQ(field_.colour_slot, c.slot) << std::hex << c.flags;
  }
}

TEST_F(FormatCellTest, DecodingTakesTheWindowsGlobalFormat) {
  // Bit 0x0080 hides. A cell that has its own format must not pick it up from here, which the
  // first check below tests.
  const AttributeWords global{0x0080, format_a::kGeneral, format_b::kDropZeros};
  const AttributeWords own_fixed{0, 0, 2 | format_b::kAlwaysPoint};
  // The 2 decimals in the last word are a decoy: once the global format is taken they must be
  // ignored, so 1.5 shows as "1.5" and not "1.50".
  const AttributeWords use_global{0, format_a::kUseGlobal, 2};

  auto cell = DecodeAttributes(kNumberKind | kProtected, own_fixed, global);
  EXPECT_FALSE(cell.hidden);
  EXPECT_EQ(Cell(cell, Content(1.5), 7), "  1.50 ");

  // The same format without the hiding bit, since a hidden cell would show blanks and prove
  // nothing about the format.
  const AttributeWords visible_global{0, format_a::kGeneral, format_b::kDropZeros};
  cell = DecodeAttributes(kNumberKind | kProtected, use_global, visible_global);
  EXPECT_EQ(cell.format_a, format_a::kGeneral);
  EXPECT_EQ(Cell(cell, Content(1.5), 7), "   1.5 ");

  // The global format's hidden mark reaches cells that use it and every label.
  EXPECT_TRUE(DecodeAttributes(kNumberKind, use_global, global).hidden);
  EXPECT_TRUE(DecodeAttributes(kTextKind, {}, global).hidden);
  cell = DecodeAttributes(kNumberKind, use_global, global);
  EXPECT_EQ(Cell(cell, Content(1.5), 4), "    ");

  // Inline attributes: bit 7 hides, bit 2 is the tab stop; the prefix comes from them too.
  cell = DecodeAttributes(kInlineKind | 0x0080, {}, {});
  EXPECT_TRUE(cell.hidden);
  // 0x0010 is prefix code 1, shifted up by 4. The exact comparison of attribute_flags below also
  // makes sure that the prefix bits do not leak into them.
  cell = DecodeAttributes(kInlineKind | 0x0004 | 0x0010, {}, {});
  EXPECT_FALSE(cell.hidden);
  EXPECT_EQ(cell.attribute_flags, attribute_flags::kTabStop);
  EXPECT_EQ(cell.PrefixCode(), 1);
  EXPECT_FALSE(cell.unprotected);

  // A text cell with a table entry takes its prefix from the entry.
  cell = DecodeAttributes(kTextKind | kProtected, {0x0020, 0, 0}, {});
  EXPECT_EQ(Cell(cell, Content("ab"), 6), "  ab  ");
}

TEST_F(FormatCellTest, NumbersOfCellsUseTheirFormatWords) {
  const AttributeWords comma2{
      0, 0, 2 | format_b::kParentheses | format_b::kThousands | format_b::kAlwaysPoint};
  const auto cell = DecodeAttributes(kNumberKind | kProtected, comma2, {});
  EXPECT_EQ(Cell(cell, Content(-1234.5), 10), "(1,234.50)");
  EXPECT_EQ(Cell(cell, Content(1234.5), 10), " 1,234.50 ");
  EXPECT_EQ(Cell(cell, Content(-1234.5), 1), "*");
  CellContent long_content = Content(0.0);
  // The double stays at 0.0, so 1,234.00 can come only from the long value that the cell's kind
  // selects.
  long_content.long_value = 1234;
  EXPECT_EQ(Cell(DecodeAttributes(kLongKind | kProtected, comma2, {}), long_content, 10),
            " 1,234.00 ");
}

TEST_F(FormatCellTest, AppendsTheFieldToTheCurrentTemporaryString) {
  cells::ValueStack stack;
  cells::TextBuilder text(stack);
  text.PushText("A1: ");
  const auto cell =
      DecodeAttributes(kNumberKind, {0, format_a::kGeneral, format_b::kDropZeros}, {});
  // This overload returns the colour slot, 1 for an unprotected cell, and appends the whole field
  // of 8 characters with its blanks after the text already on top of the stack.
  EXPECT_EQ(formatter_.FormatCell(cell, Content(-12.5), 8, text), 1);
  EXPECT_EQ(text.TopText(), "A1:   -12.5 ");
  // Balances the PushText above.
  text.Pop();
}

}  // namespace
}  // namespace sheetrun::screen
