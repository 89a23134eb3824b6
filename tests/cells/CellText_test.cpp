/*
 * Exercises the storing and reading of cell texts and the pushing of cell values. A test first
 * finds a cell, and the store and read calls then work on that found record, so the order of calls
 * matters. A short text stays in the record's payload, a longer one continues in a chain of
 * chunks, and a result text is written at an offset kept in the record. The number of free chunks
 * shows whether old chains are given back.
 */
#include <gtest/gtest.h>

#include <string>

#include "cells/CellStore.h"
#include "cells/LittleEndian.h"
#include "cells/StoreHarness.h"

namespace sheetrun::cells {
namespace {

using testing::StoreHarness;

CellRecord Label(int row, uint8_t attributes = 0) {
  CellRecord r;
  r.flags = static_cast<uint16_t>(WithKind(0, CellKind::kInlineText) | attributes);
  r.row = static_cast<int16_t>(row);
  return r;
}

// The cycle of 26 letters makes neighbouring chunks of 10 characters differ, so a chain read in
// the wrong order does not match.
std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

class CellTextTest : public ::testing::Test {
 protected:
  void SetUp() override { h.AppendColumn(1, {Label(1), Label(2), Label(3)}); }
  int FreeChunks() { return h.store.Texts().FreeChunks(0); }
  StoreHarness h;
};

TEST_F(CellTextTest, ChunkCountsFollowTheLengthAndTextsReadBack) {
  struct Case {
    int length;
    int chunks;
  };
  // The last chunk of a chain carries 12 bytes: 14 characters fit one chunk, 24 two.
  const Case cases[] = {{0, 0}, {6, 0}, {7, 1}, {14, 1}, {15, 2}, {24, 2}, {25, 3}, {240, 24}};
  // Taken while no text uses a chunk, as the baseline for each case. The payload has 6 bytes
  // behind its length word, so 6 characters need no chunk. A longer text keeps 2 characters in the
  // record, 10 in each earlier chunk and up to 12 in the last: 25 = 2 + 10 + 10 + 3 takes three.
  const int all_free = FreeChunks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ASSERT_TRUE(h.store.FindCell(1, 2));
    const std::string text = Letters(c.length);
    ASSERT_TRUE(h.store.StoreCellText(text));
    EXPECT_EQ(all_free - FreeChunks(), c.chunks);
    ASSERT_TRUE(h.store.FindCell(1, 2));
    EXPECT_EQ(h.Text(), text);
    EXPECT_EQ(h.store.FoundRecord().Word(0), c.length);
  }
  // Storing an inline text gives the chain back.
  ASSERT_TRUE(h.store.FindCell(1, 2));
  ASSERT_TRUE(h.store.StoreCellText("x"));
  EXPECT_EQ(FreeChunks(), all_free);
}

TEST_F(CellTextTest, ALongTextKeepsTwoCharactersInTheRecordAndTwelveInItsLastChunk) {
  ASSERT_TRUE(h.store.FindCell(1, 1));
  ASSERT_TRUE(h.store.StoreCellText("ABCDEFGHIJKLMN"));  // 14: one chunk
  const CellRecord r = h.store.FoundRecord();
  EXPECT_EQ(r.payload[2], 'A');
  EXPECT_EQ(r.payload[3], 'B');
  // Word 3 names the chunk's page and word 2 its offset there; with 14 characters the first chunk
  // is also the last.
  const uint8_t* page = h.store.Memory().AccessPageForReading(r.Word(3));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(page + r.Word(2)), 12), "CDEFGHIJKLMN");
  // A header word of the chunk page counts the free chunks.
  EXPECT_EQ(ReadU16(page), FreeChunks());
}

TEST_F(CellTextTest, AFirstWordGoesBeforeTheTextAndReadingSkipsItForRuns) {
  ASSERT_TRUE(h.store.FindCell(1, 3));
  CellRecord run = h.store.FoundRecord();
  run.flags |= cell_flags::kInlineRun;
  h.store.WriteRecordAt(h.store.Found().Position(), run);
  for (const std::string& text : {std::string("abcd"), Letters(30)}) {
    ASSERT_TRUE(h.store.FindCell(1, 3));
    // The count 5 takes the two payload bytes that otherwise hold the first two characters, so it
    // can be read from the record even when the 30 letters go to a chain.
    ASSERT_TRUE(h.store.StoreCellText(text, uint16_t{5}));
    ASSERT_TRUE(h.store.FindCell(1, 7));  // inside the run of 5 rows
    EXPECT_EQ(h.store.FoundRecord().RunCount(), 5);
    EXPECT_EQ(h.Text(), text);
  }
}

