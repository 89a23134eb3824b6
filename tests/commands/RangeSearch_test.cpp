/*
 * Checks searching and replacing text in the labels of a range. Most tests preset the range and
 * the text and call Run, with false to find and true to replace; the last one goes through the
 * prompts of the whole command. A recording screen stands in for the display, so the tests can
 * read where each match was shown, while queued menu choices decide what happens at each stop.
 */
#include "commands/RangeSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/EditFixture.h"

namespace sheetrun::commands {
namespace {

namespace bios = host::bios;

// Where the matches were shown.
class RecordingMatches : public SearchScreen {
 public:
  struct Match {
    int column, row;
    std::string text;
    size_t offset, length;
  };
  void ShowMatch(int column, int row, std::string_view text, size_t offset,
                 size_t length) override {
    // The text is copied because a view does not own its characters, and the tests read it after
    // the search has ended.
    shown.push_back({column, row, std::string(text), offset, length});
  }
  void EndMatch() override {}
  void PutPointer(int column, int row) override { pointer = {column, row}; }
  void RedrawCell(int, int) override {}
  std::vector<Match> shown;
  std::pair<int, int> pointer{0, 0};
};

class SearchTest : public testing::EditFixture {
 protected:
  // Presets A1..B5 and "ab", so that Run can be called without any prompt.
  SearchTest() {
    search.search_range = {1, 1, 2, 5};
    search.search_text = "ab";
  }
  std::vector<size_t> Offsets() {
    std::vector<size_t> out;
    for (const auto& m : matches.shown) out.push_back(m.offset);
    return out;
  }
  RecordingMatches matches;
  RangeSearch search{entry, screen, matches, hooks};
};

TEST_F(SearchTest, FindStopsAtEachMatchWhateverTheCase) {
  Label(1, 1, "xABab");
  choices = {1, 1};  // Next, Next
  Type({bios::kEnter});
  EXPECT_EQ(search.Run(false), RangeSearch::Ended::kDone);
  // The shown text is 'xABab with its prefix at 0, so the matches begin at 2 and 4. The second
  // search starts behind the first match.
  EXPECT_EQ(Offsets(), (std::vector<size_t>{2, 4})) << "the prefix stands first";
  EXPECT_EQ(matches.shown[0].text, "'xABab");
  EXPECT_EQ(Row(1), "No (more) matching strings");
}

TEST_F(SearchTest, OnlyPlainTextCellsAreSearchedColumnByColumn) {
  Label(2, 1, "ab in B1");
  Label(1, 3, "ab in A3");
  FixedLabel(1, 4, "fixed ab");
  Number(1, 2, 12);
  Label(1, 5, "blank ab");
  // A5 still has its text, but the changed state bits take it out of the search.
  ASSERT_TRUE(cells.ChangeFlags(1, 5, 0x1000, 0x2000));
  choices = {1, 1, 1};
  Type({bios::kEnter});
  search.Run(false);
  ASSERT_EQ(matches.shown.size(), 3u);
  EXPECT_EQ(matches.shown[0].row, 3);
  EXPECT_EQ(matches.shown[1].row, 4);
  // All of column 1 comes before B1, although B1 lies in a higher row than A3 and A4.
  EXPECT_EQ(matches.shown[2].column, 2);
}

TEST_F(SearchTest, ReplaceAllGoesOnAfterTheInsertedText) {
  Label(1, 1, "ab");
  Label(1, 2, "cab ab");
  // The new text contains the searched one. If the search went on inside it, each replacement
  // would match again without end.
  search.replace_text = "abab";
  choices = {2};  // All
  EXPECT_EQ(search.Run(true), RangeSearch::Ended::kDone);
  EXPECT_EQ(Text(1, 1), "abab");
  EXPECT_EQ(Text(1, 2), "cabab abab");
  EXPECT_EQ(matches.shown.size(), 1u) << "only the first match is shown";
  EXPECT_EQ(matches.pointer, (std::pair<int, int>{1, 2})) << "on the last replaced cell";
}

TEST_F(SearchTest, ReplaceWithNextEverywhereChangesNothing) {
  Label(1, 1, "ab ab");
  search.replace_text = "X";
  choices = {3, 3};
  Type({bios::kEnter});
  search.Run(true);
  EXPECT_EQ(Text(1, 1), "ab ab");
  EXPECT_EQ(Row(1), "No (more) matching strings");
  // No Enter is queued this time, because Quit ends the run without the closing message.
  choices = {1, 4};  // Replace the first, then Quit
  search.Run(true);
  EXPECT_EQ(Text(1, 1), "X ab");
}

TEST_F(SearchTest, AReplacementTooLongForALabelIsSkipped) {
  Label(1, 1, "ab" + std::string(200, '.'));
  Label(1, 2, "ab");
  search.replace_text = std::string(60, 'z');
  choices = {2};
  search.Run(true);
  EXPECT_EQ(Text(1, 1).size(), 202u) << "242 characters would be too many";
  // The long label is passed over and All goes on to the next cell.
  EXPECT_EQ(Text(1, 2), std::string(60, 'z'));
}

TEST_F(SearchTest, AProtectedCellEndsTheReplace) {
  Label(1, 1, "ab");
  Label(1, 2, "ab");
  protection.GlobalProtection() = 1;
  search.replace_text = "cd";
  choices = {1};
  Type({bios::kEnter});
  EXPECT_EQ(search.Run(true), RangeSearch::Ended::kDone);
  EXPECT_EQ(Row(1), "Protected cell");
  // The refusal ends the run at the first match, so A2 is neither shown nor changed.
  EXPECT_EQ(matches.shown.size(), 1u);
  EXPECT_EQ(Text(1, 2), "ab");
}

TEST_F(SearchTest, TheCommandKeepsItsWordsAndRefusesAnEmptyText) {
  // Undoes the preset of the fixture, so the command has to ask for both.
  search.search_range = {};
  search.search_text.clear();
  Label(1, 1, "hello");
  ranges = {{1, 1, 1, 3}};
  // An empty answer beeps and asks again; "ll", Labels, Find, then Quit at the match.
  TypeText("\rll\r");
  choices = {1, 1, 2};
  EXPECT_EQ(search.Search(), 1);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(search.search_text, "ll");
  EXPECT_EQ(search.search_range, (cells::CellRange{1, 1, 1, 3}));
  // In 'hello the prefix is at 0 and the first l at 3.
  EXPECT_EQ(Offsets(), (std::vector<size_t>{3}));
  // The next search offers the remembered range and text.
  ranges = {{1, 1, 1, 3}};
  // Enter alone takes the remembered text; the choice 0 then leaves the menu, which returns 0.
  TypeText("\r");
  choices = {0};
  EXPECT_EQ(search.Search(), 0);
  ASSERT_TRUE(offered.back().has_value());
  EXPECT_EQ(*offered.back(), (cells::CellRange{1, 1, 1, 3}));
}

}  // namespace
}  // namespace sheetrun::commands
