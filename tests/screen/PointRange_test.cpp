/*
 * Plays scripted keys into RangePointer::PromptRange and checks the range it leaves in the store.
 * The store, name table, address reader and pointer mover are real; the screen side is a script
 * that supplies keys and typed text and records prompts, modes and highlights. Pointing changes
 * state it shares with the rest of the program, such as the pointer, the mode and the display of
 * hidden columns, so several tests also check that this is put back at the end.
 */
#include "screen/PointRange.h"

#include <gtest/gtest.h>

#include <deque>

#include "cells/StoreHarness.h"
#include "commands/RangeNames.h"

namespace sheetrun::screen {
namespace {

using cells::CellRange;

struct NoCells : PointerCells {
  bool Exists(int, int) override { return false; }
  bool Filled(int, int) override { return false; }
  int NextTabStopRow(int, int, int) override { return 0; }
  int PreviousTabStopRow(int, int, int) override { return 0; }
};
// Counts the bells of the pointer mover apart from those of the range prompt, which go to
// ScriptScreen.
struct QuietScreen : PointerScreen {
  int beeps = 0;
  void ErrorBeep() override { ++beeps; }
  void DrawStatusLine() override {}
  void PointerMoved(bool) override {}
  bool ScrollLock() const override { return false; }
};
struct NoTypeahead : PointerKeys {
  KeyCode PeekTypedKey() override { return key::kNone; }
  void DropTypedKey() override {}
  bool MacroRunning() const override { return false; }
};

// Plays the user. The keys and typed texts are queued before the prompt starts, because
// PromptRange does not return until it has an answer.
struct ScriptScreen : PointRangeScreen {
  std::deque<KeyCode> keys;
  std::deque<std::optional<std::string>> typed;  // what each typed edit ends with
  std::vector<std::string> prompts;
  std::optional<CellRange> highlight;
  int beeps = 0;
  int invalid = 0;
  int mode = 0;
  std::vector<int> modes;
  std::optional<std::string> chosen_name;
  KeyCode GetKey() override {
    // A script that runs out answers with a break instead of reading from an empty queue.
    if (keys.empty()) return key::kBreak;
    const KeyCode k = keys.front();
    keys.pop_front();
    return k;
  }
  void ErrorBeep() override { ++beeps; }
  std::string MessageText(int msg_no) override { return msg_no == 201 ? "Enter Range" : "?"; }
  void ShowPrompt(std::string_view text) override { prompts.emplace_back(text); }
  void ClosePrompt() override {}
  int ModeNo() const override { return mode; }
  void SetMode(int m) override { modes.push_back(mode = m); }
  void ShowHighlight(const CellRange* r) override {
    highlight = r ? std::optional<CellRange>(*r) : std::nullopt;
  }
  void ShowPointer() override {}
  void RedrawWindows() override {}
  // The text arrives holding the character that began the typing, and the scripted rest is
  // appended: 'b' and "3" make "b3". With no entry, or an entry of nullopt, it returns -1 and
  // leaves the text alone.
  int16_t EditTyped(std::string_view, std::string& text) override {
    if (typed.empty() || !typed.front()) {
      if (!typed.empty()) typed.pop_front();
      return -1;
    }
    text += *typed.front();
    typed.pop_front();
    return text.empty() ? 1 : 0;
  }
  void ReportInvalidCoordinate() override { ++invalid; }
  std::optional<std::string> ChooseName() override { return chosen_name; }
};

struct PointFixture : ::testing::Test {
  cells::testing::StoreHarness h;
  commands::RangeNames names{h.store, h.builder};
  cells::CellAddressReader addresses{h.store, h.builder};
  WindowSet windows;
  WorksheetColumns columns;
  NoCells cells;
  QuietScreen pointer_screen;
  NoTypeahead typeahead;
  MovePointer mover{windows, columns, cells, pointer_screen, typeahead};
  ScriptScreen screen;
  RangePointer pointer{mover, windows, columns, h.store, addresses, h.builder, screen};

