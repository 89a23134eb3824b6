/*
 * Pins the stored form of a cell: twelve bytes of flags, row and payload, the meaning of the flag
 * bits, and the way record positions map to linear indices. The expected values are written out as
 * literals, so a changed constant cannot alter both sides of a comparison.
 */
#include "cells/CellRecord.h"

#include <gtest/gtest.h>

#include <array>

#include "cells/CellTypes.h"

namespace sheetrun::cells {
namespace {

TEST(CellRecordTest, BytesAreLittleEndianFlagsRowPayload) {
  CellRecord r;
  r.flags = 0x8A13;
  r.row = -2;
  r.SetNumber(1.0);  // 3FF0000000000000
  std::array<uint8_t, 12> bytes{};
  r.Save(bytes.data());
  const std::array<uint8_t, 12> expected = {0x13, 0x8A, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(CellRecord::Load(bytes.data()), r);
}

TEST(CellRecordTest, FlagFieldsSitWhereOtherPartsTestThem) {
  struct Case {
    uint16_t flags;
    CellKind kind;
    ValueState state;
    bool run;
    bool result_text;
  };
  // The kind sits in 0x0600 and the value state in 0x3000: 0xB600 is the formula bit 0x8000, NA
  // (0x3000) and inline text (0x0600). Bits 0x0002 and 0x0008 mean run and result text for inline
  // text only.
  const Case cases[] = {
      {0x0000, CellKind::kNumber, ValueState::kPlain, false, false},
      {0x0200, CellKind::kLong, ValueState::kPlain, false, false},
      {0x040A, CellKind::kText, ValueState::kPlain, false, false},  // index bits, not inline
      {0x0602, CellKind::kInlineText, ValueState::kPlain, true, false},
      {0x1E08, CellKind::kInlineText, ValueState::kBlank, false, true},
      {0x2000, CellKind::kNumber, ValueState::kErr, false, false},
      {0xB600, CellKind::kInlineText, ValueState::kNA, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(KindOf(c.flags), c.kind);
    EXPECT_EQ(StateOf(c.flags), c.state);
    EXPECT_EQ(IsRun(c.flags), c.run);
    EXPECT_EQ(IsResultText(c.flags), c.result_text);
  }
  EXPECT_EQ(cell_flags::kProtected, 0x0800);
  EXPECT_EQ(cell_flags::kFormula, 0x8000);
  EXPECT_EQ(cell_flags::kOverride, 0x0100);
}

TEST(CellRecordTest, PositionsWrapAfterTheLastRecordOfAPage) {
  // A record takes 12 bytes, so offset 16368 is record 1364, the last of the 1365 on a page.
  EXPECT_EQ(NextPosition({0, 16368}), (StorePosition{1, 0}));
  EXPECT_EQ(PreviousPosition({1, 0}), (StorePosition{0, 16368}));
  EXPECT_EQ(LinearIndex({2, 24}), 2 * 1365 + 2);
  EXPECT_EQ(PositionOf(1365), (StorePosition{1, 0}));
  EXPECT_LT((StorePosition{0, 16368}), (StorePosition{1, 0}));
}

}  // namespace
}  // namespace sheetrun::cells
