// Saving from and loading into the real cell store through the entry layer: kinds and prefixes
// come back, calculated cells take loaded values as overrides, the application's fixed labels
// stay, and DIF and import meet the entry rules.
#include "files/StoreWorksheetCells.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cells/StoreHarness.h"
#include "files/WorksheetLoader.h"
#include "files/WorksheetSaver.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::files {
namespace {

namespace cf = cells::cell_flags;
using Bytes = std::vector<uint8_t>;

// The members are built in the order of declaration and each takes references to earlier ones, so
// the harness has to stay first and cells last.
struct Sheet {
  cells::testing::StoreHarness h;
  entry::EntryCells entry_cells{h.store, h.builder};
  entry::ProtectionState protection;
  entry::EntryStore entry_store{entry_cells, protection};
  commands::RangeNames names{h.store, h.builder};
  StoreWorksheetCells cells{h.store, h.builder, entry_cells, entry_store, protection, &names};

  void Put(int c, int r, entry::EntryValue v) {
    // A failed ASSERT leaves Put only; the calling test goes on.
    ASSERT_EQ(entry_store.StoreEntry(c, r, v), entry::StoreOutcome::kStored);
  }
  // A fixed label of the application (inline attributes).
  void FixedLabel(int c, int r, const char* text) {
    h.store.SetInlineAttributes(c, r, 0);
    // FindCell makes the cell the store's current one, and the calls below work on that cell:
    // StoreCellText is given no position at all. Another search in between would send the text
    // elsewhere.
    ASSERT_TRUE(h.store.FindCell(c, r));
    cells::CellRecord rec = h.store.FoundRecord();
    // Only the value state bits are cleared; the other flags, with the inline kind among them, are
    // written back unchanged.
    rec.flags = static_cast<uint16_t>(rec.flags & ~cf::kValueStateMask);
    h.store.WriteRecordAt(h.store.Found().Position(), rec);
    h.store.StoreCellText(text);
  }
  // A cell of the application with a formula.
  void Formula(int c, int r) { h.store.FillRange(static_cast<uint16_t>(cf::kFormula), c, c, r, r); }
  uint16_t Flags(int c, int r) {
    EXPECT_TRUE(h.store.FindCell(c, r));
    return h.store.Found().flags;
  }
  double Number(int c, int r) {
    EXPECT_TRUE(h.store.FindCell(c, r));
    cells::CellRecord rec = h.store.FoundRecord();
    // A cell may hold its number as a long or as a double, and reading the wrong one would give a
    // meaningless value. Both come back as double, so 100000 stored as a long compares equal.
    return cells::KindOf(rec.flags) == cells::CellKind::kLong ? rec.Long() : rec.Number();
  }
};

// Writes the block from column 1, row 1 to column 256, row 32000 into memory. The byte vector is
// shared with the file object, so it can be read here once Finish has completed the output.
Bytes Save(Sheet& s, SaveMode mode) {
  auto bytes = std::make_shared<Bytes>();
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  WorksheetOutput out(file, true);
  out.Start();
  WorksheetRecordWriter writer(out);
  WorksheetSaver::WriteRecords(writer, s.cells, {1, 1, 256, 32000}, mode);
  EXPECT_TRUE(out.Finish());
  return *bytes;
}

LoadResult Load(const Bytes& bytes, Sheet& s) {
  program::CodecFile file(
      std::make_unique<program::CodecMemoryFile>(std::make_shared<Bytes>(bytes)));
  WorksheetInput in(file, true);
  LoadRequest request;
  WorksheetLoader loader(s.cells, request);
  return loader.Load(in);
}

TEST(StoreWorksheetCells, ValuesTextsAndPrefixesComeBack) {
  Sheet a;
  a.Put(1, 1, entry::EntryValue::Number(1.25));
  a.Put(1, 2, entry::EntryValue::Long(100000));
  a.Put(1, 3, entry::EntryValue::Text("^centred"));
  a.Put(1, 4, entry::EntryValue::Text("\"" + std::string(40, 'r')));
  a.Put(1, 5, entry::EntryValue::NA());
  a.Put(2, 1, entry::EntryValue::Err());
  // The apostrophe is the prefix here, so the caret behind it has to come back as part of the
  // text.
  a.Put(2, 2, entry::EntryValue::Text("'^not a prefix"));
  a.FixedLabel(3, 1, "{GOTO}A1~");
  a.names.DefineName("TOTAL", {1, 1, 1, 2});
  Bytes file = Save(a, SaveMode::kInput);

  Sheet b;
  // The label differs from the one in the saved sheet at the same cell, so an overwritten label
  // would be noticed.
  b.FixedLabel(3, 1, "Application macro");
  b.Formula(4, 4);
  // Protection is on in the receiving sheet: the load still has to fill its empty cells and leave
  // the setting at 1.
  b.protection.GlobalProtection() = 1;
  ASSERT_EQ(Load(file, b), LoadResult::kOk);
  EXPECT_EQ(b.protection.GlobalProtection(), 1);
  EXPECT_EQ(b.Number(1, 1), 1.25);
  EXPECT_EQ(b.Number(1, 2), 100000);
  EXPECT_EQ(b.entry_cells.TextOf(1, 3), "centred");
  EXPECT_EQ(b.entry_cells.PrefixOf(1, 3), '^');
  EXPECT_EQ(b.entry_cells.TextOf(1, 4), std::string(40, 'r'));
  EXPECT_EQ(b.entry_cells.PrefixOf(1, 4), '"');
  EXPECT_EQ(cells::StateOf(b.Flags(1, 5)), cells::ValueState::kNA);
  EXPECT_EQ(cells::StateOf(b.Flags(2, 1)), cells::ValueState::kErr);
  EXPECT_EQ(b.entry_cells.TextOf(2, 2), "^not a prefix");
  EXPECT_EQ(b.entry_cells.TextOf(3, 1), "Application macro");
  EXPECT_EQ(cells::KindOf(b.Flags(3, 1)), cells::CellKind::kInlineText);

  // Save mode All carries the fixed label, Input does not.
  Sheet c;
  // The receiving sheet is empty, so the label can only have come from the file.
  ASSERT_EQ(Load(Save(a, SaveMode::kAll), c), LoadResult::kOk);
  EXPECT_EQ(c.entry_cells.TextOf(3, 1), "{GOTO}A1~");
  Sheet d;
  ASSERT_EQ(Load(file, d), LoadResult::kOk);
  // With no label of its own in the way, an empty sheet shows that the Input file really lacks the
  // cell, and not merely that the loader skipped it.
  EXPECT_FALSE(d.h.store.FindCell(3, 1));
}

TEST(StoreWorksheetCells, CalculatedCellsTakeTheirOverrides) {
  Sheet a;
  a.Formula(2, 2);
  a.Put(2, 2, entry::EntryValue::Number(99));  // typed over: overridden
  a.Formula(2, 3);                             // calculated, not overridden
  EXPECT_TRUE(a.Flags(2, 2) & cf::kOverride);
  Bytes file = Save(a, SaveMode::kInput);
  Sheet b;
  // The formula cells exist before the load, so the 99 meets a calculated cell: it becomes an
  // override and the formula flag stays. The cell below was not typed over when saved, and so must
  // not come back as overridden.
  b.Formula(2, 2);
  b.Formula(2, 3);
  ASSERT_EQ(Load(file, b), LoadResult::kOk);
  EXPECT_TRUE(b.Flags(2, 2) & cf::kOverride);
  EXPECT_TRUE(b.Flags(2, 2) & cf::kFormula);
  EXPECT_EQ(b.Number(2, 2), 99);
  EXPECT_FALSE(b.Flags(2, 3) & cf::kOverride);
}

TEST(StoreWorksheetCells, EntryRulesRefuseWhatTypingWouldNotStore) {
  Sheet s;
  s.protection.GlobalProtection() = 1;
  LoadValue v;
  v.number = 3;
  // The result is a message number, with 0 for a stored value. The same value at the same cell is
  // accepted once protection is off, so protection alone caused the refusal.
  EXPECT_EQ(s.cells.StoreEntry(5, 5, v), 21);  // a missing cell under protection
  s.protection.GlobalProtection() = 0;
  EXPECT_EQ(s.cells.StoreEntry(5, 5, v), 0);
  EXPECT_EQ(s.Number(5, 5), 3);
  CellBlock block;
  EXPECT_TRUE(s.cells.ParseAddress("B2..C7", block));
  // The block is column, row, column, row: B2 gives 2, 2 and C7 gives 3, 7.
  EXPECT_EQ(block, (CellBlock{2, 2, 3, 7}));
  // No name TOTAL is defined in this sheet, so the text is not an address.
  EXPECT_FALSE(s.cells.ParseAddress("TOTAL", block));
}

}  // namespace
}  // namespace sheetrun::files
