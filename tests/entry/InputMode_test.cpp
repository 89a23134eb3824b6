#include "entry/InputMode.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"
#include "commands/RangeNames.h"
#include "entry/DrillDown.h"
#include "entry/StoreEntry.h"

namespace sheetrun::entry {
namespace {

namespace key = screen::key;
using Result = screen::RestrictedMovement::Result;

struct FakeModeScreen : ModeScreen {
  std::vector<int> messages;
  int mode = 0;
  std::vector<int> modes;
  int redraws = 0;
  std::vector<screen::KeyCode> fed;
  int area_resets = 0;
  void ShowMessageNo(int m) override { messages.push_back(m); }
  int ModeNo() const override { return mode; }
  void SetMode(int m) override { modes.push_back(mode = m); }
  void RedrawWindows() override { ++redraws; }
  void FeedKey(screen::KeyCode k) override { fed.push_back(k); }
  void ResetMovementArea() override { ++area_resets; }
};

struct ModeFixture : ::testing::Test {
  cells::testing::StoreHarness h;
  EntryCells cells{h.store, h.builder};
  ProtectionState protection;
  EntryStore store{cells, protection};
  screen::WindowSet windows;
  screen::WorksheetColumns columns;
  FakeModeScreen screen;
  InputMode input{cells, windows, columns, screen};
  bool end = false;

  ModeFixture() { windows.LayOut(screen::DisplayLayout{}, columns); }
  // An input cell: stored, then its protection cleared.
  void Unprotect(int c, int r) {
    store.StoreEntry(c, r, EntryValue::Number(0));
    cells.ChangeFlags(c, r, 0, cells::cell_flags::kProtected);
  }
  screen::CellPosition& P() { return windows.pointer; }
  Result Key(screen::KeyCode k) { return input.Move(k, end); }
};

TEST_F(ModeFixture, StartScrollsToTheRangeAndFeedsRightWhenItsFirstCellIsFixed) {
  windows.pointer = {20, 40};
  windows.Current().first_row = 30;
  Unprotect(4, 3);
  input.Start({5, 4, 2, 2});  // reversed corners
  EXPECT_TRUE(input.Active());
  EXPECT_EQ(input.input_range, (cells::CellRange{2, 2, 5, 4}));
  EXPECT_EQ(P(), (screen::CellPosition{2, 2}));
  EXPECT_EQ(windows.Current().first_row, 2);
  EXPECT_EQ(columns.show_hidden_mode, 1);
  EXPECT_EQ(screen.fed, (std::vector<screen::KeyCode>{key::kRight}));
  EXPECT_EQ(Key(key::kRight), Result::kMoved);
  EXPECT_EQ(P(), (screen::CellPosition{4, 3}));
  input.Leave(true);
  EXPECT_FALSE(input.Active());
  EXPECT_EQ(columns.show_hidden_mode, 0);
  EXPECT_EQ(P(), (screen::CellPosition{20, 40}));
  EXPECT_EQ(windows.Current().first_row, 30);
  EXPECT_EQ(screen.area_resets, 1);
}

TEST_F(ModeFixture, RightRunsByRowsAndDownByColumnsWrapping) {
  // Range B2..D3 with input cells at C2, B3 and D3.
  Unprotect(3, 2);
  Unprotect(2, 3);
  Unprotect(4, 3);
  input.Start({2, 2, 4, 3});
  P() = {3, 2};
  Key(key::kRight);
  EXPECT_EQ(P(), (screen::CellPosition{2, 3}));
  Key(key::kRight);
  EXPECT_EQ(P(), (screen::CellPosition{4, 3}));
  Key(key::kRight);  // past the last cell: the first row again
  EXPECT_EQ(P(), (screen::CellPosition{3, 2}));
  Key(key::kDown);  // down column C, then on into column D
  EXPECT_EQ(P(), (screen::CellPosition{4, 3}));
  Key(key::kUp);
  EXPECT_EQ(P(), (screen::CellPosition{3, 2}));
  Key(key::kUp);  // before the first row: the last row of the column before
  EXPECT_EQ(P(), (screen::CellPosition{2, 3}));
  Key(key::kHome);
  EXPECT_EQ(P(), (screen::CellPosition{2, 3}));  // B2 is fixed: downwards from it
  end = true;
  Key(key::kHome);
  EXPECT_EQ(P(), (screen::CellPosition{4, 3}));
  for (screen::KeyCode k : {key::kPgUp, key::kPgDn, key::kTab, key::kBackTab, key::kF6}) {
    EXPECT_EQ(Key(k), Result::kRefused);
  }
}

TEST_F(ModeFixture, OnlyInputCellComesBackWithMessage208) {
  Unprotect(2, 2);
  store.StoreEntry(3, 2, EntryValue::Number(1));  // protected cells do not count
  input.Start({2, 2, 4, 3});
  EXPECT_TRUE(screen.fed.empty());
  EXPECT_EQ(Key(key::kRight), Result::kEnded);
  EXPECT_EQ(screen.messages, (std::vector<int>{208}));
  EXPECT_FALSE(input.Active());
}

TEST_F(ModeFixture, ColumnsHiddenByTheSecurityWordAreSkipped) {
  Unprotect(2, 2);
  Unprotect(3, 2);
  Unprotect(4, 2);
  columns.SetHidden(3, true);
  input.Start({2, 2, 4, 2});
  Key(key::kRight);
  EXPECT_EQ(P().column, 3);  // shown while the mode lasts
  columns.security_flags = 0x8000;
  P() = {2, 2};
  Key(key::kRight);
  EXPECT_EQ(P().column, 4);
  // Leaving puts the pointer back past a column hidden by now.
  input.Leave(false);
  EXPECT_EQ(screen.area_resets, 0);
}

TEST_F(ModeFixture, CtrlBreakLeavesTheModeAndPutsTheWindowBack) {
  windows.pointer = {20, 40};
  windows.Current().first_row = 30;
  Unprotect(3, 3);
  input.Start({2, 2, 4, 4});
  Key(key::kRight);
  ASSERT_EQ(P(), (screen::CellPosition{3, 3}));
  EXPECT_EQ(Key(key::kBreak), Result::kEnded);
  EXPECT_FALSE(input.Active());
  EXPECT_EQ(columns.show_hidden_mode, 0);
  EXPECT_EQ(P(), (screen::CellPosition{20, 40}));
  EXPECT_EQ(windows.Current().first_row, 30);
  EXPECT_EQ(screen.area_resets, 0);  // only Esc gives the movement area back
}

struct DrillFixture : ModeFixture {
  commands::RangeNames names{h.store, h.builder};
  cells::CellAddressReader addresses{h.store, h.builder};
  DrillDown drill{cells, addresses, h.builder, windows, columns, screen};
  std::vector<std::pair<int, int>> started;

