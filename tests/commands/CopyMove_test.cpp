/*
 * The tests run block copy and move over a real cell store held in memory and compare the outcome
 * with the cells read back as text. Most call BlockCopy directly and examine its CopyOutcome; one
 * goes through CopyMove, with the prompted ranges queued beforehand. Ranges are written first
 * column, first row, last column, last row, so {1, 1, 3, 2} is A1..C2. Sheet() must run before a
 * test reads the source cells, and the table tests call it again for each row because the previous
 * row has altered the store.
 */
#include "commands/CopyMove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/EditFixture.h"

namespace sheetrun::commands {
namespace {

using cells::CellRange;
namespace bios = host::bios;
namespace cf = cells::cell_flags;

class CopyMoveTest : public testing::EditFixture {
 protected:
  // A1..A10 hold 1..10; B1 and C1 hold 20 and 30, B2 and C2 hold 21 and 31.
  void Sheet() {
    // Clearing the whole store first lets a table row start from the same cells, whatever the
    // previous row copied, blanked or created.
    store.DeleteCells(1, 256, 1, cells::kMaxStoreRow);
    for (int r = 1; r <= 10; ++r) Number(1, r, r);
    Number(2, 1, 20);
    Number(3, 1, 30);
    Number(2, 2, 21);
    Number(3, 2, 31);
  }
  // The cells of a block as text, row by row, "|" between rows.
  std::string Block(const CellRange& r) {
    // A separator goes in front of a row or cell except the first, so blanks stay countable: three
    // blank cells in a row give ",,", and a single blank cell gives the empty string, while a
    // missing one gives "-".
    std::string out;
    for (int row = r.first_row; row <= r.last_row; ++row) {
      if (row > r.first_row) out += "|";
      for (int c = r.first_column; c <= r.last_column; ++c) {
        if (c > r.first_column) out += ",";
        out += Shown(c, row);
      }
    }
    return out;
  }

