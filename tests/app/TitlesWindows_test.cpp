// Worksheet Titles and Windows over the memory host, compared as screens: scrolling under frozen
// titles, both windows drawn after a split, synchronized scrolling, F6 between the windows, the
// refusals, and the windows as the worksheet state keeps them for the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MemoryRun.h"
#include "program/StateImage.h"
#include "screen/ProgramSettings.h"

namespace sheetrun::app {
namespace {

// Column headers on row 1, labels down columns A and C.
std::string Source() {
  std::string s =
      "A1: 'Region\nB1: 'Jan\nC1: 'Feb\nD1: 'Mar\nE1: 'Apr\nF1: 'May\nG1: 'Jun\n"
      "H1: 'Jul\nI1: 'Aug\nJ1: 'Sep\nhide-column K\n";
  for (int r = 2; r <= 60; ++r) {
    s += "A" + std::to_string(r) + ": 'r" + std::to_string(r) + "\n";
    s += "C" + std::to_string(r) + ": 'c" + std::to_string(r) + "\n";
  }
  return s;
}

const std::string kLetters =
    "        A        B        C        D        E        F        G        H";
const std::string kHeaders =
    "1   Region   Jan      Feb      Mar      Apr      May      Jun      Jul";

// The text of a row r of the worksheet as columns A to H show it.
std::string RowText(int r) {
  std::string number = std::to_string(r);
  std::string text = number + std::string(4 - number.size(), ' ') + "r" + number;
  text.resize(22, ' ');
  return text + "c" + number;
}

class TitlesWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    made_ = new testing::MadeProgram(testing::MadeProgram::Of(Source()));
  }
  static void TearDownTestSuite() { delete made_; }
  void SetUp() override { ASSERT_EQ(made_->error, ""); }

  std::unique_ptr<testing::MemoryRun> Run(std::string_view keys) {
    auto run = std::make_unique<testing::MemoryRun>(*made_, keys);
    EXPECT_EQ(run->Run(), 0);
    return run;
  }
  static int Bells(const testing::MemoryRun& run) {
    return static_cast<int>(run.host->Sound().Tones().size());
  }
  // Screen rows first..last against the expected lines.
  static void ExpectRows(const testing::MemoryRun& run, int first,
                         const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(run.Row(first + static_cast<int>(i)), lines[i]) << "screen row " << first + i;
    }
  }
  static std::vector<std::string> Rows(int first, int last) {
    std::vector<std::string> lines;
    for (int r = first; r <= last; ++r) lines.push_back(RowText(r));
    return lines;
  }

  static testing::MadeProgram* made_;
};
testing::MadeProgram* TitlesWindows::made_ = nullptr;

TEST_F(TitlesWindows, RowsAboveThePointerStayWhileTheRestScrolls) {
  auto run = Run("{DOWN 2}/WTH{DOWN 30}");
  EXPECT_EQ(run->Row(1), "A33:  (F) 'r33");
  ExpectRows(*run, 4, {kLetters, kHeaders, RowText(2)});
  ExpectRows(*run, 7, Rows(16, 33));
  EXPECT_EQ(Bells(*run), 0);
}

TEST_F(TitlesWindows, HomeGoesBelowTheTitlesAndUpFromThereBeeps) {
  auto run = Run("{DOWN 2}{RIGHT}/WTB{DOWN 30}{RIGHT 9}{HOME}{UP}{LEFT}");
  EXPECT_EQ(run->Row(1), "B3:");
  ExpectRows(*run, 5, {kHeaders, RowText(2), RowText(3)});
  EXPECT_EQ(Bells(*run), 2);
}

TEST_F(TitlesWindows, TheRefusalsOfTitles) {
  // Horiz on the first scrolling row, Clear without titles (nothing), Vert over hidden K.
  auto run = Run("/WTH/WTC{RIGHT 11}/WTV");
  EXPECT_EQ(Bells(*run), 2) << "one for Horiz, one with the message";
  EXPECT_EQ(run->Row(1), "Hidden columns not allowed in title region");
  const screen::WorksheetWindow& w = run->Worksheet().Display().windows.Current();
  EXPECT_EQ(w.title_last_row, 0);
  EXPECT_EQ(w.title_last_column, 0);
}

TEST_F(TitlesWindows, ClearingTitlesScrollsThemAgain) {
  auto run = Run("{DOWN 2}{RIGHT}/WTB/WTC{UP 2}{LEFT}");
  EXPECT_EQ(run->Row(1), "A1:  (F) 'Region");
  ExpectRows(*run, 4, {kLetters, kHeaders, RowText(2)});
  EXPECT_EQ(Bells(*run), 0);
}

TEST_F(TitlesWindows, AHorizontalSplitDrawsBothWindows) {
  auto run = Run("{DOWN 9}/WWH");
  EXPECT_EQ(run->Row(1), "A10:  (F) 'r10");
  // Window 1 keeps the lines above the pointer's line and scrolls to show the pointer; window 2
  // starts on that line with window 1's scroll position.
  ExpectRows(*run, 4, {kLetters});
  ExpectRows(*run, 5, Rows(2, 10));
  ExpectRows(*run, 14, {kLetters, kHeaders});
  ExpectRows(*run, 16, Rows(2, 10));
  EXPECT_EQ(run->Row(25).substr(75), "READY");
}

