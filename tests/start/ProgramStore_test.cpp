/*
 * Takes program cells through a full round trip. BuildProgramCells packs a cell list into state,
 * cell and text images, LoadCellsIntoStore fills a store from them, and TakeCellsFromStore and
 * StoreAttributesToState bring the content out again. One test compares a small sample field by
 * field, the other checks lookup and count on a large set.
 */
#include "start/ProgramStore.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"
#include "program/SampleProgram.h"

namespace sheetrun::start {
namespace {

TEST(ProgramStore, SkeletonLoadsIntoTheStoreAndComesBackOut) {
  program::ProgramSection s = program::testing::SampleSection();
  // A long label takes chunks; an attribute set for the number cell.
  std::vector<program::ProgramCell> cells = program::testing::SampleCells();
  cells[1].text = "Rent and heating for the whole year";
  // Packs the edited list again, since the loader reads these images and not the list.
  program::BuildProgramCells(cells, s.state, s.cells, s.texts);
  // An attribute entry takes 6 bytes, so entry 3 starts at offset 18; its first word comes back as
  // w0.
  s.state.SetWord(program::state_offset::kAttributeTable + 6 * 3, 0x0123);
  s.state.SetWord(program::state_offset::kAttributeLast, 3);

  cells::testing::StoreHarness h;
  ASSERT_TRUE(LoadCellsIntoStore(h.store, s.state, s.cells, s.texts));
  EXPECT_EQ(h.store.Attributes().LastIndex(), 3);
  EXPECT_EQ(h.store.Attributes().At(3).w0, 0x0123);
  // Column comes before row. Text() takes no position and reads the cell found last, so each
  // lookup has to come right before its read.
  ASSERT_TRUE(h.store.FindCell(1, 2));
  EXPECT_EQ(h.Text(), "Rent and heating for the whole year");
  ASSERT_TRUE(h.store.FindCell(2, 6)) << "a row inside the run finds the run";
  EXPECT_EQ(h.store.FoundRecord().RunCount(), 5);
  EXPECT_FALSE(h.store.FindCell(257, 1)) << "help records are rebuilt later, not loaded";
  ASSERT_TRUE(h.store.FindCell(798, 1));
  EXPECT_EQ(h.Text(), "TOTAL");

  std::vector<program::ProgramCell> back = TakeCellsFromStore(h.store);
  std::vector<program::ProgramCell> expected;
  // Column 257 is not loaded and so cannot come back; the other cells must return in list order.
  for (const program::ProgramCell& c : cells)
    if (c.column != 257) expected.push_back(c);
  ASSERT_EQ(back.size(), expected.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].column, expected[i].column) << i;
    EXPECT_EQ(back[i].row, expected[i].row) << i;
    // Bit 0x4000 must be clear on the way out even where it was set going in; the other flag bits
    // must survive.
    EXPECT_EQ(back[i].flags, expected[i].flags & ~0x4000) << i;
    if (program::StoresText(back[i].column, back[i].flags)) {
      EXPECT_EQ(back[i].text, expected[i].text) << i;
      EXPECT_EQ(back[i].run_count, expected[i].run_count) << i;
    }
  }
  // Starts from a fresh image, so the values checked below can only come from the store.
  program::StateImage state;
  StoreAttributesToState(h.store, state);
  EXPECT_EQ(state.Word(program::state_offset::kAttributeTable + 18), 0x0123);
  EXPECT_EQ(state.Word(program::state_offset::kAttributeLast), 3);
}

TEST(ProgramStore, ManyCellsAcrossPages) {
  std::vector<program::ProgramCell> cells;
  for (int col = 1; col <= 3; ++col)
    for (int row = 1; row <= 2000; ++row)
      cells.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row), 0x0600, 0,
                       "c" + std::to_string(col) + "r" + std::to_string(row)});
  program::ProgramSection s;
  program::BuildProgramCells(cells, s.state, s.cells, s.texts);
  cells::testing::StoreHarness h;
  ASSERT_TRUE(LoadCellsIntoStore(h.store, s.state, s.cells, s.texts));
  ASSERT_TRUE(h.store.FindCell(3, 1999));
  EXPECT_EQ(h.Text(), "c3r1999");
  EXPECT_EQ(TakeCellsFromStore(h.store).size(), cells.size());
}

}  // namespace
}  // namespace sheetrun::start
