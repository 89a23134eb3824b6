/*
 * Checks how the cell store keeps cell attributes and how it reports its errors. Inline-text cells
 * carry their attributes in the low byte of the flags, and blank neighbours with equal attributes
 * share one run record; number cells carry there an index into a table of 256 attribute triples.
 * Each test fills a fresh harness and reads the records back from a dump or from the found cell.
 * FindCell has to come before the calls that work on the found cell, such as StoreCellText and
 * SetCellAttributes. The harness's reporter records what was shown, rescued or ended.
 */
#include <gtest/gtest.h>

#include "cells/CellStore.h"
#include "cells/StoreHarness.h"

namespace sheetrun::cells {
namespace {

using testing::BlankRun;
using testing::StoreHarness;

// Rows and run counts of a column.
std::vector<std::pair<int, int>> Shape(StoreHarness& h, int column) {
  std::vector<std::pair<int, int>> out;
  auto dump = h.Dump();
  for (const CellRecord& r : dump[column]) {
    // The run count is read only from records flagged as runs; any other record stands for one
    // row. So {5, 3} is one record for rows 5 to 7.
    out.emplace_back(r.row, IsRun(r.flags) ? r.RunCount() : 1);
  }
  return out;
}

TEST(InlineAttributesTest, BlankNeighboursMergeIntoARunAndAChangedRowSplitsIt) {
  StoreHarness h;
  using S = std::vector<std::pair<int, int>>;
  // Row 6 has no cell yet, so rows 5 and 7 are not neighbours and stay two records despite equal
  // attributes.
  ASSERT_TRUE(h.store.SetInlineAttributes(3, 5, 0x10));
  ASSERT_TRUE(h.store.SetInlineAttributes(3, 7, 0x10));
  EXPECT_EQ(Shape(h, 3), (S{{5, 1}, {7, 1}}));
  ASSERT_TRUE(h.store.SetInlineAttributes(3, 6, 0x10));  // fills the gap: one run
  EXPECT_EQ(Shape(h, 3), (S{{5, 3}}));
  ASSERT_TRUE(h.store.SetInlineAttributes(3, 8, 0x10));
  EXPECT_EQ(Shape(h, 3), (S{{5, 4}}));

  // The run of rows 5 to 8 becomes three records: row 5, the changed row 6, and rows 7 to 8.
  ASSERT_TRUE(h.store.SetInlineAttributes(3, 6, 0x20));  // split around row 6
  EXPECT_EQ(Shape(h, 3), (S{{5, 1}, {6, 1}, {7, 2}}));
  ASSERT_TRUE(h.store.FindCell(3, 6));
  EXPECT_EQ(h.store.Found().flags & 0xFF, 0x20);
  EXPECT_FALSE(IsRun(h.store.Found().flags));
  ASSERT_TRUE(h.store.SetInlineAttributes(3, 5, 0x20));  // joins row 6
  EXPECT_EQ(Shape(h, 3), (S{{5, 2}, {7, 2}}));
  // Row 8 now equals rows 5 and 6, but row 7 lies between them with 0x10, so nothing merges yet.
  ASSERT_TRUE(h.store.SetInlineAttributes(3, 8, 0x20));  // the end of a run
  EXPECT_EQ(Shape(h, 3), (S{{5, 2}, {7, 1}, {8, 1}}));
  // Changing row 7 joins it to the records on both sides at once, leaving one run of rows 5 to 8.
  ASSERT_TRUE(h.store.SetInlineAttributes(3, 7, 0x20));
  EXPECT_EQ(Shape(h, 3), (S{{5, 4}}));
  // Row 8 has no record of its own any more; the search must find the run that starts at row 5.
  // The mask leaves bit 1 of the low byte out of the comparison.
  ASSERT_TRUE(h.store.FindCell(3, 8));
  EXPECT_EQ(h.store.Found().flags & 0xFD, 0x20);
  // A created cell is a protected blank cell of kind 3.
  EXPECT_EQ(KindOf(h.store.Found().flags), CellKind::kInlineText);
  EXPECT_EQ(StateOf(h.store.Found().flags), ValueState::kBlank);
  EXPECT_TRUE(h.store.Found().flags & cell_flags::kProtected);
}

TEST(InlineAttributesTest, ALabelIsNotMergedAndOtherKindsAreRefused) {
  StoreHarness h;
  // A plain state turns the blank record into a label. It has the same attributes as the blank
  // cell above it, so only its text can keep the two apart.
  CellRecord label = BlankRun(2, 1, 0x10);
  label.flags = WithState(label.flags, ValueState::kPlain);
  h.AppendColumn(1, {BlankRun(1, 1, 0x10), label, testing::Number(3, 1)});
  ASSERT_TRUE(h.store.FindCell(1, 2));
  ASSERT_TRUE(h.store.StoreCellText("text"));
  ASSERT_TRUE(h.store.SetInlineAttributes(1, 2, 0x10));
  EXPECT_EQ(h.Dump()[1].size(), 3u);
  // Row 3 is a number cell, whose low byte is a table index, so inline attributes must be refused
  // there.
  EXPECT_FALSE(h.store.SetInlineAttributes(1, 3, 0x10));
}

TEST(AttributeTableTest, EqualTriplesShareAnEntryAndAFullTableIsCompacted) {
  StoreHarness h;
  EXPECT_EQ(h.store.FindOrAddAttributes(1, 2, 3), 0);
  EXPECT_EQ(h.store.FindOrAddAttributes(4, 5, 6), 1);
  EXPECT_EQ(h.store.FindOrAddAttributes(1, 2, 3), 0);
  // Fills the table to its 256 entries, so that the next new triple has no room without
  // compaction.
  for (int i = 2; i < 256; ++i) ASSERT_EQ(h.store.FindOrAddAttributes(100, 0, i), i);
  // Cells use entries 0, 200 and 255; a kind 3 cell's low byte (7) does not count.
  std::vector<CellRecord> cells;
  for (int index : {0, 200, 255}) {
    CellRecord r = testing::Number(static_cast<int>(cells.size()) + 1, index);
    r.flags = static_cast<uint16_t>(r.flags | index);
    cells.push_back(r);
  }
  // The byte is 7 << 4 = 112. Taken for an index it would keep entry 112 in use and be renumbered,
  // so it has to come through compaction unchanged.
  cells.push_back(BlankRun(4, 1, 7 << 4));
  h.AppendColumn(1, cells);

  // Compaction keeps the entries that cells use and renumbers them in order: 0, 200 and 255 become
  // 0, 1 and 2, and the new triple gets 3. The cells' indexes must change along with the table, or
  // they would point at other attributes.
  const int added = h.store.FindOrAddAttributes(9, 9, 9);
  EXPECT_EQ(added, 3);
  EXPECT_EQ(h.store.Attributes().LastIndex(), 3);
  auto dump = h.Dump()[1];
  EXPECT_EQ(dump[0].flags & 0xFF, 0);
  EXPECT_EQ(dump[1].flags & 0xFF, 1);
  EXPECT_EQ(dump[2].flags & 0xFF, 2);
  EXPECT_EQ(dump[3].flags & 0xFF, 7 << 4);
  EXPECT_EQ(h.store.Attributes().At(1), (AttributeWords{100, 0, 200}));
  EXPECT_EQ(h.store.Attributes().At(2), (AttributeWords{100, 0, 255}));
  EXPECT_TRUE(h.reporter.shown.empty());

  ASSERT_TRUE(h.store.FindCell(1, 2));
  ASSERT_TRUE(h.store.SetCellAttributes(3));
  EXPECT_EQ(h.store.FoundRecord().flags & 0xFF, 3);
}

TEST(AttributeTableTest, OverflowWhenEveryEntryIsUsedRefusesWithoutEnding) {
  StoreHarness h;
  std::vector<CellRecord> cells;
  // One cell for each of the 256 entries, so compaction finds nothing to drop.
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(h.store.FindOrAddAttributes(1, 1, i), i);
    CellRecord r = testing::Number(i + 1, 0);
    r.flags = static_cast<uint16_t>(r.flags | i);
    cells.push_back(r);
  }
  h.AppendColumn(1, cells);
  // The caller gets -1 instead of an index, and the error is shown without ending the run.
  EXPECT_EQ(h.store.FindOrAddAttributes(2, 2, 2), -1);
  EXPECT_EQ(h.reporter.shown, (std::vector<int>{9}));
  EXPECT_EQ(h.reporter.last_text, "Attribute Table overflow");
  EXPECT_TRUE(h.reporter.ended.empty());
  EXPECT_EQ(h.store.StoreErrorCode(), StoreError::kAttributeTableOverflow);
}

TEST(StoreErrorTest, EveryCodeIsShownRescuedOrEndsWithItsText) {
  // The three ways a code can go: a message after which work continues, a rescue without a text,
  // or the end of the run.
  enum Outcome { kShown, kRescued, kEnded };
  struct Case {
    StoreError code;
    Outcome outcome;
    const char* text;
  };
  const Case cases[] = {
      {StoreError::kAllVmBuffersLocked, kEnded, "All VM buffers are locked"},
      {StoreError::kAllEmsBuffersLocked, kEnded, "All EMS buffers are locked"},
      {StoreError::kUnexpectedEmmError, kEnded, "Unexpected EMM error"},
      {StoreError::kOutOfMemory, kRescued, ""},
      {StoreError::kSegmentTableFull, kEnded, "Segment Table full"},
      {StoreError::kNameTableCorrupt, kEnded, "Name Table corrupt"},
      {StoreError::kNameTableFull, kShown, "Name Table full"},
      {StoreError::kAttributeTableOverflow, kShown, "Attribute Table overflow"},
      {StoreError::kInvalidCoordinate, kShown, "B0 -- Invalid Coordinate"},
      {StoreError::kNotEnoughVmBuffers, kEnded, "Not enough buffers for virtual memory"},
      {StoreError::kDiskError, kEnded, "Disk error"},
      {StoreError::kUnexpectedError, kEnded, "Unexpected error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ErrNoOf(c.code));
    StoreHarness h;
    // Only the invalid coordinate message uses this text, putting it in front of its own; it is
    // pushed in each case so that the loop stays uniform.
    h.builder.PushText("B0");
    if (c.outcome == kEnded) {
      // The harness's reporter turns an end into an exception, so ReportStoreError does not return
      // for these codes.
      EXPECT_THROW(h.store.ReportStoreError(c.code), StoreFatalError);
      EXPECT_EQ(h.reporter.ended, (std::vector<int>{ErrNoOf(c.code)}));
    } else {
      h.store.ReportStoreError(c.code);
      EXPECT_TRUE(h.reporter.ended.empty());
    }
    if (c.outcome == kShown) {
      EXPECT_EQ(h.reporter.shown, (std::vector<int>{ErrNoOf(c.code)}));
    }
    // Checked for each code, so a shown or ending error that also started a rescue would fail
    // here.
    EXPECT_EQ(h.reporter.rescues, c.outcome == kRescued ? 1 : 0);
    EXPECT_EQ(h.reporter.last_text, c.text);
  }
}

TEST(StoreErrorTest, OutOfMemoryGivesBackTheResultPageOnlyWhenEmpty) {
  StoreHarness h;
  // Nothing has been written to the result page yet, so running out of memory can hand it back as
  // a free page.
  const int empty_page = h.store.Texts().ResultPage();
  h.store.ReportStoreError(StoreError::kOutOfMemory);
  EXPECT_EQ(h.store.Memory().FreeDataPageCount(), 1);
  int page = 0;
  int offset = 0;
  // Reserving 40 bytes needs a result page again and takes the one just freed. It is now in use,
  // so the second report must not release it.
  ASSERT_TRUE(h.store.Texts().ReserveResultText(40, page, offset));
  EXPECT_EQ(page, empty_page);  // taken again from the free pages
  h.store.ReportStoreError(StoreError::kOutOfMemory);
  // A page holding result text or code stays where the records point.
  EXPECT_EQ(h.store.Memory().FreeDataPageCount(), 0);
  EXPECT_EQ(h.store.Texts().ResultPage(), page);
}

}  // namespace
}  // namespace sheetrun::cells
