/*
 * Drives StoreEntry against a cell store built by a harness, then reads the cell back to check its
 * flags, value, text and prefix. An entry arrives either as an EntryValue or from the harness's
 * value stack, and the returned StoreOutcome says whether it was stored or refused. The fixture's
 * protection state is shared with the store under test, so changing it in a test affects the next
 * call. A change note records the coordinates of stored entries, which lets the tests check that
 * refusals stay silent.
 */
#include "entry/StoreEntry.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"

namespace sheetrun::entry {
namespace {

namespace cf = cells::cell_flags;
using cells::CellKind;

// Member order matters: cells is built from h, and store from cells and protection, and C++
// initialises members in the order they are declared.
struct StoreEntryFixture : ::testing::Test {
  cells::testing::StoreHarness h;
  EntryCells cells{h.store, h.builder};
  ProtectionState protection;
  EntryStore store{cells, protection};
  std::vector<std::pair<int, int>> noted;

  StoreEntryFixture() {
    store.SetChangeNote([this](int c, int r) { noted.emplace_back(c, r); });
  }
  // FindCell sets the position that Found() then reads, so the lookup has to come first. A missing
  // cell is reported but does not stop the test.
  uint16_t Flags(int c, int r) {
    EXPECT_TRUE(h.store.FindCell(c, r));
    return h.store.Found().flags;
  }
  double Number(int c, int r) {
    EXPECT_TRUE(h.store.FindCell(c, r));
    return h.store.FoundRecord().Number();
  }
};

TEST_F(StoreEntryFixture, NewCellsAreProtectedWithTheirValue) {
  EXPECT_EQ(store.StoreEntry(2, 3, EntryValue::Number(12.5)), StoreOutcome::kStored);
  EXPECT_EQ(cells::KindOf(Flags(2, 3)), CellKind::kNumber);
  EXPECT_TRUE(Flags(2, 3) & cf::kProtected);
  EXPECT_EQ(Number(2, 3), 12.5);
  // The leading '^' is split off: the cell's text becomes "centred" and '^' is kept as its prefix.
  EXPECT_EQ(store.StoreEntry(2, 4, EntryValue::Text("^centred")), StoreOutcome::kStored);
  EXPECT_EQ(cells::KindOf(Flags(2, 4)), CellKind::kText);
  EXPECT_EQ(cells.TextOf(2, 4), "centred");
  EXPECT_EQ(cells.PrefixOf(2, 4), '^');
  EXPECT_EQ(store.StoreEntry(2, 5, EntryValue::NA()), StoreOutcome::kStored);
  EXPECT_EQ(cells::StateOf(Flags(2, 5)), cells::ValueState::kNA);
  EXPECT_EQ(noted, (std::vector<std::pair<int, int>>{{2, 3}, {2, 4}, {2, 5}}));
}

TEST_F(StoreEntryFixture, KindChangesReleaseAndKeepAttributes) {
  const std::string long_text(40, 'x');
  store.StoreEntry(1, 1, EntryValue::Text("\"" + long_text));
  store.StoreEntry(1, 2, EntryValue::Text("'" + long_text));  // a neighbour that must survive
  // Counted after both long texts are in place, so that only the replacement of the first one can
  // raise the number.
  const int free_before = h.store.Texts().FreeChunks(0);
  EXPECT_EQ(store.StoreEntry(1, 1, EntryValue::Number(7)), StoreOutcome::kStored);
  EXPECT_GT(h.store.Texts().FreeChunks(0), free_before);  // the old chain was given back
  EXPECT_EQ(Number(1, 1), 7);
  // Back to a text: the number's bytes are not taken for a chain.
  EXPECT_EQ(store.StoreEntry(1, 1, EntryValue::Text("short")), StoreOutcome::kStored);
  EXPECT_EQ(cells.TextOf(1, 1), "short");
  EXPECT_EQ(cells.PrefixOf(1, 1), '"');  // no prefix given: the cell keeps its own
  EXPECT_EQ(cells.TextOf(1, 2), long_text);
}

TEST_F(StoreEntryFixture, FixedLabelBecomesACellOfItsOwn) {
  cells::CellRecord fixed;
  // 2 << 4 is 0x20, which makes 0x0620 before kInlineTabStop is added. "Sum" brings no prefix, so
  // the '^' expected below has to come from these flags.
  fixed.flags = static_cast<uint16_t>(0x0600 | (2 << 4) | kInlineTabStop);  // centred, tab stop
  fixed.row = 4;
  h.AppendColumn(3, {fixed});
  ASSERT_TRUE(h.store.FindCell(3, 4));
  // No coordinates are passed here; the text goes to the cell found on the line before.
  h.store.StoreCellText("Total");
  EXPECT_EQ(store.StoreEntry(3, 4, EntryValue::Text("Sum")), StoreOutcome::kStored);
  EXPECT_EQ(cells::KindOf(Flags(3, 4)), CellKind::kText);
  EXPECT_EQ(cells.TextOf(3, 4), "Sum");
  EXPECT_EQ(cells.PrefixOf(3, 4), '^');
  EXPECT_TRUE(cells.Inspect(3, 4).IsTabStop());
}

TEST_F(StoreEntryFixture, ARunIsSplitAroundTheStoredRow) {
  // The run starts at row 10 and covers five rows, 10 to 14. Storing at 12 must leave 10, 11, 13
  // and 14 blank, and row 15 must still have no cell.
  h.AppendColumn(4, {cells::testing::BlankRun(10, 5)});
  EXPECT_EQ(store.StoreEntry(4, 12, EntryValue::Number(3)), StoreOutcome::kStored);
  EXPECT_EQ(Number(4, 12), 3);
  for (int r : {10, 11, 13, 14}) {
    ASSERT_TRUE(h.store.FindCell(4, r)) << r;
    EXPECT_EQ(cells::StateOf(h.store.Found().flags), cells::ValueState::kBlank) << r;
  }
  EXPECT_FALSE(h.store.FindCell(4, 15));
}

TEST_F(StoreEntryFixture, FormulaCellIsOverriddenAndKeepsItsFormula) {
  h.AppendColumn(5, {cells::testing::Number(2, 1.0, cf::kFormula)});
  EXPECT_EQ(store.StoreEntry(5, 2, EntryValue::Number(99)), StoreOutcome::kStored);
  // Masking with both bits and comparing with both makes the check fail if either is missing.
  EXPECT_EQ(Flags(5, 2) & (cf::kFormula | cf::kOverride), cf::kFormula | cf::kOverride);
  EXPECT_EQ(Number(5, 2), 99);
}

TEST_F(StoreEntryFixture, RefusalsChangeNothing) {
  store.StoreEntry(1, 1, EntryValue::Number(5));
  protection.SecurityFlags() = security::kKindChangeAlways;
  EXPECT_EQ(store.StoreEntry(1, 1, EntryValue::Text("abc")), StoreOutcome::kSecured);
  EXPECT_EQ(Number(1, 1), 5);
  protection.SecurityFlags() = 0;
  protection.GlobalProtection() = 1;
  EXPECT_EQ(store.StoreEntry(1, 1, EntryValue::Number(6)), StoreOutcome::kProtected);
  // There is no cell at 9,9, yet protection still refuses the entry, and the refusal must not
  // create one.
  EXPECT_EQ(store.StoreEntry(9, 9, EntryValue::Number(6)), StoreOutcome::kProtected);
  EXPECT_FALSE(h.store.FindCell(9, 9));
  {
    // The inner block ends the override's life before GlobalProtection is read again, which must
    // then be back at 1.
    ProtectionOff off(protection);
    EXPECT_EQ(store.StoreEntry(1, 1, EntryValue::Number(6)), StoreOutcome::kStored);
  }
  EXPECT_EQ(protection.GlobalProtection(), 1);
  // The two notes are from the first 5 and the 6 stored under ProtectionOff; the three refusals
  // add none.
  EXPECT_EQ(noted.size(), 2u);
}

TEST_F(StoreEntryFixture, TakesTheEntryFromTheValueStack) {
  h.builder.PushText("'from a macro");
  EXPECT_EQ(store.StoreEntry(6, 1, h.stack), StoreOutcome::kStored);
  EXPECT_EQ(h.stack.Top(), 0);
  EXPECT_EQ(cells.TextOf(6, 1), "from a macro");
  h.builder.PushInteger(42);
  store.StoreEntry(6, 2, h.stack);
  ASSERT_TRUE(h.store.FindCell(6, 2));
  // The pushed integer is read back through Long(), not through the fixture's Number().
  EXPECT_EQ(h.store.FoundRecord().Long(), 42);
}

}  // namespace
}  // namespace sheetrun::entry
