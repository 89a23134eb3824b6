/*
 * Rows are inserted and deleted here through WorksheetRows, and the tests check that whatever
 * holds a row number follows: cells, formula records, names, registered references, window titles
 * and movement limits. A few tests go through InsertDeleteRows to check its menu, prompts and
 * messages. Formulas are represented only by the shifts handed to a callback, which the fixture
 * collects.
 */
#include "commands/InsertDeleteRows.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "commands/EditFixture.h"

namespace sheetrun::commands {
namespace {

namespace bios = host::bios;
namespace cf = cells::cell_flags;
using cells::CellRange;
using cells::RowChange;

class RowsTest : public testing::EditFixture {
 protected:
  // A known last row makes growth and shrinkage checkable, and lets a limit of rows 1 to 1000
  // count as the whole worksheet.
  RowsTest() { store.SetLastRow(1000); }
  // This runs while rows is being initialized, so the members it hands over must be declared above
  // rows.
  WorksheetRows::Parts MakeParts() {
    return {store,
            names,
            references,
            windows,
            areas,
            hooks,
            [this](const cells::RowShift& s) { shifts.push_back(s); },
            [this] { ++rows_changed; }};
  }
  // An unknown name gives an empty range, which lets a test compare a deleted name with
  // CellRange{}.
  CellRange Name(const char* name) {
    CellRange r;
    return names.LookupName(name, r) ? r : CellRange{};
  }