  // Members are constructed in declaration order, so the eraser exists before the copy that takes
  // it, and the copy before the commands. The hooks are already filled in by then, because the
  // base constructor has finished.
  CellEraser eraser{entry};
  BlockCopy copy{entry, eraser, hooks};
  CopyMove commands{copy, store, screen, hooks};
};

TEST_F(CopyMoveTest, CopiesBlocksAsTheSourcesShapeSays) {
  struct Case {
    const char* what;
    CellRange from, to;
    bool transpose;
    CellRange look;
    const char* cells;
  };
  // A target is read by its shape: {3, 5, 5, 5} is one row of three cells, and the three-row
  // source column goes into each of its columns, filling C5..E7. In the overlapping case A2
  // receives 1 before it is read for A3, so the 1 runs down to A11. The transposed A1..C2 becomes
  // two columns by three rows, E1..F3.
  const Case cases[] = {
      {"one cell to a range", {1, 1, 1, 1}, {2, 4, 2, 8}, false, {2, 4, 2, 8}, "1|1|1|1|1"},
      {"a column into every column",
       {1, 1, 1, 3},
       {3, 5, 5, 5},
       false,
       {3, 5, 5, 7},
       "1,1,1|2,2,2|3,3,3"},
      {"a row into every row",
       {1, 1, 3, 1},
       {1, 15, 1, 17},
       false,
       {1, 15, 3, 17},
       "1,20,30|1,20,30|1,20,30"},
      {"a block to its corner", {1, 1, 2, 2}, {4, 4, 4, 4}, false, {4, 4, 5, 5}, "1,20|2,21"},
      {"the copy reads what it wrote",
       {1, 1, 1, 10},
       {1, 2, 1, 2},
       false,
       {1, 1, 1, 11},
       "1|1|1|1|1|1|1|1|1|1|1"},
      {"transposed", {1, 1, 3, 2}, {5, 1, 5, 1}, true, {5, 1, 6, 3}, "1,2|20,21|30,31"},
      {"a missing source leaves the target missing",
       {4, 1, 4, 2},
       {5, 1, 5, 1},
       false,
       {5, 1, 5, 2},
       "-|-"},
      {"a missing source blanks an existing target",
       {4, 1, 4, 1},
       {1, 3, 1, 3},
       false,
       {1, 3, 1, 3},
       ""},
  };
  for (const Case& c : cases) {
    Sheet();
    const CopyOutcome outcome = copy.CopyRange(c.from, c.to, c.transpose);
    // A change is expected even where the missing source leaves its targets missing, so Changed()
    // can't be taken to mean that a cell now exists or has a new value.
    EXPECT_TRUE(outcome.Changed()) << c.what;
    EXPECT_EQ(outcome.refusal_msg, 0) << c.what;
    EXPECT_EQ(Block(c.look), c.cells) << c.what;
  }
}

TEST_F(CopyMoveTest, MoveIsSafeForAnyOverlapAndErasesWhatIsLeft) {
  struct Case {
    const char* what;
    CellRange from, to;
    CellRange look;
    const char* cells;
  };
  // Unlike the copy, a move must deliver the old source values whichever way the blocks overlap.
  // Right and down, A1..B2 lands on B2..C3: A1, B1 and A2 are left empty, B2 holds 1 instead of
  // 21, and A3 keeps its 3 because it is in neither block. Moved onto itself, a block must not be
  // erased.
  const Case cases[] = {
      {"down by one", {1, 1, 1, 10}, {1, 2, 1, 2}, {1, 1, 1, 11}, "|1|2|3|4|5|6|7|8|9|10"},
      {"up by one", {1, 2, 1, 10}, {1, 1, 1, 1}, {1, 1, 1, 10}, "2|3|4|5|6|7|8|9|10|"},
      {"right and down", {1, 1, 2, 2}, {2, 2, 2, 2}, {1, 1, 3, 3}, ",,30|,1,20|3,2,21"},
      {"left and up", {2, 1, 3, 2}, {1, 1, 1, 1}, {1, 1, 3, 2}, "20,30,|21,31,"},
      {"apart", {2, 1, 3, 2}, {5, 5, 5, 5}, {2, 1, 3, 2}, ",|,"},
      {"onto itself", {1, 1, 1, 3}, {1, 1, 1, 3}, {1, 1, 1, 3}, "1|2|3"},
  };
  for (const Case& c : cases) {
    Sheet();
    const CopyOutcome outcome = copy.MoveRange(c.from, c.to);
    EXPECT_EQ(outcome.refusal_msg, 0) << c.what;
    EXPECT_EQ(Block(c.look), c.cells) << c.what;
  }
  // The "apart" row above looks only at the emptied source, so the move is repeated on a fresh
  // sheet to check what arrived at E5..F6.
  Sheet();
  copy.MoveRange({2, 1, 3, 2}, {5, 5, 5, 5});
  EXPECT_EQ(Block({5, 5, 6, 6}), "20,30|21,31");
}

TEST_F(CopyMoveTest, ATransposeOverItsSourceIsRefused) {
  Sheet();
  // Turned, the three by two source would fill B1..C3, which shares B1..C2 with the source. The
  // refusal must come before the first write, so the source block reads as before.
  const CopyOutcome outcome = copy.CopyRange({1, 1, 3, 2}, {2, 1, 2, 1}, true);
  EXPECT_TRUE(outcome.overlap);
  EXPECT_EQ(Block({1, 1, 3, 2}), "1,20,30|2,21,31");
}

TEST_F(CopyMoveTest, ATargetPastTheWorksheetIsRefusedWhole) {
  Sheet();
  // With 100 rows, ten rows from 95 would end at 104, and E95 must stay missing although it would
  // fit itself. Two columns from 256 would end at 257. The last check shows that the size is taken
  // after turning: A1..C1 is one row high but needs rows 99 to 101.
  store.SetLastRow(100);
  EXPECT_TRUE(copy.CopyRange({1, 1, 1, 10}, {5, 95, 5, 95}, false).outside);
  EXPECT_FALSE(Exists(5, 95));
  EXPECT_TRUE(copy.MoveRange({1, 1, 2, 2}, {256, 1, 256, 1}).outside);
  EXPECT_EQ(Block({1, 1, 2, 2}), "1,20|2,21");
  EXPECT_TRUE(copy.CopyRange({1, 1, 3, 1}, {1, 99, 1, 99}, true).outside) << "3 rows from 99";
}

TEST_F(CopyMoveTest, FormatAndProtectionTravelWithTheValue) {
  Sheet();
  const int index = store.FindOrAddAttributes(0, 0, 0x8232);
  // SetCellAttributes is given no address and works on the cell found last, so this lookup must
  // come directly before it.
  ASSERT_TRUE(store.FindCell(1, 1));
  store.SetCellAttributes(index);
  Unprotect(1, 1);
  copy.CopyRange({1, 1, 1, 1}, {4, 1, 4, 2}, false);
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(Flags(4, r) & cf::kAttributeMask, index) << r;
    EXPECT_EQ(Flags(4, r) & cf::kProtected, 0) << r;
  }
}

TEST_F(CopyMoveTest, AFormulaCellGivesItsValueAndATargetFormulaStays) {
  Sheet();
  // B5 is a formula cell showing 99; C5 a formula cell too.
  Number(2, 5, 99);
  Number(3, 5, 7);
  ASSERT_TRUE(cells.ChangeFlags(2, 5, cf::kFormula, 0));
  ASSERT_TRUE(cells.ChangeFlags(3, 5, cf::kFormula, 0));
  // D5 starts out missing, so a formula flag on it could only have come from B5.
  copy.CopyRange({2, 5, 2, 5}, {4, 5, 4, 5}, false);
  EXPECT_EQ(Value(4, 5), 99);
  EXPECT_EQ(Flags(4, 5) & cf::kFormula, 0) << "the formula never travels";
  copy.CopyRange({1, 1, 1, 1}, {3, 5, 3, 5}, false);
  EXPECT_EQ(Value(3, 5), 1);
  EXPECT_NE(Flags(3, 5) & cf::kFormula, 0) << "the target keeps its formula";
  EXPECT_EQ(Flags(3, 5) & cf::kOverride, 0) << "and computes it again next time";
}

TEST_F(CopyMoveTest, ProtectedTargetsAreSkippedByCopyAndStopMoveBeforeItStarts) {
  Sheet();
  InputCell(5, 1, 0);
  InputCell(5, 3, 0);  // E2 is missing: protected under global protection
  protection.GlobalProtection() = 1;
  // A refusal message from a copy does not mean that nothing was written: E1 and E3 get their
  // values and only E2 is passed over.
  CopyOutcome outcome = copy.CopyRange({1, 1, 1, 3}, {5, 1, 5, 1}, false);
  EXPECT_EQ(outcome.refusal_msg, entry::kMsgProtectedCell);
  EXPECT_EQ(Block({5, 1, 5, 3}), "1|-|3");

  outcome = copy.MoveRange({1, 5, 1, 7}, {5, 1, 5, 1});
  EXPECT_EQ(outcome.refusal_msg, entry::kMsgProtectedCell);
  EXPECT_EQ(Block({5, 1, 5, 3}), "1|-|3") << "nothing moved";
  EXPECT_EQ(Block({1, 5, 1, 7}), "5|6|7") << "nothing erased";
}

TEST_F(CopyMoveTest, TheCommandsAskFromAndTo) {
  Sheet();
  ranges = {{1, 1, 1, 2}, {4, 1, 4, 1}};
  EXPECT_EQ(commands.Copy(false), 1);
  EXPECT_EQ(prompts_seen, (std::vector<int>{CopyMove::kFromMsg, CopyMove::kToMsg}));
  EXPECT_EQ(Block({4, 1, 4, 2}), "1|2");
  EXPECT_EQ(wholesale, 1);

  // One queued range answers FROM; the queue is then empty, so the TO prompt reports Esc and the
  // command returns 0.
  ranges = {{1, 1, 3, 2}};  // Esc at TO
  EXPECT_EQ(commands.Copy(true), 0);
  ranges = {{1, 1, 3, 2}, {2, 1, 2, 1}};
  Type({bios::kEnter});  // the message waits for it
  // The command returns 1 although the overlap is refused, so its result can't be used to tell
  // whether cells changed.
  EXPECT_EQ(commands.Copy(true), 1);
  EXPECT_EQ(Row(1), "Transpose ranges may NOT overlap");
}

}  // namespace
}  // namespace sheetrun::commands

