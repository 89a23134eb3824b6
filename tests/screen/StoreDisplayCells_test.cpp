// The display reading the real cell store: kinds, attribute entries, long texts, runs, names.
#include "screen/StoreDisplayCells.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"
#include "host/memory/MemoryHost.h"
#include "screen/Video.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::screen {
namespace {

// Knows one name, matched exactly. The cell expected for TOTAL is column 2, row 2, which are the
// last two numbers of the range and not the 3 and 5.
class Names : public cells::RangeNameLookup {
 public:
  bool LookupName(std::string_view name, cells::CellRange& range) override {
    if (name != "TOTAL") return false;
    range = {3, 5, 2, 2};
    return true;
  }
};

class StoreDisplayCellsTest : public ::testing::Test {
 protected:
  // Without this link the address reader could not resolve TOTAL. The constructor body runs after
  // the members are built, so names exists by then.
  StoreDisplayCellsTest() { addresses.SetNameLookup(&names); }

  cells::CellStore& Store() { return harness.store; }
  void AddLabel(int column, int row, std::string_view text, int prefix_code) {
    // The prefix code sits from bit 4 up: code 1 gives 0x0E10. The shift binds tighter than the
    // or.
    const auto flags = static_cast<uint16_t>(0x0E00 | prefix_code << 4);
    ASSERT_TRUE(Store().FillRange(flags, column, column, row, row));
    // StoreCellText is given no address; it works on the cell found last, so FindCell has to come
    // right before it.
    ASSERT_TRUE(Store().FindCell(column, row));
    ASSERT_TRUE(Store().StoreCellText(text));
  }
  void AddNumber(int column, int row, double value, uint16_t format_a, uint16_t format_b) {
    ASSERT_TRUE(Store().FillRange(0x0800, column, column, row, row));
    const int index = Store().FindOrAddAttributes(0, format_a, format_b);
    ASSERT_TRUE(Store().FindCell(column, row));
    ASSERT_TRUE(Store().SetCellAttributes(index));
    // The record is a copy, so the number reaches the store only through WriteRecordAt. It is
    // taken after SetCellAttributes, so that writing the whole record back keeps the attributes
    // just set.
    cells::CellRecord record = Store().FoundRecord();
    record.SetNumber(value);
    Store().WriteRecordAt(Store().Found().Position(), record);
  }

  // Members are built in this order, and the address reader and the source hold on to the ones
  // above them, so the order must stay.
  cells::testing::StoreHarness harness;
  Names names;
  cells::CellAddressReader addresses{harness.store, harness.builder};
  StoreDisplayCells source{harness.store, addresses, harness.builder};
};

TEST_F(StoreDisplayCellsTest, ReadsKindsEntriesAndTexts) {
  AddLabel(1, 1, "A label longer than six bytes", 1);
  AddNumber(2, 1, 1234.5, 0x0100, 0x0012);
  DisplayCell cell;
  ASSERT_TRUE(source.ReadCell(1, 1, cell));
  EXPECT_EQ(cell.flags & 0x0600, 0x0600);
  EXPECT_EQ(cell.text, "A label longer than six bytes");
  EXPECT_EQ(cell.entry_flags, 0);
  ASSERT_TRUE(source.ReadCell(2, 1, cell));
  // An exact comparison is sound here because 1234.5 has an exact binary form.
  EXPECT_EQ(cell.number, 1234.5);
  EXPECT_EQ(cell.entry_format_a, 0x0100);
  EXPECT_EQ(cell.entry_format_b, 0x0012);
  EXPECT_FALSE(source.ReadCell(3, 1, cell));
  EXPECT_FALSE(source.ReadCell(257, 1, cell));  // a table column of another part, not a cell
  // Reading a text longer than the record's own bytes must leave nothing behind on the value
  // stack.
  EXPECT_EQ(harness.builder.Stack().Top(), 0);
}

TEST_F(StoreDisplayCellsTest, LocatesAddressesAndNamesWithoutDisturbingTheStore) {
  // An arbitrary range and a cleared error code are set as marks. They are checked after each
  // lookup, failed ones included, because LocateCell must leave the store's own state alone.
  Store().CurrentRange() = {7, 7, 8, 8};
  Store().SetStoreErrorCode(cells::StoreError::kNone);
  struct Case {
    const char* name;
    bool found;
    int column, row;
  };
  // Small letters and dollar signs are accepted, a range gives its first corner, and a column
  // letter without a row is not found.
  const Case cases[] = {{"B7", true, 2, 7},     {"$c$12", true, 3, 12},   {"TOTAL", true, 2, 2},
                        {"A1..B5", true, 1, 1}, {"nothing", false, 0, 0}, {"B", false, 0, 0}};
  for (const Case& c : cases) {
    CellPosition where{};
    EXPECT_EQ(source.LocateCell(c.name, where), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(where, (CellPosition{static_cast<int16_t>(c.column), static_cast<int16_t>(c.row)}))
          << c.name;
    }
    EXPECT_EQ(Store().CurrentRange(), (cells::CellRange{7, 7, 8, 8}));
    EXPECT_EQ(Store().StoreErrorCode(), cells::StoreError::kNone);
  }
}

TEST_F(StoreDisplayCellsTest, DrawsARowFromTheStore) {
  host::MemoryHost host;
  Video video(host.Screen(), host.Graph(), harness.builder);
  VideoServices services(host.Time(), host.Break());
  DisplayInputWords inputs;
  FormatSettings settings;
  WorksheetDisplay display(video, harness.builder, services, source, inputs, settings);
  AddLabel(1, 1, "Monthly payment for the loan", 0);
  AddNumber(4, 1, 1234.5, 0x0000, 0x0012);
  display.RedrawScreen();
  // The label has 28 characters and runs on over the empty cells B1 and C1. Columns A to C give it
  // 27 positions after the 4 of the row number, so the number in D1 cuts off its last n.
  EXPECT_EQ(host.Screen().RowText(4).substr(0, 40), "1   Monthly payment for the loa1,234.50 ");
  // The cell line shows the same label uncut, with the apostrophe that stands for prefix code 0.
  EXPECT_EQ(display.CellLine(), "A1:  (F) 'Monthly payment for the loan");
}

}  // namespace
}  // namespace sheetrun::screen
