/*
 * These tests walk FormatChooser through its menus with queued choices and typed decimals, then
 * compare the chosen code, the decimals and the order in which the menus appeared. In the queue 0
 * stands for Esc and -1 for Break.
 */
#include "commands/FormatChooser.h"

#include <gtest/gtest.h>

#include <vector>

#include "commands/CommandScreenFixture.h"

namespace sheetrun::commands {
namespace {

namespace bios = host::bios;
namespace fc = format_code;

class FormatChooserTest : public testing::CommandScreenFixture {
 protected:
  FormatChooserTest() { store.StoreInit(""); }
  FormatChooser chooser{screen};
  FormatChoice choice;
};

TEST_F(FormatChooserTest, TheMenusLeadToTheirCodes) {
  struct Case {
    std::vector<int> choices;
    const char* typed;
    FormatChoice chosen;
    std::vector<int> menus;
  };
  // In the last row each 0 goes back one menu: from 15 to 22, then from 22 to 20, where kOther
  // opens 93.
  const Case cases[] = {
      {{fc::kGeneral}, "", {fc::kGeneral, 2}, {20}},
      {{fc::kCurrency}, "0\r", {fc::kCurrency, 0}, {20}},
      {{fc::kFixed}, "\r", {fc::kFixed, 2}, {20}},  // the offered 2
      {{fc::kDate, 3}, "", {24, 2}, {20, 22}},
      {{fc::kDate, 6, 4}, "", {30, 2}, {20, 22, 15}},
      {{fc::kDate, 6, 0, 0, fc::kOther, fc::kPlus}, "", {fc::kPlus, 2}, {20, 22, 15, 22, 20, 93}},
  };
  // The same choice object is used throughout, so the fixed format's 2 after the currency's 0
  // shows that the offer doesn't come from the previous choice.
  for (const Case& c : cases) {
    choices.assign(c.choices.begin(), c.choices.end());
    menus_seen.clear();
    TypeText(c.typed);
    EXPECT_EQ(chooser.ChooseFormat(choice), Chosen::kChosen) << c.chosen.code;
    EXPECT_EQ(choice, c.chosen) << c.chosen.code;
    EXPECT_EQ(menus_seen, c.menus) << c.chosen.code;
  }
}

TEST_F(FormatChooserTest, EscAtTheDecimalsGoesBackToTheFormats) {
  choices = {fc::kPercent, fc::kHide};
  Type({bios::kEsc, bios::kEsc});  // the first clears the offered 2
  EXPECT_EQ(chooser.ChooseFormat(choice), Chosen::kChosen);
  EXPECT_EQ(choice.code, fc::kHide);
  EXPECT_EQ(menus_seen, (std::vector<int>{20, 20}));
}

TEST_F(FormatChooserTest, EscAndBreakInTheFirstMenu) {
  choices = {0};
  EXPECT_EQ(chooser.ChooseFormat(choice), Chosen::kEscaped);
  // The -1 answers the menu that kOther opens and ends the choosing at once, where a 0 in the date
  // menus only steps back.
  choices = {fc::kOther, -1};
  EXPECT_EQ(chooser.ChooseFormat(choice), Chosen::kBroken);
}

TEST_F(FormatChooserTest, DecimalsOutsideZeroToFifteenAreRefused) {
  choices = {fc::kFixed};
  TypeText("16\r\r");  // 16 beeps and offers 15, which Enter takes
  EXPECT_EQ(chooser.ChooseFormat(choice), Chosen::kChosen);
  EXPECT_EQ(choice.decimals, 15);
  EXPECT_EQ(Beeps(), 1);
}

}  // namespace
}  // namespace sheetrun::commands