TEST_F(CellTextTest, ReleasedChainsAreReusedAfterDeletes) {
  const int all_free = FreeChunks();
  for (int row = 1; row <= 3; ++row) {
    ASSERT_TRUE(h.store.FindCell(1, row));
    ASSERT_TRUE(h.store.StoreCellText(Letters(50 + row)));
  }
  ASSERT_TRUE(h.store.DeleteCells(1, 1, 1, 2));
  ASSERT_TRUE(h.store.FindCell(1, 3));
  EXPECT_EQ(h.Text(), Letters(53));
  // Only the text of row 3 is left: 53 = 2 + 4 * 10 + 11 characters, which is five chunks.
  EXPECT_EQ(all_free - FreeChunks(), CellTextStore::ChunksFor(53));
}

TEST_F(CellTextTest, ResultTextIsRewrittenInPlaceWhenItFitsElseAppended) {
  ASSERT_TRUE(h.store.FindCell(1, 1));
  CellRecord r = h.store.FoundRecord();
  r.flags |= cell_flags::kInlineResultText;
  h.store.WriteRecordAt(h.store.Found().Position(), r);
  ASSERT_TRUE(h.store.FindCell(1, 1));
  ASSERT_TRUE(h.store.StoreCellText("result one"));
  const int first_offset = h.store.FoundRecord().Word(2);
  ASSERT_TRUE(h.store.StoreCellText("short"));
  EXPECT_EQ(h.store.FoundRecord().Word(2), first_offset);
  EXPECT_EQ(h.Text(), "short");
  ASSERT_TRUE(h.store.StoreCellText("a longer result"));
  // The first text took 10 bytes and 15 characters do not fit there, so the new text starts right
  // behind them.
  EXPECT_EQ(h.store.FoundRecord().Word(2), first_offset + 10);
  EXPECT_EQ(h.Text(), "a longer result");
}

TEST_F(CellTextTest, PushCellValueFollowsValueStateAndKind) {
  CellRecord number = testing::Number(4, 2.5);
  // The number 9 under a blank, NA or ERR state must not come through: the state decides before
  // the kind does.
  CellRecord blank_number = testing::Number(5, 9);
  blank_number.flags = WithState(blank_number.flags, ValueState::kBlank);
  CellRecord na = testing::Number(6, 9);
  na.flags = WithState(na.flags, ValueState::kNA);
  CellRecord err = testing::Number(7, 9);
  err.flags = WithState(err.flags, ValueState::kErr);
  CellRecord whole;
  whole.flags = WithKind(0, CellKind::kLong);
  whole.row = 8;
  whole.SetLong(-70000);
  h.AppendColumn(2, {number, blank_number, na, err, whole});
  ASSERT_TRUE(h.store.FindCell(1, 2));
  ASSERT_TRUE(h.store.StoreCellText("label text"));

  struct Case {
    int column;
    int row;
    ValueType type;
  };
  const Case cases[] = {{2, 4, ValueType::kReal},    {2, 5, ValueType::kInteger},
                        {2, 6, ValueType::kNA},      {2, 7, ValueType::kERR},
                        {2, 8, ValueType::kLong},    {1, 2, ValueType::kText},
                        {2, 99, ValueType::kInteger}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The result goes unused because row 99 has no record; a missing cell pushes an integer, as a
    // blank one does.
    h.store.FindCell(c.column, c.row);
    h.store.PushCellValue();
    EXPECT_EQ(h.stack.TopLevel().type, c.type);
    h.stack.Pop();
  }
  h.store.FindCell(2, 4);
  h.store.PushCellValue();
  EXPECT_EQ(h.stack.TopLevel().Real(), 2.5);
  h.stack.Pop();
  h.store.FindCell(2, 8);
  h.store.PushCellValue();
  EXPECT_EQ(h.stack.TopLevel().long_value, -70000);
  h.stack.Pop();
  h.store.FindCell(1, 2);
  h.store.PushCellValue();
  EXPECT_EQ(h.stack.TopText(), "label text");
}

TEST_F(CellTextTest, ThePrefixVariantPutsTheLabelPrefixFirst) {
  ASSERT_TRUE(h.store.FindCell(1, 1));
  CellRecord r = h.store.FoundRecord();
  r.flags |= 2 << cell_flags::kPrefixShift;  // "^"
  h.store.WriteRecordAt(h.store.Found().Position(), r);
  ASSERT_TRUE(h.store.FindCell(1, 1));
  ASSERT_TRUE(h.store.StoreCellText("mid"));
  // Reading fills the top string, so an empty one is pushed first. The length returned counts the
  // prefix: 1 + 3 = 4.
  h.builder.PushEmptyText();
  EXPECT_EQ(h.store.ReadCellTextWithPrefix(), 4);
  EXPECT_EQ(h.builder.TopText(), "^mid");
}

}  // namespace
}  // namespace sheetrun::cells
