#include "screen/Menu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "screen/InteractionFixture.h"

namespace sheetrun::screen {
namespace {

using testing::InteractionFixture;
namespace bios = host::bios;

struct ItemSpec {
  uint8_t code;
  uint8_t submenu;
  const char* name;
  const char* description;
};

program::MenuSection MakeSection(const std::vector<std::vector<ItemSpec>>& menus) {
  program::MenuSection section;
  section.start.push_back(1);
  for (const auto& menu : menus) {
    section.start.push_back(static_cast<uint16_t>(section.items.size() + 1));
    for (const ItemSpec& wanted : menu) {
      program::MenuItem item;
      item.item_code = wanted.code;
      item.submenu = wanted.submenu;
      if (wanted.submenu != program::MenuItem::kUnavailable) {
        item.text = program::MenuItem::MakeText(wanted.name, wanted.description);
      }
      section.items.push_back(item);
    }
  }
  section.start.push_back(static_cast<uint16_t>(section.items.size() + 1));
  return section;
}

// A few cells, as the display reads them.
class CellTable : public DisplayCellSource {
 public:
  void Label(int column, int row, std::string text) {
    cells_[{column, row}] = {0x0400, std::move(text)};  // kind 2
  }
  void Blank(int column, int row) { cells_[{column, row}] = {0x0400 | 0x1000, ""}; }
  void Number(int column, int row) { cells_[{column, row}] = {0x0000, ""}; }
  bool ReadCell(int column, int row, DisplayCell& out) override {
    const auto found = cells_.find({column, row});
    if (found == cells_.end()) return false;
    out = DisplayCell{};
    out.flags = found->second.first;
    out.text = found->second.second;
    return true;
  }
  bool LocateCell(std::string_view, CellPosition&) override { return false; }

 private:
  std::map<std::pair<int, int>, std::pair<uint16_t, std::string>> cells_;
};

class ModePanel : public PlainPromptPanel {
 public:
  std::vector<int> modes;
  void DrawModeIndicator(int mode) override {
    modes.push_back(mode);
    PlainPromptPanel::DrawModeIndicator(mode);
  }
};

class MenuTest : public InteractionFixture {
 protected:
  MenuTest() { menus.SetCells(cells); }

  int Show(int menu_no) {
    menus.current_menu_no = static_cast<int16_t>(menu_no);
    menus.ShowMenu();
    EXPECT_EQ(stack.Top(), 0);
    return menus.menu_choice;
  }
  void Keys(std::initializer_list<uint8_t> scans) {
    for (uint8_t s : scans) host.Keys().Type(bios::Extended(s));
  }

  program::MenuSection section = MakeSection({
      // 1: the command menu, with an item this application does not have.
      {{1, 2, "Worksheet", "Global Column Erase"},
       {2, 3, "Range", ":3"},
       {4, 0, "Secret", "never shown"},
       {3, 0, "File", "Retrieve, save and list files"},
       {6, 0, "Quit", "End the program"}},
      // 2
      {{1, 0, "Global", "Settings for the whole worksheet"}, {2, 0, "Column", "Column widths"}},
      // 3: letters in the middle of a name and a name without capitals
      {{1, 0, "Erase", ""},
       {12, 0, "taB", "Tab stops"},
       {13, 0, "just", "Justify"},
       {14, 0, "Bold", "B again"}},
      // 4: nothing available
      {{1, program::MenuItem::kUnavailable, "", ""}},
  });
  MenuSectionSource source{section};
  ModePanel panel;
  CellTable cells;
  Menus menus{keys, video, services, builder, bell, panel, source};

