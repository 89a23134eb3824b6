#include "commands/RangeNameMenu.h"

#include <gtest/gtest.h>

#include "commands/CommandScreenFixture.h"

namespace sheetrun::commands {
namespace {

namespace bios = host::bios;
using cells::CellRange;

class NameMenuTest : public testing::CommandScreenFixture {
 protected:
  NameMenuTest() {
    store.StoreInit("");
    addresses.SetNameLookup(&names);
  }

  // Texts into cells of the store, as labels.
  void Label(int c, int r, const std::string& text) {
    store.FillRange(0x0600, c, c, r, r);
    ASSERT_TRUE(store.FindCell(c, r));
    store.StoreCellText(text);
  }
  RangeNames names{store, builder};
  cells::CellAddressReader addresses{store, builder};
  RangeNameMenu menu{names, store, addresses, screen};
  NameChooser chooser{names, screen};
};

TEST_F(NameMenuTest, ChooseNameTypesWhenTheTableIsEmpty) {
  TypeText("sales\r");
  EXPECT_EQ(chooser.ChooseName(202), "SALES");
  EXPECT_EQ(Row(2), "Enter Range Name");
}

TEST_F(NameMenuTest, ChooseNameListsTheNamesFourToARow) {
  for (const char* n : {"E", "B", "D", "A", "C"}) names.DefineName(n, {1, 1, 1, 1});
  Type({Ext(bios::kScanRight), bios::CharacterKey(' '), bios::kEnter});
  EXPECT_EQ(chooser.ChooseName(202), "C");
  Type({Ext(bios::kScanDown), bios::kEnter});  // Down from A goes to E, the short last row
  EXPECT_EQ(chooser.ChooseName(202), "E");
  Type({Ext(bios::kScanLeft), bios::kEnter});  // Left from the first wraps to the last
  EXPECT_EQ(chooser.ChooseName(202), "E");
  TypeText("xyz\r");  // a character leaves the list and starts the line editor
  EXPECT_EQ(chooser.ChooseName(202), "XYZ");
  Type({bios::kEsc});
  EXPECT_EQ(chooser.ChooseName(202), std::nullopt);
  EXPECT_EQ(stack.Top(), 0);
}

TEST_F(NameMenuTest, ChooseNameShowsTheListUnderThePrompt) {
  names.DefineName("ALPHA", {1, 1, 1, 1});
  names.DefineName("BETA", {1, 1, 1, 1});
  Type({bios::kEsc});
  chooser.ChooseName(202);
  // Esc has closed the prompt; the list's row was drawn on panel line 3 while it ran.
  names.DefineName("GAMMA", {1, 1, 1, 1});
  Type({bios::kEnter});
  chooser.ChooseName(202);
  EXPECT_EQ(Row(3), "ALPHA           BETA            GAMMA");
}

TEST_F(NameMenuTest, CreateStoresAndReplacesInPlace) {
  ranges = {CellRange{2, 2, 2, 9}};
  TypeText("sales\r");
  EXPECT_TRUE(menu.Create());
  EXPECT_EQ(names.name_count, 1);
  EXPECT_EQ(offered.back(), std::nullopt);  // no such name or address yet
  // Again, over C1: the existing name's range is offered as the start.
  ranges = {CellRange{3, 1, 3, 1}};
  Type({bios::kEnter});  // the list of one name: Enter takes SALES
  EXPECT_TRUE(menu.Create());
  EXPECT_EQ(offered.back(), (CellRange{2, 2, 2, 9}));
  EXPECT_EQ(names.name_count, 1);
  CellRange r;
  ASSERT_TRUE(names.LookupName("Sales", r));
  EXPECT_EQ(r, (CellRange{3, 1, 3, 1}));
  // Esc at the range prompt: back to the menu, nothing defined.
  TypeText("other\r");
  EXPECT_FALSE(menu.Create());
  EXPECT_EQ(names.name_count, 1);
}

TEST_F(NameMenuTest, CreateInAFullTableShowsNameTableFullAndGoesOn) {
  names.max_names = 1;
  names.DefineName("A", {1, 1, 1, 1});
  ranges = {CellRange{1, 1, 1, 1}};
  TypeText("b\r");
  Type({bios::kEnter});  // the message waits for Enter
  EXPECT_TRUE(menu.Create());
  EXPECT_EQ(names.name_count, 1);
  EXPECT_EQ(Row(1), "Name Table full");
  EXPECT_TRUE(reporter.ended.empty());
}

TEST_F(NameMenuTest, DeleteOfAMissingNameSaysSo) {
  names.DefineName("KEEP", {1, 1, 1, 1});
  TypeText("gone\r");  // typed over the list
  Type({bios::kEnter});
  EXPECT_TRUE(menu.Delete());
  EXPECT_EQ(Row(1), "Range Name does not exist: GONE");
  Type({bios::kEnter});
  EXPECT_TRUE(menu.Delete());
  EXPECT_EQ(names.name_count, 0);
}

TEST_F(NameMenuTest, LabelsNameTheirNeighbours) {
  Label(1, 1, "JAN");
  Label(1, 2, "FEB");
  Label(1, 3, "");
  Label(1, 4, "abcdefghijklmnopqrst");
  choices = {1};
  ranges = {CellRange{1, 1, 1, 4}};
  EXPECT_TRUE(menu.Labels());
  EXPECT_EQ(menus_seen, (std::vector<int>{30}));
  EXPECT_EQ(names.name_count, 3);
  CellRange r;
  ASSERT_TRUE(names.LookupName("jan", r));
  EXPECT_EQ(r, (CellRange{2, 1, 2, 1}));
  ASSERT_TRUE(names.LookupName("FEB", r));
  EXPECT_EQ(r, (CellRange{2, 2, 2, 2}));
  ASSERT_TRUE(names.LookupName("ABCDEFGHIJKLMNO", r));
  // Left of column A lies outside the worksheet: the bell, and no name.
  const int beeps = Beeps();
  menu.NameLabels(3, {1, 1, 1, 1});
  EXPECT_EQ(Beeps(), beeps + 1);
  ASSERT_TRUE(names.LookupName("JAN", r));
  EXPECT_EQ(r.first_column, 2);
}

TEST_F(NameMenuTest, ShowWithoutNamesAndResetAll) {
  Type({bios::kEnter});
  menu.Show();
  EXPECT_EQ(Row(1), "No Range Names are defined");
  names.DefineName("A", {1, 1, 3, 5});
  names.DefineName("B", {2, 2, 2, 2});
  Type({bios::kEnter});
  menu.Show();
  EXPECT_EQ(Row(3), "A               A1..C5          B               B2..B2");
  choices = {4};
  menu.Run();
  EXPECT_EQ(names.name_count, 0);
}

}  // namespace
}  // namespace sheetrun::commands