TEST_F(TitlesWindows, SplitsThatCannotBeMadeBeep) {
  auto run = Run("/WWH{DOWN 9}/WWH/WWH{F6}{F6}{UP 8}/WWV");
  EXPECT_EQ(Bells(*run), 3) << "first line, second split, vertical split while split";
  ExpectRows(*run, 14, {kLetters});
}

TEST_F(TitlesWindows, SynchronizedWindowsScrollTogether) {
  auto run = Run("{DOWN 9}/WWH/WWS{DOWN 12}");
  EXPECT_EQ(run->Row(1), "A22:  (F) 'r22");
  ExpectRows(*run, 5, Rows(14, 22));
  ExpectRows(*run, 14, {kLetters});
  ExpectRows(*run, 15, Rows(14, 23));
}

TEST_F(TitlesWindows, UnsynchronizedWindowsScrollAlone) {
  auto run = Run("{DOWN 9}/WWH/WWS/WWU{DOWN 12}");
  ExpectRows(*run, 5, Rows(14, 22));
  ExpectRows(*run, 15, Rows(2, 11));  // where Sync had put it
}

TEST_F(TitlesWindows, F6MovesBetweenTheWindowsWithTheirTitles) {
  auto run = Run("{DOWN 2}{RIGHT}/WTB{DOWN 9}/WWH{F6}{DOWN 25}");
  EXPECT_EQ(run->Row(1), "B37:");
  ExpectRows(*run, 5, {kHeaders, RowText(2)});
  ExpectRows(*run, 7, Rows(4, 12));
  ExpectRows(*run, 16, {kLetters, kHeaders, RowText(2)});
  ExpectRows(*run, 19, Rows(32, 37));
}

TEST_F(TitlesWindows, F6WithOneWindowBeepsAndClearComesBackToWindowOne) {
  auto one = Run("{F6}");
  EXPECT_EQ(Bells(*one), 1);
  auto cleared = Run("{DOWN 9}/WWH{F6}{DOWN 20}/WWC");
  EXPECT_EQ(cleared->Row(1), "A10:  (F) 'r10");
  ExpectRows(*cleared, 4, {kLetters});
  ExpectRows(*cleared, 5, Rows(2, 21));
}

TEST_F(TitlesWindows, AVerticalSplitGivesEachWindowItsColumns) {
  auto run = Run("{RIGHT 3}/WWV");
  EXPECT_EQ(run->Row(1), "D1:  (F) 'Mar");
  ExpectRows(*run, 4,
             {"        B        C        D            A        B        C        D        E"});
  ExpectRows(*run, 5,
             {"1   Jan      Feb      Mar      1   Region   Jan      Feb      Mar      Apr"});
}

// The windows go into the worksheet state as they are changed, and the next run starts with
// their titles and split.
TEST_F(TitlesWindows, TheWorksheetStateKeepsTitlesAndSplit) {
  auto run = Run("{DOWN 2}{RIGHT}/WTB{DOWN 9}/WWH");
  const program::StateImage& state = run->runtime->Worksheet().Loaded().state;
  screen::WorksheetDisplay& display = run->Worksheet().Display();
  screen::WindowSet before = display.windows;
  screen::ApplyWindowState(state, 256, display);
  const screen::WindowSet& after = display.windows;
  EXPECT_EQ(after.window_count, 2);
  EXPECT_EQ(after.split_direction, 0);
  EXPECT_EQ(after.split_at, before.split_at);
  for (int n = 0; n < 2; ++n) {
    const screen::WorksheetWindow& w = after.windows[static_cast<size_t>(n)];
    EXPECT_EQ(w.title_first_row, 1);
    EXPECT_EQ(w.title_last_row, 2);
    EXPECT_EQ(w.title_first_column, 1);
    EXPECT_EQ(w.title_last_column, 1);
    EXPECT_EQ(w.first_row, 3);
    EXPECT_EQ(w.first_column, 2);
  }
  EXPECT_EQ(after.pointer, (screen::CellPosition{2, 3}));
}

TEST_F(TitlesWindows, AStoredWindowThatDoesNotHoldTogetherIsIgnored) {
  namespace st = program::state_offset;
  auto run = Run("{DOWN 2}/WTH{DOWN 9}/WWH");
  program::StateImage state = run->runtime->Worksheet().Loaded().state;
  screen::WorksheetDisplay& display = run->Worksheet().Display();
  // Title rows that reach into the scrolling rows: the first window is dropped, and with it the
  // split.
  state.SetWord(st::kWindows + st::kWindowTitleLastRow, 9);
  screen::ApplyWindowState(state, 256, display);
  EXPECT_EQ(display.windows.window_count, 1);
  EXPECT_EQ(display.windows.Current().title_last_row, 0);
  EXPECT_EQ(display.windows.pointer, (screen::CellPosition{1, 1}));
  // A second window that does not hold together keeps the first one alone.
  state = run->runtime->Worksheet().Loaded().state;
  state.SetWord(st::kWindows + st::kWindowSize + st::kWindowDefaultWidth, 300);
  screen::ApplyWindowState(state, 256, display);
  EXPECT_EQ(display.windows.window_count, 1);
  EXPECT_EQ(display.windows.Current().title_last_row, 2);
}

}  // namespace
}  // namespace sheetrun::app
