/*
 * Checks how the text of a label range is re-wrapped to the width of its columns. The first test
 * runs the line breaking alone on plain strings; the others put labels into cells, call the
 * command on a range and read the column back. Success is judged by the return value, the cell
 * texts and the number of beeps together, because a layout that does not fit can still be written
 * and only beeps.
 */
#include "commands/JustifyRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/EditFixture.h"

namespace sheetrun::commands {
namespace {

TEST(LayOutParagraph, CutLinesNeverUseTheLastPositionOfTheWidth) {
  struct Case {
    const char* paragraph;
    int width, rows;
    std::vector<std::string> lines;
    // Long words alone do not set this: 14 characters without a blank stay false in a width of 9,
    // while "four five six" forced into the third and last row gives true.
    bool overfull;
  };
  // In the first case "abcd efgh" is exactly 9 characters and would fill the width of 9, so the
  // line is cut back to "abcd". A word of 8 still fits, with its blank at the ninth position.
  const Case cases[] = {
      {"abcd efgh ij", 9, 2, {"abcd", "efgh ij"}, false},
      {"one two three four five six", 9, 3, {"one two", "three", "four five six"}, true},
      {"short", 9, 3, {"short"}, false},
      {"abcdefghijkl mn", 9, 3, {"abcdefghijkl", "mn"}, false},  // no blank in the width
      {"abcdefghijklmn", 9, 3, {"abcdefghijklmn"}, false},       // no blank at all
      {"abcdefgh ij", 9, 2, {"abcdefgh", "ij"}, false},
      {"abcdefghi jk", 9, 2, {"abcdefghi", "jk"}, false},  // the first blank is past the width
  };
  for (const Case& c : cases) {
    const ParagraphLayout layout = LayOutParagraph(c.paragraph, c.width, c.rows);
    EXPECT_EQ(layout.lines, c.lines) << c.paragraph;
    EXPECT_EQ(layout.overfull, c.overfull) << c.paragraph;
  }
}

class JustifyTest : public testing::EditFixture {
 protected:
  std::vector<std::string> Column(int first, int last) {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(Shown(1, r));
    return out;
  }
  screen::WindowSet windows;
  screen::WorksheetColumns columns;
  // The tests change columns after this is built and expect the new widths to count, so the
  // command has to share that object and not copy it.
  JustifyRange justify{entry, screen, windows, columns, hooks};
};

TEST_F(JustifyTest, TheLabelsOfTheRangeAreLaidOutAgain) {
  Label(1, 1, "abcd efgh");
  Label(1, 2, "ij");
  EXPECT_TRUE(justify.JustifyCells({1, 1, 1, 2}));
  EXPECT_EQ(Column(1, 2), (std::vector<std::string>{"abcd", "efgh ij"}));
  EXPECT_EQ(cells.PrefixOf(1, 2), '\'');
  EXPECT_EQ(Beeps(), 0);

  Label(1, 1, "one two three");
  Label(1, 2, "four");
  Label(1, 3, "five six");
  EXPECT_TRUE(justify.JustifyCells({1, 1, 1, 3}));
  EXPECT_EQ(Column(1, 3), (std::vector<std::string>{"one two", "three", "four five six"}));
  EXPECT_EQ(Beeps(), 1) << "the last row is wider than the column";
}

TEST_F(JustifyTest, RowsBelowTheTextKeepTheirEmptiedText) {
  Label(1, 1, "a b");
  Label(1, 2, "c");
  Label(1, 3, "d");
  EXPECT_TRUE(justify.JustifyCells({1, 1, 1, 3}));
  // The three texts are joined with one blank each into 7 characters, which fit the first row. The
  // two rows left over must read empty, or "c" and "d" would appear twice.
  EXPECT_EQ(Column(1, 3), (std::vector<std::string>{"a b c d", "", ""}));
}

TEST_F(JustifyTest, AOneRowRangeGrowsOverTheLabelsBelow) {
  // Index 0 is column 1. "the quick brown fox" has 19 characters and stays below 20, so "jumps"
  // moves to the second row.
  columns.column_width[0] = 20;
  Label(1, 1, "the quick");
  Label(1, 2, "brown fox");
  Label(1, 4, "jumps");  // a gap is crossed, and adds no blank
  Number(1, 5, 3);       // a number ends the labels
  EXPECT_TRUE(justify.JustifyCells({1, 1, 1, 1}));
  EXPECT_EQ(Column(1, 5), (std::vector<std::string>{"the quick brown fox", "jumps", "", "", "3"}));
}

TEST_F(JustifyTest, UnderProtectionOnlyTheUnprotectedLabelsAreJoined) {
  for (int r = 1; r <= 4; ++r) {
    Label(1, r, r == 3 ? "three" : "w" + std::to_string(r));
    if (r != 3) Unprotect(1, r);
  }
  protection.GlobalProtection() = 1;
  EXPECT_TRUE(justify.JustifyCells({1, 1, 1, 4}));
  // The protected label in row 3 splits the text: w1 and w2 are joined above it, and w4 is not
  // pulled up across it.
  EXPECT_EQ(Column(1, 4), (std::vector<std::string>{"w1 w2", "", "three", "w4"}));
}

TEST_F(JustifyTest, ARowThatWouldHoldMoreThanALabelChangesNothing) {
  // Two columns of 240: the first row could take 480 characters, more than a label holds.
  const std::string first(200, 'x'), second(100, 'y');
  Label(1, 1, first);
  Label(1, 2, second);
  columns.column_width[0] = 240;
  columns.column_width[1] = 240;
  EXPECT_FALSE(justify.JustifyCells({1, 1, 2, 2}));
  // Joined with a blank the labels make 301 characters, which the two columns could show, so the
  // refusal comes from the label limit. It must come before the first write for both texts to
  // survive.
  EXPECT_EQ(Text(1, 1), first);
  EXPECT_EQ(Text(1, 2), second);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(JustifyTest, HiddenColumnsAndANonLabelStartGiveTheBell) {
  Number(1, 1, 5);
  EXPECT_FALSE(justify.JustifyCells({1, 1, 1, 2}));
  columns.SetHidden(2, true);
  Label(2, 1, "text");
  EXPECT_FALSE(justify.JustifyCells({2, 1, 2, 2})) << "a width of 0";
  // One beep for each of the two refusals, the number at the start and the hidden column.
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(Text(2, 1), "text");
}

}  // namespace
}  // namespace sheetrun::commands