namespace sheetrun::commands {
namespace {

TEST_F(CopyMoveTest, LongTextsTravelAndGiveTheirRoomBack) {
  Sheet();
  const std::string long_text(60, 'x');
  Label(5, 1, long_text);
  Label(5, 2, std::string(90, 'y'));
  // The count is taken with both texts stored. The first copy trades the 90 characters' chunks for
  // those of 60, and the number then frees these too, so the net gain is exactly the longer text's
  // room. A leak in either step would leave the count short.
  const int free_before = store.Texts().FreeChunks(0);
  copy.CopyRange({5, 1, 5, 1}, {5, 2, 5, 2}, false);  // a long text over a longer one
  EXPECT_EQ(Text(5, 2), long_text);
  copy.CopyRange({1, 1, 1, 1}, {5, 2, 5, 2}, false);  // a number over a long text
  EXPECT_EQ(Value(5, 2), 1);
  EXPECT_EQ(cells::KindOf(Flags(5, 2)), cells::CellKind::kNumber);
  EXPECT_EQ(store.Texts().FreeChunks(0), free_before + 9) << "the 90 characters' chunks";
  copy.MoveRange({5, 1, 5, 1}, {6, 1, 6, 1});
  EXPECT_EQ(Text(6, 1), long_text);
  EXPECT_EQ(Text(5, 1), "");
}

}  // namespace
}  // namespace sheetrun::commands

namespace sheetrun::commands {
namespace {

// Targets the copy makes ahead of itself are checked as the missing cells they were, and the
// cells that were there already as themselves.
TEST_F(CopyMoveTest, SecuredConstantsAmongMissingTargetsAreLeft) {
  Sheet();
  Number(5, 2, 99);  // a constant cell
  protection.SecurityFlags() = entry::security::kConstantAlways;
  CopyOutcome outcome = copy.CopyRange({1, 1, 1, 1}, {5, 1, 5, 3}, false);
  EXPECT_EQ(outcome.refusal_msg, entry::kMsgSecuredCell);
  EXPECT_EQ(Block({5, 1, 5, 3}), "1|99|1");
  // Here the three targets are all missing, so the setting refuses nothing, although the sources
  // A1..A3 are constants: it is the target that is judged.
  outcome = copy.CopyRange({1, 1, 1, 3}, {6, 1, 6, 1}, false);
  EXPECT_EQ(outcome.refusal_msg, 0);
  EXPECT_EQ(Block({6, 1, 6, 3}), "1|2|3");
}

}  // namespace
}  // namespace sheetrun::commands