  DrillFixture() {
    addresses.SetNameLookup(&names);
    drill.SetMacroStart([this](int c, int r) { started.emplace_back(c, r); });
    drill.SetAreaSource([] { return screen::MovementArea{1, 1, 10, 20}; });
  }
  void Text(int c, int r, const std::string& t) { store.StoreEntry(c, r, EntryValue::Text(t)); }
};

TEST_F(DrillFixture, TheSmallestEnclosingRangeRunsItsMacro) {
  for (int r = 1; r <= 6; ++r) store.StoreEntry(1, r, EntryValue::Number(r));
  names.DefineName("BIG", {1, 1, 2, 6});
  // Table H1..I4: entries and their macros.
  Text(8, 1, "'big");
  Text(9, 1, "'{bigmacro}");
  Text(8, 2, "'A2..A3");
  Text(9, 2, "'{small}");
  Text(8, 3, "'A3..A4");  // as small as the one above
  Text(9, 3, "'{other}");
  Text(8, 4, "'nosuchname");  // skipped
  Text(9, 4, "'{never}");
  cells::CellRange t{8, 1, 9, 4};
  drill.SetTable(&t);
  EXPECT_EQ(drill.Entries().size(), 3u);
  EXPECT_TRUE(drill.IsDrillDownCell(1, 6));
  EXPECT_TRUE(drill.StartMacro(1, 3));  // inside all three: the upper of the two small ones
  EXPECT_TRUE(drill.StartMacro(1, 4));
  EXPECT_TRUE(drill.StartMacro(2, 6));
  EXPECT_EQ(started, (std::vector<std::pair<int, int>>{{9, 2}, {9, 3}, {9, 1}}));
  EXPECT_FALSE(drill.StartMacro(5, 5));
  // The chosen row's macro cell holds no text: nothing runs, not even a larger entry's macro.
  store.StoreEntry(9, 2, EntryValue::Number(1));
  started.clear();
  EXPECT_FALSE(drill.StartMacro(1, 2));
  EXPECT_TRUE(started.empty());
  // A new table takes the old marks away.
  drill.SetTable(nullptr);
  EXPECT_FALSE(drill.IsDrillDownCell(1, 6));
  EXPECT_EQ(drill.mode, DrillDown::kOff);
}

TEST_F(DrillFixture, SearchingWithoutMarkedCellsEndsWithMessage229) {
  drill.mode = DrillDown::kSearching;
  P() = {3, 3};
  EXPECT_EQ(drill.Move(key::kRight, end), Result::kEnded);
  EXPECT_EQ(screen.messages, (std::vector<int>{229}));
  EXPECT_EQ(drill.mode, DrillDown::kOff);
  EXPECT_EQ(screen.modes, (std::vector<int>{1, 0}));  // WAIT while searching
}

TEST_F(DrillFixture, StartingTheModeFindsACellAndThenRefusesToWrap) {
  store.StoreEntry(5, 2, EntryValue::Number(1));
  Text(8, 1, "'E2");
  Text(9, 1, "'{x}");
  cells::CellRange t{8, 1, 9, 1};
  drill.SetTable(&t);
  P() = {1, 1};
  drill.StartMode(false);
  EXPECT_EQ(P(), (screen::CellPosition{5, 2}));
  EXPECT_EQ(drill.mode, DrillDown::kOnCell);
  // On the cell, a step that would wrap is refused and the pointer stays.
  EXPECT_EQ(drill.Move(key::kRight, end), Result::kRefused);
  EXPECT_EQ(drill.Move(key::kDown, end), Result::kRefused);
  EXPECT_EQ(P(), (screen::CellPosition{5, 2}));
  EXPECT_EQ(drill.Move(key::kPgDn, end), Result::kRefused);
  // Home searches rightwards from the area's first column.
  P() = {9, 2};
  EXPECT_EQ(drill.Move(key::kHome, end), Result::kMoved);
  EXPECT_EQ(P(), (screen::CellPosition{5, 2}));
  // Ctrl+Break ends the mode and leaves the pointer there.
  EXPECT_EQ(drill.Move(key::kBreak, end), Result::kEnded);
  EXPECT_EQ(drill.mode, DrillDown::kOff);
  EXPECT_EQ(P(), (screen::CellPosition{5, 2}));
}

}  // namespace
}  // namespace sheetrun::entry
