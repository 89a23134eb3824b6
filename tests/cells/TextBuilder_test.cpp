/*
 * Exercises the text operations on a value stack whose texts share one area, packed end to end.
 * The tests push values through the builder, change the top levels and read the outcome back from
 * the stack, so both must agree on where each text starts and ends. Start positions and FreeStart
 * are checked beside the characters, because a gap or stale start would only show when a later
 * text is pushed. The last test drives the levels and the area to their limits and expects an
 * InternalError that leaves the level count unchanged.
 */
#include "cells/TextBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "program/InternalError.h"

namespace sheetrun::cells {
namespace {

// The builder works on the fixture's stack, which is declared first so that it exists when the
// builder is bound to it. Each test gets a new pair; loops inside a test must call SetTop(0)
// themselves.
class TextBuilderTest : public ::testing::Test {
 protected:
  std::string Top() const { return std::string(builder.TopText()); }
  std::string At(int level) const { return std::string(stack.Text(level)); }

  ValueStack stack;
  TextBuilder builder{stack};
};

// "abc" takes positions 0 to 2, and levels 2 to 4 hold values without text. The new text must look
// past all three to level 1 and start at 3; trusting level 2 would put it at 700. FreeStart is
// then 3 + 2 = 5.
TEST_F(TextBuilderTest, NewTextStartsAfterLowerTextNotAtStaleStartOfValueLevel) {
  builder.PushText("abc");
  // Leave a stale start word in level 2 as an earlier Text would have.
  stack.Level(2).start = 700;
  builder.PushInteger(5);
  builder.PushReal(1.5);
  builder.PushNA();
  builder.PushText("xy");
  EXPECT_EQ(stack.TopLevel().start, 3);
  EXPECT_EQ(Top(), "xy");
  EXPECT_EQ(At(1), "abc");
  EXPECT_EQ(stack.FreeStart(), 5);
  // With no Text below, a new Text starts at 0.
  stack.SetTop(0);
  builder.PushInteger(1);
  builder.PushEmptyText();
  EXPECT_EQ(stack.TopLevel().start, 0);
}

// The expected text is a std::string because the AppendNuls case contains NUL characters, which
// would end a C string early.
struct EditCase {
  const char* name;
  std::string before;
  std::function<void(TextBuilder&)> edit;
  std::string after;
};

// Each edit runs with another text below it, which must come out intact: in-place edits move
// bytes inside the top text only.
TEST_F(TextBuilderTest, InPlaceEditsOfTheTopText) {
  const EditCase cases[] = {
      {"Mid beyond length", "abcd", [](TextBuilder& b) { b.Mid(5, 3); }, ""},
      {"Mid inside", "abcd", [](TextBuilder& b) { b.Mid(2, 2); }, "bc"},
      {"Mid past end", "abcd", [](TextBuilder& b) { b.Mid(3, 10); }, "cd"},
      {"Mid at last", "abcd", [](TextBuilder& b) { b.Mid(4, 1); }, "d"},
      {"RightPart", "abcd", [](TextBuilder& b) { b.RightPart(2); }, "cd"},
      {"RightPart longer", "abcd", [](TextBuilder& b) { b.RightPart(9); }, "abcd"},
      {"CutTo", "abcd", [](TextBuilder& b) { b.CutTo(2); }, "ab"},
      {"CutTo longer", "abcd", [](TextBuilder& b) { b.CutTo(9); }, "abcd"},
      {"SetLength pads", "ab", [](TextBuilder& b) { b.SetLength(4); }, "ab  "},
      {"SetLength cuts", "abcd", [](TextBuilder& b) { b.SetLength(1); }, "a"},
      {"InsertBlanks inside", "abcd", [](TextBuilder& b) { b.InsertBlanks(3, 2); }, "ab  cd"},
      {"InsertBlanks at 1", "abcd", [](TextBuilder& b) { b.InsertBlanks(1, 1); }, " abcd"},
      {"InsertBlanks at last", "abcd", [](TextBuilder& b) { b.InsertBlanks(4, 1); }, "abc d"},
      {"InsertBlanks beyond", "abcd", [](TextBuilder& b) { b.InsertBlanks(9, 2); }, "abcd  "},
      {"Unquote quoted", "\"a\"\"b\"", [](TextBuilder& b) { b.Unquote(); }, "a\"b"},
      {"Unquote pairs only", "a\"\"b", [](TextBuilder& b) { b.Unquote(); }, "a\"b"},
      {"Unquote empty quotes", "\"\"", [](TextBuilder& b) { b.Unquote(); }, ""},
      {"Unquote lone quote", "\"", [](TextBuilder& b) { b.Unquote(); }, "\""},
      {"Unquote four quotes", "\"\"\"\"", [](TextBuilder& b) { b.Unquote(); }, "\""},
      {"Trim", "  a b  ", [](TextBuilder& b) { b.Trim(); }, "a b"},
      {"TrimLeft", "  a ", [](TextBuilder& b) { b.TrimLeft(); }, "a "},
      {"TrimRight", "  a ", [](TextBuilder& b) { b.TrimRight(); }, "  a"},
      {"Trim only blanks", "   ", [](TextBuilder& b) { b.Trim(); }, ""},
      {"Trim keeps tabs", "\ta\t", [](TextBuilder& b) { b.Trim(); }, "\ta\t"},
      {"RemoveChar", "a,b,,c", [](TextBuilder& b) { b.RemoveChar(','); }, "abc"},
      {"UpperCase", "ab1-z\x84", [](TextBuilder& b) { b.UpperCase(); }, "AB1-Z\x84"},
      {"UpperFirst", "ab", [](TextBuilder& b) { b.UpperFirst(); }, "Ab"},
      {"AppendTwoDigits 7", "", [](TextBuilder& b) { b.AppendTwoDigits(7); }, "07"},
      {"AppendTwoDigits 0", "", [](TextBuilder& b) { b.AppendTwoDigits(0); }, "00"},
      {"AppendTwoDigits 99", "", [](TextBuilder& b) { b.AppendTwoDigits(99); }, "99"},
      {"AppendTwoDigits 100", "", [](TextBuilder& b) { b.AppendTwoDigits(100); }, "??"},
      {"AppendTwoDigits -1", "", [](TextBuilder& b) { b.AppendTwoDigits(-1); }, "??"},
      {"AppendInteger", "n=", [](TextBuilder& b) { b.AppendInteger(-32768); }, "n=-32768"},
      {"AppendLong", "", [](TextBuilder& b) { b.AppendLong(-2147483647 - 1); }, "-2147483648"},
      {"AppendColonBlank", "A", [](TextBuilder& b) { b.AppendColonBlank(); }, "A: "},
      {"AppendNuls", "A", [](TextBuilder& b) { b.AppendNuls(2); }, std::string("A\0\0", 3)},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    stack.SetTop(0);
    builder.PushText("LOW");
    builder.PushText(c.before);
    c.edit(builder);
    EXPECT_EQ(Top(), c.after);
    EXPECT_EQ(stack.Top(), 2);
    EXPECT_EQ(At(1), "LOW");
    // "LOW" fills 0 to 2, so the edited text must still start at 3. Cutting from the left thus
    // moves the remaining bytes down rather than the start up.
    EXPECT_EQ(stack.TopLevel().start, 3);
  }
}

// 200 + 200 exceeds the limit, so only 40 characters of the upper text are kept. The next text
// starting at 240 shows that the cut bytes are free again.
TEST_F(TextBuilderTest, JoinTopCutsAt240) {
  builder.PushText(std::string(200, 'a'));
  builder.PushText(std::string(200, 'b'));
  builder.JoinTop();
  ASSERT_EQ(stack.Top(), 1);
  EXPECT_EQ(Top(), std::string(200, 'a') + std::string(40, 'b'));
  builder.PushText("x");
  EXPECT_EQ(stack.TopLevel().start, 240);
}

// "-cd" starts at 2, and taking its first character moves the start to 3. Joining must bring "cd"
// down to 2, or the result would include the stale byte between them.
TEST_F(TextBuilderTest, JoinTopMovesBytesThatDoNotFollowTheLowerText) {
  builder.PushText("ab");
  builder.PushText("-cd");
  EXPECT_EQ(builder.TakeFirstChar(), '-');  // the top now starts one byte after "ab" ends
  builder.JoinTop();
  EXPECT_EQ(Top(), "abcd");
  builder.PushText("e");
  EXPECT_EQ(stack.TopLevel().start, 4);
}

// Before the swap "hello" lies at 2 and "ab" at 7. Afterwards "ab" is at 2 and "hello" at 2 + 2 =
// 4, with the end still at 9. Exchanging only the level entries would leave the starts out of
// order and break the join that follows.
TEST_F(TextBuilderTest, SwapTopExchangesBytesAndKeepsPacking) {
  builder.PushText("xy");
  builder.PushText("hello");
  builder.PushText("ab");
  builder.SwapTop();
  EXPECT_EQ(Top(), "hello");
  EXPECT_EQ(At(2), "ab");
  EXPECT_EQ(At(1), "xy");
  EXPECT_EQ(stack.Level(2).start, 2);
  EXPECT_EQ(stack.Level(3).start, 4);
  EXPECT_EQ(stack.FreeStart(), 9);
  builder.JoinTop();
  EXPECT_EQ(Top(), "abhello");
}

// A value owns no bytes in the text area, so the text stays at 2 to 3 through both swaps and the
// free start remains 4.
TEST_F(TextBuilderTest, SwapTopOfTextAndValueKeepsTheTextWhereItIs) {
  builder.PushText("xy");
  builder.PushInteger(7);
  builder.PushText("ab");
  builder.SwapTop();
  EXPECT_EQ(stack.TopLevel().type, ValueType::kInteger);
  EXPECT_EQ(stack.TopLevel().Integer(), 7);
  EXPECT_EQ(At(2), "ab");
  builder.SwapTop();
  EXPECT_EQ(Top(), "ab");
  EXPECT_EQ(stack.FreeStart(), 4);
}

// The position is that of the first character going to the new top: 3 splits "abc" into "ab" and
// "c". Anything up to 1 leaves the lower text empty, and anything past the end leaves the top
// empty.
TEST_F(TextBuilderTest, SplitAt) {
  struct Case {
    int pos;
    const char* below;
    const char* top;
  };
  const Case cases[] = {
      {1, "", "abc"}, {0, "", "abc"}, {-5, "", "abc"}, {2, "a", "bc"},
      {3, "ab", "c"}, {4, "abc", ""}, {9, "abc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    stack.SetTop(0);
    builder.PushText("abc");
    builder.SplitAt(c.pos);
    ASSERT_EQ(stack.Top(), 2);
    EXPECT_EQ(At(1), c.below);
    EXPECT_EQ(Top(), c.top);
    EXPECT_EQ(stack.TopLevel().start, stack.RoomFor(2));
  }
}

// "ab" lies at 11, after the nine bytes of "long text", and must move down to 2 when that level
// goes. The second Nip drops "ab" itself beneath a real, so the free start falls back to 2.
TEST_F(TextBuilderTest, NipReplacesTheLevelBelowAndKeepsTextsPacked) {
  builder.PushText("xy");
  builder.PushText("long text");
  builder.PushText("ab");
  builder.Nip();
  ASSERT_EQ(stack.Top(), 2);
  EXPECT_EQ(Top(), "ab");
  EXPECT_EQ(stack.TopLevel().start, 2);
  builder.PushReal(2.5);
  builder.Nip();
  EXPECT_TRUE(stack.TopLevel().IsReal());
  EXPECT_EQ(stack.TopLevel().Real(), 2.5);
  EXPECT_EQ(stack.FreeStart(), 2);
}

TEST_F(TextBuilderTest, DuplicateAndPushCopy) {
  builder.PushText("ab");
  builder.PushLong(-9);
  builder.Duplicate();
  EXPECT_EQ(stack.TopLevel().type, ValueType::kLong);
  EXPECT_EQ(stack.TopLevel().long_value, -9);
  // The argument counts down from the top, with 0 as the top itself: from level 3, 2 reaches the
  // text on level 1. Each copy gets its own bytes, hence the starts 2 and 4.
  builder.PushCopy(2);
  EXPECT_EQ(Top(), "ab");
  EXPECT_EQ(stack.TopLevel().start, 2);
  builder.Duplicate();
  EXPECT_EQ(Top(), "ab");
  EXPECT_EQ(stack.TopLevel().start, 4);
}

// The limits are those of a signed 32-bit integer, tested on both sides. NaN, infinity and 1e300
// must stay real, since converting them to int32_t is undefined. Negative zero counts as whole and
// loses its sign.
TEST_F(TextBuilderTest, PushNumberTakesLongOnlyForWholeNumbersThatFit) {
  struct Case {
    double x;
    bool is_long;
  };
  const Case cases[] = {
      {3.0, true},
      {-0.0, true},
      {2.5, false},
      {2147483647.0, true},
      {-2147483648.0, true},
      {2147483648.0, false},
      {-2147483649.0, false},
      {1e300, false},
      {std::numeric_limits<double>::quiet_NaN(), false},
      {std::numeric_limits<double>::infinity(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    stack.SetTop(0);
    builder.PushNumber(c.x);
    EXPECT_EQ(stack.TopLevel().type, c.is_long ? ValueType::kLong : ValueType::kReal);
    if (c.is_long) {
      EXPECT_EQ(stack.TopLevel().long_value, static_cast<int32_t>(c.x));
    }
  }
}

// Misses differ by call: CharAt returns -1 outside the text, FindChar returns 0. A search start
// below 1 is treated as 1.
TEST_F(TextBuilderTest, ReadingAndTakingFromTheTop) {
  builder.PushText("a,b");
  EXPECT_EQ(builder.CharAt(1), 'a');
  EXPECT_EQ(builder.CharAt(0), -1);
  EXPECT_EQ(builder.CharAt(4), -1);
  EXPECT_EQ(builder.FindChar(',', 1), 2);
  EXPECT_EQ(builder.FindChar(',', 3), 0);
  EXPECT_EQ(builder.FindChar('a', -3), 1);
  // Room for two characters and the closing NUL, so the third character is cut.
  char small[3];
  builder.CopyOut(small);
  EXPECT_STREQ(small, "a,");
  // The first character goes to the low byte: 'a' is 0x61 and ',' is 0x2C. Both are removed from
  // the text.
  EXPECT_EQ(builder.TakeFirstWord(), 0x2C61);
  EXPECT_EQ(Top(), "b");
  char out[8];
  builder.PopToCString(out);
  EXPECT_STREQ(out, "b");
  EXPECT_EQ(stack.Top(), 0);
}

// The real's level becomes an empty text, starting at 3 right after "abc", and no level is added.
TEST_F(TextBuilderTest, RestartAsTextReusesTheLevel) {
  builder.PushText("abc");
  builder.PushReal(1.0);
  builder.RestartAsText();
  builder.AppendCString("de");
  EXPECT_EQ(stack.TopLevel().start, 3);
  EXPECT_EQ(Top(), "de");
}

TEST_F(TextBuilderTest, RangeSlotKeepsFourSignedWords) {
  builder.PushRange({1, -2, 256, 32000});
  EXPECT_EQ(stack.TopLevel().type, ValueType::kRange);
  EXPECT_EQ(stack.TopLevel().RangeWords(), (std::array<int16_t, 4>{1, -2, 256, 32000}));
}

// Each limit is reached exactly before it is exceeded, so an error raised one step too early would
// show as well.
TEST_F(TextBuilderTest, OverrunsEndWithTheInternalError) {
  for (int i = 0; i < ValueStack::kMaxLevel; ++i) builder.PushInteger(1);
  // EXPECT_THROW checks only the type; the catch is needed to compare the message.
  try {
    builder.PushEmptyText();
    FAIL() << "push past level 50";
  } catch (const program::InternalError& e) {
    EXPECT_STREQ(e.what(), "Internal error: TEXTBLD Push");
  }
  EXPECT_THROW(builder.SplitAt(1), program::InternalError);
  EXPECT_EQ(stack.Top(), 50);

  stack.SetTop(0);
  EXPECT_THROW(builder.Pop(), program::InternalError);
  EXPECT_EQ(stack.Top(), 0);
  EXPECT_THROW(builder.AppendChar('a'), program::InternalError);

  builder.PushText("ab");
  // The two bytes of "ab" plus the fill come to exactly kTextAreaSize.
  builder.AppendFill('x', ValueStack::kTextAreaSize - 2);  // exactly to the end
  EXPECT_EQ(stack.FreeStart(), ValueStack::kTextAreaSize);
  EXPECT_THROW(builder.AppendChar('y'), program::InternalError);
  EXPECT_THROW(builder.InsertBlanks(1, 1), program::InternalError);
  EXPECT_THROW(builder.PushText("z"), program::InternalError);
  EXPECT_EQ(stack.Top(), 1);
  // An empty text needs a level but no bytes, so a full area does not stop it. SwapTop is still
  // refused there, and the length check afterwards shows that the failed calls left the lower text
  // at full size.
  builder.PushEmptyText();  // an empty text at the very end still fits
  EXPECT_THROW(builder.SwapTop(), program::InternalError);
  EXPECT_EQ(stack.Level(1).Length(), ValueStack::kTextAreaSize);
}

}  // namespace
}  // namespace sheetrun::cells