  PointFixture() {
    // Connects typed names to the table, so that SALES can be read where an address is expected.
    addresses.SetNameLookup(&names);
    windows.LayOut(DisplayLayout{}, columns);
  }
  // Replaces what is left of an earlier script. The result is true when a range was taken and
  // false when the prompt was cancelled.
  bool Point(std::initializer_list<KeyCode> keys) {
    screen.keys.assign(keys.begin(), keys.end());
    return pointer.PromptRange();
  }
  CellRange Range() { return h.store.CurrentRange(); }
};

// The dot fixes A1 as the anchor, and the arrows then move the opposite corner to C2. Ranges are
// written first column, first row, last column, last row.
TEST_F(PointFixture, AnchorThenStretch) {
  windows.pointer = {1, 1};
  EXPECT_TRUE(Point({'.', key::kRight, key::kRight, key::kDown, key::kEnter}));
  EXPECT_EQ(Range(), (CellRange{1, 1, 3, 2}));
  EXPECT_EQ(screen.prompts.back(), "Enter Range: A1..C2");
  EXPECT_EQ(screen.highlight, std::nullopt);  // removed at the end
  // The mode is set to 2 for pointing and then back to 0, its value at the start.
  EXPECT_EQ(screen.modes, (std::vector<int>{2, 0}));
  EXPECT_EQ(windows.pointer, (CellPosition{1, 1}));  // the window and pointer are put back
  EXPECT_FALSE(pointer.range_anchored);
}

TEST_F(PointFixture, DotVisitsTheFourCorners) {
  windows.pointer = {1, 1};
  EXPECT_TRUE(Point({'.', key::kRight, key::kRight, key::kDown, '.', '.', '.', '.', key::kEnter}));
  // The prompt shows the anchor first and the free corner second. Each dot moves the anchor
  // clockwise, A1, C1, C2, A2, and the fourth brings it back to A1. The range stored below stays
  // in ascending order whichever corner is free.
  EXPECT_EQ(
      std::vector<std::string>(screen.prompts.end() - 5, screen.prompts.end()),
      (std::vector<std::string>{"Enter Range: A1..C2", "Enter Range: C1..A2", "Enter Range: C2..A1",
                                "Enter Range: A2..C1", "Enter Range: A1..C2"}));
  EXPECT_EQ(Range(), (CellRange{1, 1, 3, 2}));
}

// The first Esc shrinks the range to its anchor, B2, and pointing goes on; the second gives up.
// Enter in place of the second Esc accepts the single cell.
TEST_F(PointFixture, EscCollapsesThenCancels) {
  windows.pointer = {2, 2};
  EXPECT_FALSE(Point({'.', key::kDown, key::kDown, key::kEsc, key::kEsc}));
  EXPECT_EQ(screen.prompts.back(), "Enter Range: B2..B2");
  windows.pointer = {2, 2};
  EXPECT_TRUE(Point({'.', key::kDown, key::kDown, key::kEsc, key::kEnter}));
  EXPECT_EQ(Range(), (CellRange{2, 2, 2, 2}));
}

// The anchor is set at C2, but Backspace goes back to B2, where pointing began, and drops it. Had
// the anchor stayed, the range would be B2..C2.
TEST_F(PointFixture, BackspaceReturnsToTheStartingCell) {
  windows.pointer = {2, 2};
  EXPECT_TRUE(Point({key::kRight, '.', key::kDown, key::kBackspace, key::kEnter}));
  EXPECT_EQ(Range(), (CellRange{2, 2, 2, 2}));
}

TEST_F(PointFixture, TypedAddressesAndNames) {
  names.DefineName("SALES", {2, 2, 2, 9});
  screen.typed = {std::string("3")};
  // No Enter is scripted here: finishing the typed text also ends the prompt.
  EXPECT_TRUE(Point({'b'}));
  EXPECT_EQ(Range(), (CellRange{2, 3, 2, 3}));
  screen.typed = {std::string("ales")};
  EXPECT_TRUE(Point({'S'}));
  EXPECT_EQ(Range(), (CellRange{2, 2, 2, 9}));
  // A name that does not exist is refused and asked again.
  screen.typed = {std::string("osuch")};
  windows.pointer = {4, 4};
  // After the refusal the prompt is still open, so Enter takes the pointer's own cell, D4.
  EXPECT_TRUE(Point({'n', key::kEnter}));
  EXPECT_EQ(screen.invalid, 1);
  EXPECT_EQ(Range(), (CellRange{4, 4, 4, 4}));
  // F3 takes a chosen name as if typed.
  screen.chosen_name = "SALES";
  EXPECT_TRUE(Point({key::kF3}));
  EXPECT_EQ(Range(), (CellRange{2, 2, 2, 9}));
}

// The offered range is anchored at B2 with D6 free, so Right stretches it to E6 without a dot
// being typed.
TEST_F(PointFixture, AKeptRangeStartsAnchoredAtItsFreeCorner) {
  pointer.OfferRange({2, 2, 4, 6});
  EXPECT_TRUE(Point({key::kRight, key::kEnter}));
  EXPECT_EQ(Range(), (CellRange{2, 2, 5, 6}));
}

// Column 2 is hidden, yet Right from column 1 lands on it, because hidden columns are shown while
// pointing. Both settings behind this must be off again afterwards.
TEST_F(PointFixture, HiddenColumnsCanBePointedAt) {
  columns.SetHidden(2, true);
  windows.pointer = {1, 1};
  EXPECT_TRUE(Point({'.', key::kRight, key::kEnter}));
  EXPECT_EQ(Range(), (CellRange{1, 1, 2, 1}));
  EXPECT_EQ(columns.show_hidden_mode, 0);
  EXPECT_FALSE(mover.point_mode);
}

TEST_F(PointFixture, OtherKeysBeep) {
  EXPECT_TRUE(Point({key::kF9, key::kEnter}));
  EXPECT_EQ(screen.beeps, 1);
  // Columns and rows count from 1, so a range of zeros names no cell and has no text.
  EXPECT_EQ(RangePointer::RangeText({0, 0, 0, 0}), "");
}

}  // namespace
}  // namespace sheetrun::screen