 public:
  void SetUp() override { section.items[2].submenu = program::MenuItem::kUnavailable; }
};

TEST_F(MenuTest, LineStyleShowsPathNamesAndDescription) {
  // The section's third item was made unavailable by SetUp.
  TypeText("\r");
  Show(1);
  EXPECT_EQ(Row(2), "/: Worksheet Range File Quit");
  EXPECT_EQ(Row(3), "Global Column Erase");
  EXPECT_EQ(AttributeAt(2, 4), video.colours[kMenuPointer]);
  EXPECT_EQ(AttributeAt(2, 14), video.colours[kMenuLetter]);  // the R of Range
  EXPECT_EQ(AttributeAt(2, 15), video.colours[kCommandLine]);
  EXPECT_EQ(panel.modes, (std::vector<int>{kMenuMode, kReadyMode}));
  EXPECT_EQ(menus.menu_choice, 1);
}

TEST_F(MenuTest, SelectionWrapsBothWays) {
  Keys({bios::kScanLeft});
  TypeText("\r");
  EXPECT_EQ(Show(1), 6) << "Left on the first item selects the last";
  Keys({bios::kScanRight});
  TypeText("\r");
  EXPECT_EQ(Show(1), 1) << "Right on the last item selects the first";
  Keys({bios::kScanEnd, bios::kScanLeft, bios::kScanHome, bios::kScanRight});
  TypeText(" \r");
  EXPECT_EQ(Show(1), 3);
}

TEST_F(MenuTest, LettersChooseAtOnceAndUnavailableItemsAreNeverReached) {
  TypeText("q");
  EXPECT_EQ(Show(1), 6);
  // S is the letter of the unavailable item: it beeps and the menu stays.
  TypeText("sf");
  EXPECT_EQ(Show(1), 3);
  EXPECT_EQ(Beeps(), 1);
  // Walking over every item never lands on it either.
  Keys({bios::kScanHome, bios::kScanRight, bios::kScanRight});
  TypeText("\r");
  EXPECT_EQ(Show(1), 3);
  EXPECT_EQ(menus.Items().size(), 4u);
}

TEST_F(MenuTest, SelectionLettersAreTheFirstCapitalOrTheUpperCasedFirstCharacter) {
  TypeText("\r");
  Show(3);
  ASSERT_EQ(menus.Items().size(), 4u);
  EXPECT_EQ(menus.Items()[1].letter, 'B');
  EXPECT_EQ(menus.Items()[2].name, "Just");
  EXPECT_EQ(menus.Items()[2].letter, 'J');
  // Two items with B: the first is chosen.
  TypeText("b");
  EXPECT_EQ(Show(3), 12);
  TypeText("j");
  EXPECT_EQ(Show(3), 13);
}

TEST_F(MenuTest, AMenuReopensOnTheItemChosenThere) {
  TypeText("f");
  Show(1);
  TypeText("\r");
  EXPECT_EQ(Show(1), 3);
  EXPECT_EQ(AttributeAt(2, 20), video.colours[kMenuPointer]);  // File
}

TEST_F(MenuTest, EscGoesBackUpTheTreeWithThePath) {
  TypeText("w");
  EXPECT_EQ(Show(1), 1);
  TypeText("\x1b");
  EXPECT_EQ(Show(2), Menus::kEscaped);
  EXPECT_EQ(Row(2), "/W: Global Column");
  // The caller shows the parent again: the path loses the letter.
  TypeText("\x1b");
  EXPECT_EQ(Show(1), Menus::kEscaped);
  EXPECT_EQ(Row(2), "/: Worksheet Range File Quit");
  EXPECT_EQ(menus.history.Depth(MenuHistory::Source::kTable), 1);
}

TEST_F(MenuTest, ShownAgainInPlaceWithoutANewLevel) {
  TypeText("r");
  Show(1);
  TypeText("e");
  Show(3);
  TypeText("\r");
  EXPECT_EQ(Show(-3), 1);
  EXPECT_EQ(menus.history.Path(MenuHistory::Source::kTable), "/RE");
  EXPECT_EQ(menus.history.Depth(MenuHistory::Source::kTable), 2);
}

TEST_F(MenuTest, PreviewDescriptionListsTheNextMenu) {
  Keys({bios::kScanRight});
  TypeText("\r");
  Show(1);
  EXPECT_EQ(Row(3), "Erase, taB, Just, Bold");
}

TEST_F(MenuTest, APreviewTooLongForTheLineKeepsWholeNamesWithoutATrailingComma) {
  panel.panel_right = 20;
  Keys({bios::kScanRight});
  TypeText("\r");
  Show(1);
  EXPECT_EQ(Row(3), "Erase, taB, Just");
}

TEST_F(MenuTest, LongDescriptionIsCutAtABlank) {
  section.items[5].text = program::MenuItem::MakeText(
      "Global", std::string(70, 'x') + " words beyond the end of the line");
  TypeText("\r");
  Show(2);
  EXPECT_EQ(Row(3), std::string(70, 'x') + " words");
}

TEST_F(MenuTest, EmptyMenuBeepsAndGivesZero) {
  EXPECT_EQ(Show(4), Menus::kEscaped);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(panel.mode_no, kReadyMode);
}

TEST_F(MenuTest, CtrlBreakEndsEveryLevel) {
  Type({bios::kCtrlC});
  EXPECT_EQ(Show(1), Menus::kBroken);
  // The flag stays until the main loop clears it: the next level ends at once.
  EXPECT_EQ(Show(2), Menus::kBroken);
  services.break_flag = 0;
  TypeText("\x1b");
  EXPECT_EQ(Show(1), Menus::kEscaped);
}

TEST_F(MenuTest, F1AsksHelpForTheMenuOnScreen) {
  struct Help : HelpHook {
    std::vector<int> menus;
    void OpenHelp(int menu_no) override { menus.push_back(menu_no); }
    void OpenHelpAt(int) override {}
  } help;
  keys.SetHelp(help);
  Type({F(1)});
  TypeText("\r");
  Show(2);
  EXPECT_EQ(help.menus, std::vector<int>{2});
  EXPECT_EQ(keys.help_menu_no, 0);
}

TEST_F(MenuTest, WorksheetMenuReadsNamesAndDescriptionsFromCells) {
  cells.Label(2, 5, "Add");
  cells.Label(2, 6, "Add a record");
  cells.Label(3, 5, "delete");
  cells.Label(4, 5, "Print");
  cells.Number(5, 5);
  cells.Label(6, 5, "Beyond");
  menus.worksheet_menu = WorksheetMenuPlace{2, 5, 256, 8};
  TypeText("d");
  EXPECT_EQ(Show(5), 2) << "the position, not an item code";
  EXPECT_EQ(menus.Items().size(), 3u);
  EXPECT_EQ(Row(2), "Add Delete Print");

  TypeText("\r");
  EXPECT_EQ(Show(5), 2) << "reopened on the last choice";
  EXPECT_EQ(Row(3), "");

  // The settings' limit and a blank text cell end the items too.
  menus.worksheet_menu.max_items = 2;
  TypeText("\r");
  Show(5);
  EXPECT_EQ(menus.Items().size(), 2u);
  cells.Blank(3, 5);
  menus.worksheet_menu.max_items = 8;
  TypeText("\r");
  Show(5);
  EXPECT_EQ(menus.Items().size(), 1u);
}

TEST_F(MenuTest, WorksheetMenuWithoutItemsBeeps) {
  menus.worksheet_menu = WorksheetMenuPlace{10, 10, 256, 8};
  EXPECT_EQ(Show(5), Menus::kEscaped);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(MenuTest, ShowMenuLoopRunsTheHandlerUntilEsc) {
  std::vector<int> handled;
  TypeText("ge\x1b");
  menus.ShowMenuLoop(2, [&](int choice) {
    handled.push_back(choice);
    return false;
  });
  // "e" is no letter of menu 2: it beeps.
  EXPECT_EQ(handled, (std::vector<int>{1}));
  EXPECT_EQ(Beeps(), 1);

  TypeText("c");
  menus.ShowMenuLoop(2, [&](int choice) {
    handled.push_back(choice);
    return true;
  });
  EXPECT_EQ(handled, (std::vector<int>{1, 2}));
}

TEST_F(MenuTest, PullDownBarAndBoxesPutTheScreenBack) {
  panel.boxed_layout = true;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) host.Screen().At(r - 1, c - 1) = {'.', 0x07};
  }
  const std::vector<host::ScreenCell> before(host.Screen().Cells().begin(),
                                             host.Screen().Cells().end());
  // On the bar Down chooses; in the box Down moves and Up wraps.
  Keys({bios::kScanRight, bios::kScanDown});
  EXPECT_EQ(Show(1), 2);
  EXPECT_EQ(Row(1), " Worksheet  Range  File  Quit");
  Keys({bios::kScanDown, bios::kScanUp, bios::kScanUp});
  TypeText("\r");
  // The box of menu 3 opens under "Range": watch it before it closes by reading the result.
  EXPECT_EQ(Show(3), 14);
  const std::vector<host::ScreenCell> after(host.Screen().Cells().begin(),
                                            host.Screen().Cells().end());
  // Line 1 carries the bar until the panel is redrawn; below it all is as it was.
  EXPECT_TRUE(std::equal(before.begin() + 80, before.end(), after.begin() + 80));
}

TEST_F(MenuTest, APullDownBarWiderThanThePanelScrollsToTheSelectedItem) {
  panel.boxed_layout = true;
  // " Worksheet Range File Quit " needs 27 columns.
  panel.panel_right = 20;
  Keys({bios::kScanLeft});
  TypeText("\r");
  EXPECT_EQ(Show(1), 6);
  EXPECT_EQ(Row(1), "\x11 Range File Quit");
  for (int column = 13; column <= 18; ++column) {
    EXPECT_EQ(AttributeAt(1, column), video.colours[kMenuPointer]) << column;
  }
  EXPECT_EQ(AttributeAt(1, 12), video.colours[kCommandLine]);
  // Home brings the first item back, with a mark where the rest are hidden.
  Keys({bios::kScanLeft, bios::kScanHome});
  TypeText("\r");
  EXPECT_EQ(Show(1), 1);
  EXPECT_EQ(Row(1), " Worksheet Range   \x10");
}

TEST_F(MenuTest, ABarItemChosenByItsLetterOutOfViewOpensItsBoxUnderIt) {
  panel.boxed_layout = true;
  // Only "Worksheet" is in view at first; shown, "File" would be in column 9.
  panel.panel_right = 14;
  TypeText("f");
  EXPECT_EQ(Show(1), 3);
  EXPECT_THROW(Show(2), KeysRanOut);
  EXPECT_EQ(Row(2).substr(7, 1), "\xDA");
}

TEST_F(MenuTest, PullDownBoxLayout) {
  panel.boxed_layout = true;
  // Draw the box of menu 2 and look at it while it waits: the keys run out inside the menu.
  TypeText("w");
  Show(1);
  EXPECT_THROW(Show(2), KeysRanOut);
  // Under the bar item "Worksheet", framed, with a separator, the closing line and Esc=Cancel.
  const std::string line(12, '\xC4');
  EXPECT_EQ(Row(2).substr(0, 14), "\xDA" + line + "\xBF");
  EXPECT_EQ(Row(3).substr(0, 14), "\xB3 Global     \xB3");
  EXPECT_EQ(Row(4).substr(0, 14), "\xB3" + line + "\xB3");
  EXPECT_EQ(Row(5).substr(0, 14), "\xB3 Column     \xB3");
  EXPECT_EQ(Row(6).substr(0, 14), "\xB3" + line + "\xB3");
  EXPECT_EQ(Row(7).substr(0, 14), "\xB3 Esc=Cancel \xB3");
  EXPECT_EQ(Row(8).substr(0, 14), "\xC0" + line + "\xD9");
  EXPECT_EQ(AttributeAt(3, 2), video.colours[kMenuPointer]);
  EXPECT_EQ(AttributeAt(5, 2), video.colours[kCommandLine]);
  EXPECT_EQ(AttributeAt(5, 3), video.colours[kMenuLetter]);
  // The description box beside it.
  EXPECT_NE(Row(3).find("Settings for"), std::string::npos);
}

}  // namespace
}  // namespace sheetrun::screen
