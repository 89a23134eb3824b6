/*
 * Drives a MovePointer with one key at a time and checks where the pointer lands, how the window
 * scrolls, how often the bell sounds and how often the screen is redrawn. The window set and
 * column table are the real ones, while cells, screen and keyboard are fakes that a test fills
 * beforehand and reads afterwards. The pointer's cell lives in the window set, so a test places it
 * there, calls Move and reads the same place again. A separate test at the end checks the lookup
 * of filled cells and tab stops against real store records.
 */
#include "screen/MovePointer.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "cells/StoreHarness.h"
#include "screen/MovePointerCells.h"

namespace sheetrun::screen {
namespace {

// A key missing from the map is a cell that does not exist; a key with the value false is a cell
// that exists but is empty. The two must differ, because End with an arrow has to run past both.
struct FakeCells : PointerCells {
  std::map<std::pair<int, int>, bool> cells;  // exists; the value says filled
  std::set<std::pair<int, int>> tab_stops;
  bool Exists(int c, int r) override { return cells.count({c, r}) != 0; }
  bool Filled(int c, int r) override {
    auto it = cells.find({c, r});
    return it != cells.end() && it->second;
  }
  // The set is sorted by column and then row, so the first match is the nearest stop at or below
  // r. Rows count from 1, which leaves 0 free to mean that there is none.
  int NextTabStopRow(int c, int r, int last) override {
    for (auto [tc, tr] : tab_stops) {
      if (tc == c && tr >= r && tr <= last) return tr;
    }
    return 0;
  }
  // The rows of a column come in ascending order, so the last match kept is the nearest stop at or
  // above r.
  int PreviousTabStopRow(int c, int r, int first) override {
    int found = 0;
    for (auto [tc, tr] : tab_stops) {
      if (tc == c && tr <= r && tr >= first) found = tr;
    }
    return found;
  }
};

struct FakeScreen : PointerScreen {
  int beeps = 0;
  int status_draws = 0;
  // The size of this list is also the number of redraws, which is how the held-keys test proves
  // that several keys cost one.
  std::vector<bool> moves;  // window_changed of each redraw
  bool scroll_lock = false;
  void ErrorBeep() override { ++beeps; }
  void DrawStatusLine() override { ++status_draws; }
  void PointerMoved(bool changed) override { moves.push_back(changed); }
  bool ScrollLock() const override { return scroll_lock; }
};

// Holds the keys waiting behind the one passed to Move. DropTypedKey pops without a check, so it
// may be called only after PeekTypedKey has returned a key.
struct FakeKeys : PointerKeys {
  std::deque<KeyCode> typed;
  bool macro = false;
  KeyCode PeekTypedKey() override { return typed.empty() ? key::kNone : typed.front(); }
  void DropTypedKey() override { typed.pop_front(); }
  bool MacroRunning() const override { return macro; }
};

struct MoveFixture : ::testing::Test {
  WindowSet windows;
  WorksheetColumns columns;
  FakeCells cells;
  FakeScreen screen;
  FakeKeys keys;
  // Declared last because it is built from the members above, which must exist before it and
  // outlive it.
  MovePointer move{windows, columns, cells, screen, keys};

