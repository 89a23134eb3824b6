/*
 * Checks what protecting and unprotecting a range does to the cell store, and how the entry check
 * then judges the cells. The fixture builds a real store with the protection words beside it, and
 * the tests run the command and look at the stored records again. Cells may be missing, inline
 * constants or part of a run that covers several rows, and each of these is changed in its own
 * way.
 */
#include "commands/ProtectRange.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"

namespace sheetrun::commands {
namespace {

namespace cf = cells::cell_flags;
using entry::EntryCheck;
using entry::EntryVerdict;

struct ProtectFixture : ::testing::Test {
  cells::testing::StoreHarness h;
  entry::EntryCells cells{h.store, h.builder};
  entry::ProtectionState protection;
  entry::EntryStore store{cells, protection};
  RangeProtection command{store};

  // Takes the cell's present state and the protection words at each call, so it also gives a
  // verdict for a cell that does not exist.
  EntryVerdict Check(int c, int r) { return EntryCheck(cells.Inspect(c, r), protection.Words()); }
  // SetInlineAttributes has to come first so that FindCell has a cell to find; the record read,
  // the write and the text all work on that found cell. Clearing the value state bits makes it a
  // constant.
  void AddFixedLabel(int c, int r, const char* text) {
    h.store.SetInlineAttributes(c, r, 0);
    ASSERT_TRUE(h.store.FindCell(c, r));
    cells::CellRecord rec = h.store.FoundRecord();
    rec.flags = static_cast<uint16_t>(rec.flags & ~cf::kValueStateMask);
    h.store.WriteRecordAt(h.store.Found().Position(), rec);
    h.store.StoreCellText(text);
  }
};

TEST_F(ProtectFixture, UnprotectMakesMissingCellsIntoInputCells) {
  protection.GlobalProtection() = 1;
  EXPECT_EQ(Check(2, 2), EntryVerdict::kProtected);
  PrepareResult r = command.ProtectRange(ProtectMode::kUnprotect, {2, 2, 3, 3});
  EXPECT_FALSE(r.refused);
  EXPECT_EQ(protection.GlobalProtection(), 1);  // put back afterwards
  for (int c = 2; c <= 3; ++c) {
    for (int row = 2; row <= 3; ++row) {
      ASSERT_TRUE(h.store.FindCell(c, row));
      EXPECT_EQ(cells::StateOf(h.store.Found().flags), cells::ValueState::kBlank);
      EXPECT_EQ(Check(c, row), EntryVerdict::kAllowed);
    }
  }
  // Reversed corners must reach the same four cells; B2 is now the last corner and is protected
  // again.
  command.ProtectRange(ProtectMode::kProtect, {3, 3, 2, 2});  // corners given reversed
  EXPECT_EQ(Check(2, 2), EntryVerdict::kProtected);
}

TEST_F(ProtectFixture, FixedLabelsGetTheirOwnEntryButStayConstant) {
  AddFixedLabel(1, 1, "Name");
  protection.GlobalProtection() = 1;
  command.ProtectRange(ProtectMode::kUnprotect, {1, 1, 1, 1});
  ASSERT_TRUE(h.store.FindCell(1, 1));
  // The label has left its inline form, so its text must have been carried over to the new entry.
  EXPECT_EQ(cells::KindOf(h.store.Found().flags), cells::CellKind::kText);
  EXPECT_FALSE(h.store.Found().flags & cf::kProtected);
  EXPECT_EQ(cells.TextOf(1, 1), "Name");
  // Neither formula nor input field: still a constant cell, and protection still refuses it.
  EXPECT_EQ(Check(1, 1), EntryVerdict::kProtected);
}

TEST_F(ProtectFixture, SecuredConstantsAndMissingCellsStayAsTheyAre) {
  AddFixedLabel(1, 1, "Name");
  protection.SecurityFlags() = entry::security::kConstantAlways | entry::security::kMissingAlways;
  PrepareResult r = command.ProtectRange(ProtectMode::kUnprotect, {1, 1, 1, 2});
  EXPECT_TRUE(r.refused);
  ASSERT_TRUE(h.store.FindCell(1, 1));
  EXPECT_EQ(cells::KindOf(h.store.Found().flags), cells::CellKind::kInlineText);
  // The missing cell in row 2 must not be created on the way to the refusal.
  EXPECT_FALSE(h.store.FindCell(1, 2));
}

TEST_F(ProtectFixture, ProtectCutsARunAtTheRangesEdge) {
  h.AppendColumn(4, {cells::testing::BlankRun(1, 10)});
  command.ProtectRange(ProtectMode::kUnprotect, {4, 1, 4, 10});
  for (int r = 1; r <= 10; ++r) {
    ASSERT_TRUE(h.store.FindCell(4, r));
    EXPECT_FALSE(h.store.Found().flags & cf::kProtected) << r;
  }
  command.ProtectRange(ProtectMode::kProtect, {4, 4, 4, 6});
  for (int r = 1; r <= 10; ++r) {
    ASSERT_TRUE(h.store.FindCell(4, r));
    // The run of ten rows now differs inside: rows 4 to 6 have the flag, while 1 to 3 and 7 to 10
    // stay without it.
    EXPECT_EQ((h.store.Found().flags & cf::kProtected) != 0, r >= 4 && r <= 6) << r;
  }
}

TEST_F(ProtectFixture, ProtectSplitsAnInlineRunWithoutLosingRows) {
  h.AppendColumn(5, {cells::testing::BlankRun(1, 10)});
  // Clear the flag on the whole run, then protect its middle.
  ASSERT_TRUE(cells.ChangeFlagsInRows(5, 1, 10, 0, cf::kProtected));
  // The last two arguments are the bits to set and the bits to clear.
  ASSERT_TRUE(cells.ChangeFlagsInRows(5, 3, 4, cf::kProtected, 0));
  int covered = 0;
  for (const entry::RecordSpan& s : cells.RecordsIn(5, 1, 10)) {
    covered += s.last_row - s.row + 1;
    // A flagged span must lie wholly within rows 3 and 4; one that reached row 2 or 5 would fail
    // here.
    EXPECT_EQ((s.flags & cf::kProtected) != 0, s.row >= 3 && s.last_row <= 4);
  }
  // Rows 1 to 2, 3 to 4 and 5 to 10 add up to 2 + 2 + 6 = 10. A lost row gives less, an overlap
  // more.
  EXPECT_EQ(covered, 10);
}

}  // namespace
}  // namespace sheetrun::commands
