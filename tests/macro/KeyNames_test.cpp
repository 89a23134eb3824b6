// The key-name table: its shape, the binary search over it, and the names {GET} writes.
#include "macro/KeyNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sheetrun::macro {
namespace {

TEST(KeyNames, TheTableHoldsTheDeliveredNamesInByteOrder) {
  const auto& table = KeyNameTable();
  ASSERT_EQ(table.size(), 103u);
  int keys = 0;
  std::set<uint16_t> commands;
  for (size_t i = 0; i < table.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(std::string(table[i - 1].name), std::string(table[i].name));
    }
    if (table[i].IsCommand()) {
      commands.insert(table[i].code);
      EXPECT_FALSE(table[i].takes_count) << table[i].name;
    } else {
      ++keys;
    }
  }
  EXPECT_EQ(keys, 38);
  // The frame words are the border words: 65 names, 63 commands.
  EXPECT_EQ(commands.size(), 63u);
  // The listed order is not byte order: the compatibility words sort among the Q names.
  EXPECT_EQ(table[0].name, "ABS");
  EXPECT_EQ(table.back().name, "WRITELN");
}

TEST(KeyNames, NamesAreFoundExactlyAndLengthSensitively) {
  struct Case {
    const char* name;
    int code;  // 0: not in the table
    bool count;
  };
  const Case cases[] = {
      {"ABS", 462, false},       {"BS", 8, true},
      {"BACKSPACE", 8, true},    {"D", 480, true},
      {"DOWN", 480, true},       {"DO", 0, false},
      {"DOWNS", 0, false},       {"BEEP", 7, true},
      {"BREAK", 3, false},       {"MENU", 47, false},
      {"RET", 13, true},         {"WINDOW", 464, false},
      {"WINDOWSON", 958, false}, {"QSFCOMPATIBLEOFF", 959, false},
      {"FRAMEON", 902, false},   {"BORDERSON", 902, false},
      {"down", 0, false},        {"", 0, false},
      {"ZZZ", 0, false},         {"A", 0, false},
  };
  for (const Case& c : cases) {
    const KeyNameEntry* e = FindKeyName(c.name);
    if (c.code == 0) {
      EXPECT_EQ(e, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->code, c.code) << c.name;
    EXPECT_EQ(e->takes_count, c.count) << c.name;
  }
  // The drill-down words are no names of the table.
  EXPECT_EQ(FindKeyName("DRILLDOWNON"), nullptr);
  ASSERT_NE(FindExtraCommandName("DRILLDOWNON"), nullptr);
  EXPECT_EQ(FindExtraCommandName("DRILLDOWNON")->Command(), MacroCommand::kDrillDownOn);
}

TEST(KeyNames, GetWritesTheFirstNameOfAKeyThatIsNotOneLetter) {
  struct Case {
    screen::KeyCode code;
    const char* name;
  };
  const Case cases[] = {
      {480, "DOWN"},
      {472, "UP"},
      {475, "LEFT"},
      {477, "RIGHT"},
      {8, "BACKSPACE"},
      {415, "BIGLEFT"},
      {9, "BIGRIGHT"},
      {27, "ESC"},
      {483, "DEL"},
      {482, "INS"},
      {47, "MENU"},
      {13, "RET"},
      {459, "HELP"},
      {'a', ""},
      {3, "BREAK"},
      {506, ""},  // Alt+F3 has no name
      // Command codes look like no key.
      {900, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOfKey(c.code), c.name) << c.code;
  EXPECT_EQ(NameOfCommand(MacroCommand::kBordersOff), "BORDERSOFF");
  EXPECT_EQ(NameOfCommand(MacroCommand::kGraphOn), "GRAPHON");
}

}  // namespace
}  // namespace sheetrun::macro
