/*
 * Checks the table of range names, which lives in a reserved column of the cell store with one
 * name to a row. Names are kept sorted without regard to case, so defining or deleting one shifts
 * the others, and the count must match the rows in use. The tests look at the table through
 * lookups, through the raw record bytes and through the address reader, which falls back on names.
 */
#include "commands/RangeNames.h"

#include <gtest/gtest.h>

#include "cells/CellAddress.h"
#include "cells/StoreHarness.h"

namespace sheetrun::commands {
namespace {

using cells::CellRange;

struct NamesFixture : ::testing::Test {
  cells::testing::StoreHarness h;
  RangeNames names{h.store, h.builder};

  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (const NameEntry& e : names.AllNames()) out.push_back(e.name);
    return out;
  }
};

TEST_F(NamesFixture, KeptInOrderAWithABThenB) {
  names.DefineName("AB", {1, 1, 1, 1});
  names.DefineName("B", {2, 2, 2, 2});
  names.DefineName("A", {3, 3, 3, 3});
  EXPECT_EQ(Order(), (std::vector<std::string>{"A", "AB", "B"}));
  EXPECT_EQ(names.name_count, 3);
  EXPECT_EQ(names.FindName("a"), 1);
  EXPECT_EQ(names.FindName("ab"), 2);
  // A missing name gives the negative of the row it would take. Rows start at 1, so the sign alone
  // tells found from missing; "C" would follow three names and gives -4.
  EXPECT_EQ(names.FindName("AA"), -2);  // would go between A and AB
  EXPECT_EQ(names.FindName("C"), -4);
  // Bytes compare unsigned: a character above 127 sorts after the letters.
  names.DefineName("\xC4X", {1, 1, 1, 1});
  // X is not a hex digit, so the escape ends after C4. As a signed character that byte would be
  // negative and sort before A.
  EXPECT_EQ(Order().back(), "\xC4X");
}

TEST_F(NamesFixture, CaseBlindAndReplacedInPlace) {
  EXPECT_EQ(names.DefineName("sales", {2, 2, 2, 9}), DefineResult::kDefined);
  EXPECT_EQ(names.LookupName("Sales"), 1);
  // The lookup without a range argument leaves its result as the store's current range.
  EXPECT_EQ(h.store.CurrentRange(), (CellRange{2, 2, 2, 9}));
  EXPECT_EQ(names.DefineName("SALES", {3, 1, 3, 1}), DefineResult::kReplaced);
  EXPECT_EQ(names.name_count, 1);
  CellRange r;
  ASSERT_TRUE(names.LookupName("sAlEs", r));
  EXPECT_EQ(r, (CellRange{3, 1, 3, 1}));
  EXPECT_EQ(names.LookupName("nosuch"), 0);
}

TEST_F(NamesFixture, RecordLayoutAndLongNamesCut) {
  names.DefineName("abcdefghijklmnopqrst", {1, 10, 256, -1});
  ASSERT_EQ(names.name_count, 1);
  ASSERT_TRUE(h.store.FindCell(cells::kNameColumn, 1));
  EXPECT_EQ(cells::KindOf(h.store.Found().flags), cells::CellKind::kInlineText);
  const std::string text = h.Text();
  // 15 characters of name, one byte for each column and two for each row make 21. Columns are
  // stored less 1 so that 256 fits a byte, and rows have the low byte first.
  ASSERT_EQ(text.size(), 21u);
  EXPECT_EQ(text.substr(0, 15), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(static_cast<uint8_t>(text[15]), 0);    // first column - 1
  EXPECT_EQ(static_cast<uint8_t>(text[16]), 255);  // last column - 1
  EXPECT_EQ(static_cast<uint8_t>(text[17]), 10);
  EXPECT_EQ(static_cast<uint8_t>(text[18]), 0);
  EXPECT_EQ(static_cast<uint8_t>(text[19]), 0xFF);  // 65535: the last row
  CellRange r;
  ASSERT_TRUE(names.LookupName("ABCDEFGHIJKLMNO", r));
  // A last row of -1 is stored as 65535 and is read back as the last row of the store.
  EXPECT_EQ(r.last_row, h.store.LastRow());
}

TEST_F(NamesFixture, DeleteClosesTheGap) {
  for (const char* n : {"D", "B", "C", "A"}) names.DefineName(n, {1, 1, 1, 1});
  EXPECT_TRUE(names.DeleteName("b"));
  EXPECT_FALSE(names.DeleteName("b"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C", "D"}));
  EXPECT_EQ(names.FindName("D"), 3);
  // Three names are left in rows 1 to 3, so the old fourth row must be gone as well.
  EXPECT_FALSE(h.store.FindCell(cells::kNameColumn, 4));
  names.DeleteAllNames();
  EXPECT_EQ(names.name_count, 0);
  EXPECT_FALSE(h.store.FindCell(cells::kNameColumn, 1));
  EXPECT_EQ(names.DefineName("X", {1, 1, 1, 1}), DefineResult::kDefined);
}

TEST_F(NamesFixture, FullTableRefusesANewNameButStillReplaces) {
  names.max_names = 2;
  names.DefineName("A", {1, 1, 1, 1});
  names.DefineName("B", {1, 1, 1, 1});
  EXPECT_EQ(names.DefineName("C", {1, 1, 1, 1}), DefineResult::kTableFull);
  EXPECT_EQ(names.name_count, 2);
  EXPECT_TRUE(h.reporter.ended.empty());  // the program goes on
  // Replacing needs no new row, so the limit does not apply to a name that exists.
  EXPECT_EQ(names.DefineName("A", {2, 2, 2, 2}), DefineResult::kReplaced);
}

TEST_F(NamesFixture, ParseLocationReadsAnAddressBeforeAName) {
  cells::CellAddressReader reader(h.store, h.builder);
  reader.SetNameLookup(&names);
  names.DefineName("B3", {5, 5, 6, 6});
  names.DefineName("TOTAL", {4, 2, 4, 7});
  auto parse = [&](const char* text) {
    h.builder.PushText(text);
    const bool ok = reader.ParseLocation(false);
    // Pops the pushed text after a failed parse too, so the builder's stack is level for the next
    // call.
    h.builder.Pop();
    return ok;
  };
  ASSERT_TRUE(parse("b3"));
  // B3 is also defined as a name for E5..F6, but the address wins.
  EXPECT_EQ(h.store.CurrentRange(), (CellRange{2, 3, 2, 3}));
  ASSERT_TRUE(parse("total"));
  EXPECT_EQ(h.store.CurrentRange(), (CellRange{4, 2, 4, 7}));
  EXPECT_FALSE(parse("nosuch"));
}

TEST_F(NamesFixture, CorruptTableEndsThroughTheStoreReport) {
  names.DefineName("A", {1, 1, 1, 1});
  names.name_count = 3;  // the count claims rows that hold nothing
  EXPECT_ANY_THROW(names.FindName("Z"));
  EXPECT_EQ(h.reporter.ended, (std::vector<int>{7}));
}

TEST(RangeNamesText, RangeTextAndLetters) {
  EXPECT_EQ(RangeNames::RangeText({1, 1, 3, 5}), "A1..C5");
  // Column 27 is one past Z and gives AA; 256 is 9 * 26 + 22, the ninth and the twenty-second
  // letters, IV.
  EXPECT_EQ(RangeNames::RangeText({27, 2, 256, 32000}), "AA2..IV32000");
  EXPECT_EQ(RangeNames::RangeText({0, 1, 1, 1}), "");
}

}  // namespace
}  // namespace sheetrun::commands