  MoveFixture() {
    DisplayLayout layout;  // one window: letters on line 4, cells on lines 5..24
    windows.LayOut(layout, columns);
  }
  // Asks for the current window at each call, so after F6 it refers to the other window.
  WorksheetWindow& W() { return windows.Current(); }
  CellPosition& P() { return windows.pointer; }
  // The casts are needed because brace initialization refuses to narrow an int to int16_t.
  void At(int c, int r) { P() = {static_cast<int16_t>(c), static_cast<int16_t>(r)}; }
  void Keys(std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks) move.Move(k);
  }
};

TEST_F(MoveFixture, ArrowsStopAtTheAreaWithTheBell) {
  At(1, 1);
  EXPECT_FALSE(move.Move(key::kLeft));
  EXPECT_FALSE(move.Move(key::kUp));
  EXPECT_EQ(screen.beeps, 2);
  Keys({key::kRight, key::kDown});
  EXPECT_EQ(P(), (CellPosition{2, 2}));
  // The area is now columns 2 to 3 and rows 2 to 3. At (2, 2) Left would leave it, and so would
  // Down at (3, 3).
  move.areas[0] = {2, 2, 3, 3};
  EXPECT_FALSE(move.Move(key::kLeft));
  At(3, 3);
  EXPECT_FALSE(move.Move(key::kDown));
}

// Inside a block the pointer runs to the block's last filled cell, 1 to 5. At the block's edge it
// jumps to the next filled cell, 5 to 10, past the empty row 7. With nothing filled below 10 it
// goes to the last row, 32000.
TEST_F(MoveFixture, EndAndAnArrowGoesByBlocks) {
  for (int r = 1; r <= 5; ++r) cells.cells[{1, r}] = true;
  cells.cells[{1, 10}] = true;
  cells.cells[{1, 7}] = false;  // a cell without a value counts as empty
  At(1, 1);
  Keys({key::kEnd, key::kDown});
  EXPECT_EQ(P().row, 5);
  // The arrow uses up End, so the key has to be pressed again before the next jump.
  EXPECT_FALSE(move.end_mode);
  Keys({key::kEnd, key::kDown});
  EXPECT_EQ(P().row, 10);
  Keys({key::kEnd, key::kDown});
  EXPECT_EQ(P().row, 32000);
  // From a missing cell the first filled cell stops it.
  At(1, 8);
  Keys({key::kEnd, key::kUp});
  EXPECT_EQ(P().row, 5);
  // Sideways the same, with hidden columns stepped over.
  cells.cells[{3, 20}] = true;
  cells.cells[{5, 20}] = true;
  columns.SetHidden(4, true);
  At(3, 20);
  Keys({key::kEnd, key::kRight});
  EXPECT_EQ(P().column, 5);
  // Five End and arrow pairs ran above. A lower bound keeps the test from depending on the exact
  // number of draws for each.
  EXPECT_GE(screen.status_draws, 8);  // END shown and cleared
}

// Column 256 is hidden, so the last cell that the pointer can stand on is in column 255.
TEST_F(MoveFixture, EndHomeGoesToTheLastCellPastHiddenColumns) {
  columns.SetHidden(256, true);
  At(3, 3);
  Keys({key::kEnd, key::kHome});
  EXPECT_EQ(P(), (CellPosition{255, 32000}));
  Keys({key::kHome});
  EXPECT_EQ(P(), (CellPosition{1, 1}));
}

// Of the 20 cell lines the titles take 2, which leaves 18 scrolling rows. PgDn adds 18 to both the
// pointer and the first row: 5 becomes 23 and 3 becomes 21. PgUp takes the same 18 off again.
TEST_F(MoveFixture, PageDownMovesByTheScrollingRowsBelowTheTitles) {
  W().title_first_row = 1;
  W().title_last_row = 2;
  W().first_row = 3;
  ASSERT_EQ(W().CellLines(), 20);
  At(1, 5);
  EXPECT_TRUE(move.Move(key::kPgDn));
  EXPECT_EQ(P().row, 23);
  EXPECT_EQ(W().first_row, 21);
  EXPECT_EQ(screen.moves.back(), true);
  EXPECT_TRUE(move.Move(key::kPgUp));
  EXPECT_EQ(P().row, 5);
  EXPECT_EQ(W().first_row, 3);
  // Outside POINT mode PgUp stops below the titles and is refused directly under them.
  EXPECT_TRUE(move.Move(key::kPgUp));
  EXPECT_EQ(P().row, 3);
  EXPECT_FALSE(move.Move(key::kPgUp));
  // PgDn never scrolls the area's last row above the window's bottom line.
  At(1, 31990);
  // Rows 31980 to 31997 are showing. A full page would put the pointer on 31990 + 18 = 32008, so
  // it stops at 32000, and the window stops with 32000 on its bottom line.
  W().first_row = 31980;
  EXPECT_TRUE(move.Move(key::kPgDn));
  EXPECT_EQ(P().row, 32000);
  EXPECT_EQ(W().LastScrollRow(), 32000);
  EXPECT_FALSE(move.Move(key::kPgDn));
}

// Row 3 is directly under title rows 1 and 2. Up is refused there until POINT mode is on, which
// lets the pointer enter the titles.
TEST_F(MoveFixture, TitleRowsRefuseUpOutsidePointMode) {
  W().title_first_row = 1;
  W().title_last_row = 2;
  W().first_row = 3;
  At(2, 3);
  EXPECT_FALSE(move.Move(key::kUp));
  EXPECT_EQ(P().row, 3);
  move.point_mode = true;
  EXPECT_TRUE(move.Move(key::kUp));
  EXPECT_EQ(P().row, 2);
}

// With scroll lock on, an arrow moves the window by one row or column. The pointer keeps its cell
// while that cell stays visible: row 10 is still showing once the first row goes from 1 to 2.
TEST_F(MoveFixture, ScrollLockScrollsAndKeepsThePointersCell) {
  screen.scroll_lock = true;
  At(2, 10);
  EXPECT_TRUE(move.Move(key::kDown));
  EXPECT_EQ(W().first_row, 2);
  EXPECT_EQ(P(), (CellPosition{2, 10}));
  // A pointer on the top line is carried along.
  At(2, 2);
  move.Move(key::kDown);
  EXPECT_EQ(W().first_row, 3);
  EXPECT_EQ(P(), (CellPosition{2, 3}));
  EXPECT_TRUE(move.Move(key::kRight));
  EXPECT_EQ(W().first_column, 2);
  EXPECT_EQ(P().column, 2);
  // With End pending the arrow moves instead.
  cells.cells[{2, 3}] = true;
  Keys({key::kEnd, key::kDown});
  EXPECT_EQ(P().row, 32000);
}

TEST_F(MoveFixture, HiddenColumnsAreSteppedOverUnlessShown) {
  columns.SetHidden(2, true);
  At(1, 1);
  move.Move(key::kRight);
  EXPECT_EQ(P().column, 3);
  columns.show_hidden_mode = 1;  // POINT mode shows them
  move.point_mode = true;
  move.Move(key::kLeft);
  EXPECT_EQ(P().column, 2);
  columns.security_flags = 0x8000;  // kept hidden in every mode
  move.Move(key::kLeft);
  EXPECT_EQ(P().column, 1);
}

TEST_F(MoveFixture, HeldKeysAreTakenWithoutRedrawingInBetween) {
  At(1, 1);
  // The key passed to Move counts as well: three Rights take column 1 to 4 and one Down takes row
  // 1 to 2. The 'x' is no pointer key, so it ends the run and stays queued.
  keys.typed = {key::kRight, key::kRight, key::kDown, 'x'};
  EXPECT_TRUE(move.Move(key::kRight));
  EXPECT_EQ(P(), (CellPosition{4, 2}));
  EXPECT_EQ(screen.moves.size(), 1u);
  EXPECT_EQ(keys.typed, (std::deque<KeyCode>{'x'}));
  // PgDn is not taken along.
  keys.typed = {key::kPgDn};
  move.Move(key::kUp);
  EXPECT_EQ(keys.typed.size(), 1u);
  // A key that cannot move drops its waiting copies, not other keys.
  keys.typed = {key::kUp, key::kUp, key::kUp, key::kDown};
  At(1, 1);
  EXPECT_FALSE(move.Move(key::kUp));
  EXPECT_EQ(keys.typed, (std::deque<KeyCode>{key::kDown}));
  // While a macro runs nothing is taken ahead.
  keys.macro = true;
  keys.typed = {key::kRight};
  move.Move(key::kRight);
  EXPECT_EQ(keys.typed.size(), 1u);
}

TEST_F(MoveFixture, TabGoesToTabStopsInReadingOrder) {
  // Reading order is by row, then by column, while the set itself sorts by column first. Row 2
  // therefore comes before row 4 although {2, 4} is the first element.
  cells.tab_stops = {{5, 2}, {2, 4}, {7, 4}};
  At(1, 1);
  move.Move(key::kTab);
  EXPECT_EQ(P(), (CellPosition{5, 2}));
  move.Move(key::kTab);
  EXPECT_EQ(P(), (CellPosition{2, 4}));
  move.Move(key::kTab);
  EXPECT_EQ(P(), (CellPosition{7, 4}));
  move.Move(key::kTab);  // round the end
  EXPECT_EQ(P(), (CellPosition{5, 2}));
  move.Move(key::kBackTab);
  EXPECT_EQ(P(), (CellPosition{7, 4}));
  move.Move(key::kBackTab);
  EXPECT_EQ(P(), (CellPosition{2, 4}));
}

TEST_F(MoveFixture, WithoutTabStopsTabMovesAScreenSideways) {
  At(1, 1);
  // Read before the move, because scrolling changes which columns the window lists.
  const int last_visible = W().columns[static_cast<size_t>(W().column_count - 1)].column;
  EXPECT_TRUE(move.Move(key::kTab));
  EXPECT_TRUE(move.no_tab_stops);
  EXPECT_EQ(W().first_column, last_visible + 1);
  EXPECT_EQ(P().column, last_visible + 1);
  EXPECT_TRUE(move.Move(key::kBackTab));
  EXPECT_EQ(W().first_column, 1);
  EXPECT_FALSE(move.Move(key::kBackTab));
}

// The first F6 must save {1, 1} for window 1 before it loads window 2's saved {4, 4}; otherwise
// the second F6 could not bring the pointer back.
TEST_F(MoveFixture, OtherWindowNeedsASplit) {
  EXPECT_FALSE(move.Move(key::kF6));
  windows.window_count = 2;
  windows.Window(2).saved_pointer = {4, 4};
  At(1, 1);
  EXPECT_TRUE(move.Move(key::kF6));
  EXPECT_EQ(windows.current_window, 2);
  EXPECT_EQ(P(), (CellPosition{4, 4}));
  EXPECT_TRUE(move.Move(key::kF6));
  EXPECT_EQ(P(), (CellPosition{1, 1}));
}

// The store's view of filled cells and tab stops.
TEST(StorePointerCells, FilledAndTabStopsFromRecords) {
  cells::testing::StoreHarness h;
  ASSERT_EQ(h.store.FindOrAddAttributes(0, 0x0200, 0), 0);  // index 0: no tab stop
  const int tab = h.store.FindOrAddAttributes(0x0100, 0, 0);
  // The low bits carry the attribute index of the tab stop, and 0x1000 marks the cell as without a
  // value. It therefore exists and can be a tab stop, yet does not count as filled.
  cells::CellRecord blank_value = cells::testing::Number(3, 0, static_cast<uint16_t>(0x1000 | tab));
  // The run covers rows 10 to 14. A search that starts inside it answers with its own row, 12, and
  // a backward search from below answers with its last row, 14.
  h.AppendColumn(
      2, {cells::testing::Number(1, 5), blank_value, cells::testing::BlankRun(10, 5, 0x04)});
  StorePointerCells pc(h.store);
  EXPECT_TRUE(pc.Filled(2, 1));
  EXPECT_FALSE(pc.Filled(2, 3));  // marked as without a value
  EXPECT_TRUE(pc.Exists(2, 3));
  EXPECT_TRUE(pc.Filled(2, 12));  // the blank of a run
  EXPECT_FALSE(pc.Exists(2, 2));
  EXPECT_EQ(pc.NextTabStopRow(2, 1, 100), 3);
  EXPECT_EQ(pc.NextTabStopRow(2, 4, 100), 10);
  EXPECT_EQ(pc.NextTabStopRow(2, 12, 100), 12);
  EXPECT_EQ(pc.NextTabStopRow(2, 15, 100), 0);
  EXPECT_EQ(pc.PreviousTabStopRow(2, 100, 1), 14);
  EXPECT_EQ(pc.PreviousTabStopRow(2, 9, 1), 3);
  // Row 1 has a cell, but its attribute index 0 carries no tab stop, so nothing is found.
  EXPECT_EQ(pc.PreviousTabStopRow(2, 2, 1), 0);
}

}  // namespace
}  // namespace sheetrun::screen
