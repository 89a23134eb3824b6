/*
 * Checks how cell addresses and locations written as text become cells and ranges. Each case
 * pushes its text on the harness's builder, lets the reader parse that top string, and pops it
 * again, so the stack stays level from case to case. The store behind the reader carries part of
 * the outcome: the error code of a rejected address and the current range of an accepted location.
 */
#include "cells/CellAddress.h"

#include <gtest/gtest.h>

#include "cells/CellStore.h"
#include "cells/StoreHarness.h"

namespace sheetrun::cells {
namespace {

using testing::StoreHarness;

TEST(CellAddressTest, AddressesReadTable) {
  struct Case {
    const char* text;
    bool accepted;
    int column;
    int row;
  };
  // Column letters count in base 26 from A = 1: IV is 9 * 26 + 22 = 256, the last column accepted,
  // and IW is 257. Rows run from 1 to 32000.
  const Case cases[] = {
      {"A1", true, 1, 1},         {"$A$1", true, 1, 1},     {"iv32000", true, 256, 32000},
      {"b7", true, 2, 7},         {"$Ab$12", true, 28, 12}, {"IW1", false, 0, 0},
      {"A32001", false, 0, 0},    {"A0", false, 0, 0},      {"A", false, 0, 0},
      {"12", false, 0, 0},        {"", false, 0, 0},        {"ZZZZZZZ1", false, 0, 0},
      {"A99999999", false, 0, 0},
  };
  StoreHarness h;
  CellAddressReader reader(h.store, h.builder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    h.builder.PushText(c.text);
    // Cleared for each case, so that a rejected address has to set the code itself and cannot pass
    // on the code of the case before.
    h.store.SetStoreErrorCode(StoreError::kNone);
    CellRef cell;
    EXPECT_EQ(reader.ParseCellAddress(cell), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(cell, (CellRef{static_cast<int16_t>(c.column), static_cast<int16_t>(c.row)}));
    } else {
      EXPECT_EQ(h.store.StoreErrorCode(), StoreError::kInvalidCoordinate);
    }
    h.builder.Pop();
  }
  // The second mode takes any address that has letters and digits.
  h.builder.PushText("IW1");
  CellRef cell;
  EXPECT_TRUE(reader.ParseCellAddress(cell, AddressCheck::kAnything));
  EXPECT_EQ(cell, (CellRef{257, 1}));
}

class FixedNames : public RangeNameLookup {
 public:
  bool LookupName(std::string_view name, CellRange& range) override {
    if (name != "TOTAL") return false;
    // Runs from the lower right corner to the upper left; the TOTAL case expects it sorted, as {2,
    // 3, 4, 9}.
    range = {4, 9, 2, 3};
    return true;
  }
};

TEST(CellAddressTest, LocationsAreRangesOrNames) {
  StoreHarness h;
  CellAddressReader reader(h.store, h.builder);
  FixedNames names;
  reader.SetNameLookup(&names);
  struct Case {
    const char* text;
    bool ok;
    CellRange range;
  };
  const Case cases[] = {
      {"B5", true, {2, 5, 2, 5}},
      {"A1.B5", true, {1, 1, 2, 5}},
      {"C9..A2", true, {1, 2, 3, 9}},
      {"$A$1...$B$2", true, {1, 1, 2, 2}},
      {"TOTAL", true, {2, 3, 4, 9}},
      {"NOSUCH", false, {}},
      {"A1..", false, {}},
      {"A1..IW2", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    h.builder.PushText(c.text);
    EXPECT_EQ(reader.ParseLocation(false), c.ok);
    EXPECT_EQ(reader.LocationError(), !c.ok);
    if (c.ok) {
      EXPECT_EQ(h.store.CurrentRange(), c.range);
    }
    h.builder.Pop();
  }
  EXPECT_TRUE(h.reporter.shown.empty());
  // In the reporting mode the text goes behind the current temporary string.
  h.builder.PushText("Q0");
  EXPECT_FALSE(reader.ParseLocation(true));
  EXPECT_EQ(h.reporter.shown, (std::vector<int>{10}));
  EXPECT_EQ(h.reporter.last_text, "Q0 -- Invalid Coordinate");
  EXPECT_TRUE(h.reporter.ended.empty());
}

}  // namespace
}  // namespace sheetrun::cells
