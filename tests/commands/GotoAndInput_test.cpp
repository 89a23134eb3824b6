/*
 * The tests drive the go-to and range input commands on real windows, columns and a real pointer
 * mover, while the screen and keyboard behind them do nothing. A queued range answers the prompt;
 * the tests then look at the pointer, the window's first cell, the beeps and the message row.
 */
#include "commands/GotoAndInput.h"

#include <gtest/gtest.h>

#include "commands/CommandScreenFixture.h"

namespace sheetrun::commands {
namespace {

namespace bios = host::bios;
using cells::CellRange;

// One object fills four interfaces. It reports no cells, no scroll lock, no typed key and no
// running macro, so nothing but the command and the mover decides where the pointer ends up.
struct Silent : screen::PointerCells,
                screen::PointerScreen,
                screen::PointerKeys,
                entry::ModeScreen {
  bool Exists(int, int) override { return false; }
  bool Filled(int, int) override { return false; }
  int NextTabStopRow(int, int, int) override { return 0; }
  int PreviousTabStopRow(int, int, int) override { return 0; }
  void ErrorBeep() override {}
  void DrawStatusLine() override {}
  void PointerMoved(bool) override {}
  bool ScrollLock() const override { return false; }
  screen::KeyCode PeekTypedKey() override { return 0; }
  void DropTypedKey() override {}
  bool MacroRunning() const override { return false; }
  void ShowMessageNo(int) override {}
  int ModeNo() const override { return 0; }
  void SetMode(int) override {}
  void RedrawWindows() override {}
  void FeedKey(screen::KeyCode) override {}
  void ResetMovementArea() override {}
};

class GotoTest : public testing::CommandScreenFixture {
 protected:
  // The windows are laid out here because the layout needs the columns, which are constructed by
  // the time this body runs.
  GotoTest() {
    store.StoreInit("");
    windows.LayOut(screen::DisplayLayout{}, columns);
  }
  entry::EntryCells cells{store, builder};
  screen::WindowSet windows;
  screen::WorksheetColumns columns;
  Silent silent;
  screen::MovePointer mover{windows, columns, silent, silent, silent};
  entry::InputMode input{cells, windows, columns, silent};

  int pointer_shows = 0;
  int window_redraws = 0;
  bool macro = false;
  // The hooks read and count through this fixture, so a test can switch macro on or off after the
  // command has been built.
  GotoAndInput command{store,
                       windows,
                       columns,
                       mover,
                       input,
                       screen,
                       WindowHooks{[this] { return macro; }, [this] { ++pointer_shows; },
                                   [this] { ++window_redraws; }, nullptr}};
};

TEST_F(GotoTest, AVisibleCellOnlyMovesThePointer) {
  // C10 is already on the screen, so the window must keep row 1 as its first row and only the
  // pointer is shown anew.
  ranges = {CellRange{3, 10, 3, 10}};
  command.GotoCell();
  EXPECT_EQ(prompts_seen, (std::vector<int>{2}));
  EXPECT_EQ(windows.pointer, (screen::CellPosition{3, 10}));
  EXPECT_EQ(pointer_shows, 1);
  EXPECT_EQ(windows.Current().first_row, 1);
}

TEST_F(GotoTest, AFarCellBecomesTheWindowsFirstCell) {
  // Only the first cell of the answer counts: AD500 becomes both the pointer and the window's
  // corner, and AE600 is ignored.
  ranges = {CellRange{30, 500, 31, 600}};
  command.GotoCell();
  EXPECT_EQ(windows.pointer, (screen::CellPosition{30, 500}));
  EXPECT_EQ(windows.Current().first_row, 500);
  EXPECT_EQ(windows.Current().first_column, 30);
  EXPECT_EQ(window_redraws, 1);
}

TEST_F(GotoTest, RefusalsLeaveThePointer) {
  windows.pointer = {1, 1};
  mover.areas[0] = {1, 1, 10, 10};
  const int beeps = Beeps();
  ranges = {CellRange{20, 20, 20, 20}};
  command.GotoCell();  // outside the movement area
  EXPECT_EQ(Beeps(), beeps + 1);
  macro = true;  // a macro may go there
  ranges = {CellRange{20, 20, 20, 20}};
  command.GotoCell();
  EXPECT_EQ(windows.pointer, (screen::CellPosition{20, 20}));
  macro = false;
  // The limit is widened so that row 200 below is refused for lying past the store's last row,
  // 100, and not for leaving the movement area.
  mover.areas[0] = {1, 1, 256, 32000};
  columns.SetHidden(5, true);
  ranges = {CellRange{5, 2, 5, 2}};
  // The Enter is queued first because the message waits for a key.
  Type({bios::kEnter});
  command.GotoCell();
  EXPECT_EQ(Row(1), "Column hidden");
  EXPECT_EQ(windows.pointer, (screen::CellPosition{20, 20}));
  store.SetLastRow(100);
  Type({bios::kEnter});
  command.GotoRange({2, 200, 2, 200});
  EXPECT_EQ(Row(1), "Invalid cell or range address: B200");
}

TEST_F(GotoTest, RangeInputStartsTheInputModeInsideTheArea) {
  mover.areas[0] = {1, 1, 10, 10};
  const int beeps = Beeps();
  // B2..L4 begins inside the area but ends in column 12, past its column 10, so the whole range is
  // refused with a beep.
  ranges = {CellRange{2, 2, 12, 4}};
  command.RangeInput();
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_FALSE(input.Active());
  ranges = {CellRange{2, 2, 4, 4}};
  command.RangeInput();
  EXPECT_TRUE(input.Active());
  // F5 only sounds the bell in the input mode.
  command.GotoCell();
  EXPECT_EQ(Beeps(), beeps + 2);
  // Two prompts came from the two RangeInput calls; the go-to was turned away before it could ask.
  EXPECT_EQ(prompts_seen.size(), 2u);
}

}  // namespace
}  // namespace sheetrun::commands