  RangeNames names{store, builder};
  StoredReferences references;
  screen::WindowSet windows;
  std::array<screen::MovementArea, 2> areas{};
  std::vector<cells::RowShift> shifts;
  int rows_changed = 0;
  WorksheetRows rows{MakeParts()};
  InsertDeleteRows commands{rows, store, screen};
};

TEST_F(RowsTest, KeptRangesFollowInsertedRows) {
  struct Case {
    CellRange kept;
    int first, last;
    CellRange after;
  };
  // Rows put directly under a range extend it: 11..12 below A1..A10 gives A1..A12. One row further
  // down, at 12..13, they leave it alone. Rows put in at its first row push it down whole, so
  // A5..A10 becomes A7..A12.
  const Case cases[] = {
      {{1, 1, 1, 10}, 11, 12, {1, 1, 1, 12}},
      {{1, 1, 1, 10}, 12, 13, {1, 1, 1, 10}},
      {{1, 5, 1, 10}, 5, 6, {1, 7, 1, 12}},
  };
  for (const Case& c : cases) {
    CellRange kept = c.kept;
    // The registration is declared after the range it refers to, so it is destroyed first at the
    // end of each pass.
    auto registration = references.Add(kept);
    ASSERT_EQ(rows.InsertRows(c.first, c.last), RowsResult::kDone);
    EXPECT_EQ(kept, c.after) << c.first;
  }
  EXPECT_EQ(store.LastRow(), 1000 + 2 + 2 + 2);
  EXPECT_EQ(shifts.size(), 3u) << "the formulas follow each time";
  EXPECT_EQ(rows_changed, 3);
}

TEST_F(RowsTest, NamesFollowDeletedRowsAndGoWithThem) {
  names.DefineName("GONE", {1, 3, 1, 5});
  names.DefineName("KEPT", {1, 3, 1, 9});
  names.DefineName("BELOW", {2, 20, 3, 30});
  // Three rows go. GONE lies wholly within them and is dropped, KEPT loses three of its seven rows
  // and ends at 6, and BELOW moves up from 20..30 to 17..27.
  ASSERT_EQ(rows.DeleteRows(3, 5), RowsResult::kDone);
  EXPECT_EQ(names.name_count, 2);
  EXPECT_EQ(Name("GONE"), CellRange{});
  EXPECT_EQ(Name("KEPT"), (CellRange{1, 3, 1, 6}));
  EXPECT_EQ(Name("BELOW"), (CellRange{2, 17, 3, 27}));
}

TEST_F(RowsTest, AVanishedAddressIsClearedUnlessItsPartSaysOtherwise) {
  CellRange remembered{1, 4, 2, 6};
  cells::CellRef input_cell{3, 5};
  CellRange table{1, 4, 1, 4};
  bool table_removed = false;
  auto a = references.Add(remembered);
  auto b = references.Add(input_cell);
  // An owner that registers its own access gets the third function called when its address
  // vanishes, and the setter is then left alone; that is why table keeps its old value.
  auto c = references.Add(StoredReferences::Access{[&] { return table; },
                                                   [&](const CellRange& r) { table = r; },
                                                   [&] { table_removed = true; }});
  ASSERT_EQ(rows.DeleteRows(4, 6), RowsResult::kDone);
  EXPECT_EQ(remembered, CellRange{});
  EXPECT_EQ(input_cell, cells::CellRef{});
  EXPECT_TRUE(table_removed);
  EXPECT_EQ(table, (CellRange{1, 4, 1, 4})) << "the part decided";
}

TEST_F(RowsTest, TheCellsMoveWithTheirFormulaRecords) {
  Number(1, 5, 5);
  Number(1, 6, 6);
  // Formula and shadow records live in the same store, in columns shifted by a base, so they must
  // move and disappear with the row of their cell. Column 2 has a shadow record but no cell, and
  // it still has to follow from row 6 to 8.
  ASSERT_TRUE(
      store.FillRange(0x0608, 1 + cells::kFormulaColumnBase, 1 + cells::kFormulaColumnBase, 6, 6));
  ASSERT_TRUE(
      store.FillRange(0x0608, 2 + cells::kShadowColumnBase, 2 + cells::kShadowColumnBase, 6, 6));
  ASSERT_EQ(rows.InsertRows(2, 3), RowsResult::kDone);
  EXPECT_EQ(Value(1, 7), 5);
  EXPECT_EQ(Value(1, 8), 6);
  EXPECT_TRUE(store.FindCell(1 + cells::kFormulaColumnBase, 8));
  EXPECT_TRUE(store.FindCell(2 + cells::kShadowColumnBase, 8));
  ASSERT_EQ(rows.DeleteRows(8, 8), RowsResult::kDone);
  EXPECT_FALSE(store.FindCell(1 + cells::kFormulaColumnBase, 8)) << "gone with its cell";
  EXPECT_FALSE(store.FindCell(2 + cells::kShadowColumnBase, 8));
  EXPECT_EQ(Value(1, 7), 5);
  EXPECT_FALSE(Exists(1, 8));
}

TEST_F(RowsTest, InsertedCellsLookLikeTheirNeighbours) {
  InputCell(1, 4, 1);  // above: an input cell, its model
  FixedLabel(2, 4, "fixed");
  Label(2, 5, "below");  // B's model: the fixed label above is none
  FixedLabel(3, 4, "a");
  FixedLabel(3, 5, "b");  // C: neither is a model
  ASSERT_EQ(rows.InsertRows(5, 6), RowsResult::kDone);
  for (int r = 5; r <= 6; ++r) {
    EXPECT_EQ(State(1, r), cells::ValueState::kBlank) << r;
    EXPECT_EQ(cells::KindOf(Flags(1, r)), cells::CellKind::kNumber) << r;
    // Row 4 lies above the insertion and has not moved, so the model can still be read there for
    // comparison.
    EXPECT_EQ(Flags(1, r) & cf::kAttributeMask, Flags(1, 4) & cf::kAttributeMask) << r;
    EXPECT_EQ(Flags(1, r) & cf::kProtected, 0) << "an input column stays open to entry";
    EXPECT_EQ(cells::KindOf(Flags(2, r)), cells::CellKind::kText) << r;
    EXPECT_FALSE(Exists(3, r)) << r;
  }
  EXPECT_EQ(Text(2, 7), "below");
}

TEST_F(RowsTest, TheBoundaryAndTheLastRowRefuse) {
  // The boundary row itself is closed: inserting at 4 is refused and 5 is the first row allowed. A
  // deletion is refused as soon as it starts at or above the boundary, even if it reaches below,
  // as 2..6 does.
  rows.insert_boundary_row = 4;
  EXPECT_EQ(rows.InsertRows(4, 4), RowsResult::kBelowBoundary);
  EXPECT_EQ(rows.DeleteRows(2, 6), RowsResult::kBelowBoundary);
  EXPECT_EQ(rows.InsertRows(5, 5), RowsResult::kDone);
  store.SetLastRow(31990);
  // Eleven rows on 31990 would make 32001, one too many, and the last row must stay as it was; ten
  // rows give exactly 32000.
  EXPECT_EQ(rows.InsertRows(10, 20), RowsResult::kTooManyRows);
  EXPECT_EQ(store.LastRow(), 31990);
  EXPECT_EQ(rows.InsertRows(10, 19), RowsResult::kDone);
  EXPECT_EQ(store.LastRow(), 32000);

  choices = {InsertDeleteRows::kRowItem};
  ranges = {{1, 3, 1, 3}};
  Type({bios::kEnter});
  // The command returns 1 after showing a refusal, here and for the full worksheet below, where a
  // single row no longer fits.
  EXPECT_EQ(commands.InsertCommand(), 1);
  EXPECT_EQ(Row(1), "May Insert/Delete only below row 4");
  choices = {InsertDeleteRows::kRowItem};
  ranges = {{1, 20, 1, 20}};
  Type({bios::kEnter});
  EXPECT_EQ(commands.InsertCommand(), 1);
  EXPECT_EQ(Row(1), "Maximum 32000 Rows");
}

TEST_F(RowsTest, TheMenuOffersRowsOnly) {
  choices = {1, 0};  // a Column item of an old menu: the bell, the menu again
  EXPECT_EQ(commands.DeleteCommand(), 0);
  EXPECT_EQ(Beeps(), 1);
  // No range is queued, so the prompt reports Esc and the next menu takes the 0. The earlier item
  // 1 never reached a prompt, which leaves one in the list.
  choices = {InsertDeleteRows::kRowItem, 0};  // Esc at the range: the menu again
  EXPECT_EQ(commands.DeleteCommand(), 0);
  EXPECT_EQ(prompts_seen, (std::vector<int>{InsertDeleteRows::kDeleteMsg}));
  EXPECT_EQ(store.LastRow(), 1000);
}

TEST_F(RowsTest, TitlesAndMovementLimitsFollowTheRows) {
  screen::WorksheetWindow& w = windows.Window(1);
  w.title_first_row = 3;
  w.title_last_row = 4;
  areas[0] = {1, 10, 256, 20};
  areas[1] = {1, 1, 256, 1000};
  ASSERT_EQ(rows.InsertRows(1, 2), RowsResult::kDone);
  EXPECT_EQ(w.title_first_row, 5);
  EXPECT_EQ(w.title_last_row, 6);
  EXPECT_EQ(areas[0].first_row, 12);
  EXPECT_EQ(areas[0].last_row, 22);
  EXPECT_EQ(areas[1].last_row, 1002) << "the whole worksheet stays the whole worksheet";
  // Rows 5..22 cover exactly the shifted titles, 5..6, and the shifted limit, 12..22. Titles that
  // vanish are switched off with 0, but a limit can't be left empty, so it opens up to rows 1 to
  // 984, which is 1002 less the 18 deleted.
  ASSERT_EQ(rows.DeleteRows(5, 22), RowsResult::kDone);
  EXPECT_EQ(w.title_last_row, 0) << "the titles went with their rows";
  EXPECT_EQ(areas[0].first_row, 1);
  EXPECT_EQ(areas[0].last_row, store.LastRow()) << "a vanished limit is the whole worksheet";
}

}  // namespace
}  // namespace sheetrun::commands
