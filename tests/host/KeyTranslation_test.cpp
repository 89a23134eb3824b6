#include "host/linux/KeyTranslation.h"

#include <gtest/gtest.h>

namespace sheetrun::host {
namespace {

TEST(KeyTranslation, CursesKeyNamesGiveTheBiosWords) {
  struct Case {
    const char* name;
    bool alt;
    uint16_t word;
  } cases[] = {
      {"KEY_LEFT", false, 0x4B00},  {"KEY_SLEFT", false, 0x4B00}, {"kLFT5", false, 0x7300},
      {"kRIT5", false, 0x7400},     {"kLFT3", false, 0x9B00},     {"KEY_LEFT", true, 0x9B00},
      {"kLFT6", false, 0x7300},     {"kUP5", false, 0x8D00},      {"kHOM5", false, 0x7700},
      {"kEND5", false, 0x7500},     {"kPRV5", false, 0x8400},     {"kNXT5", false, 0x7600},
      {"KEY_HOME", false, 0x4700},  {"KEY_END", false, 0x4F00},   {"KEY_PPAGE", false, 0x4900},
      {"KEY_NPAGE", false, 0x5100}, {"KEY_IC", false, 0x5200},    {"KEY_DC", false, 0x5300},
      {"KEY_UP", false, 0x4800},    {"KEY_DOWN", false, 0x5000},  {"KEY_BTAB", false, 0x0F00},
      {"KEY_ENTER", false, 0x1C0D}, {"KEY_BACKSPACE", false, 0x0E08},
      {"KEY_F(1)", false, 0x3B00},  {"KEY_F(10)", false, 0x4400}, {"KEY_F(11)", false, 0x8500},
      {"KEY_F(13)", false, 0x5400},  // Shift+F1
      {"KEY_F(22)", false, 0x5D00},  // Shift+F10
      {"KEY_F(25)", false, 0x5E00},  // Ctrl+F1
      {"KEY_F(34)", false, 0x6700},  // Ctrl+F10
      {"KEY_F(49)", false, 0x6800},  // Alt+F1
      {"KEY_F(3)", true, 0x6A00},    // Esc then F3: Alt+F3
  };
  for (const Case& c : cases) {
    auto word = KeyWordOfKeyName(c.name, c.alt);
    ASSERT_TRUE(word.has_value()) << c.name;
    EXPECT_EQ(*word, c.word) << c.name << (c.alt ? " with Alt" : "");
  }
  EXPECT_FALSE(KeyWordOfKeyName("KEY_MOUSE", false).has_value());
  EXPECT_FALSE(KeyWordOfKeyName("KEY_F(61)", false).has_value());
  EXPECT_FALSE(KeyWordOfKeyName("kLFT9", false).has_value());
}

TEST(KeyTranslation, CharactersGiveTheBiosWords) {
  struct Case {
    char32_t character;
    bool alt;
    uint16_t word;
  } cases[] = {
      {U'a', false, 0x1E61}, {U'A', false, 0x1E41}, {U'1', false, 0x0231},
      {127, false, 0x0E08},  {8, false, 0x0E08},    {13, false, 0x1C0D},
      {9, false, 0x0F09},    {27, false, 0x011B},   {3, false, 0x2E03},
      {1, false, 0x1E01},    {U'a', true, 0x1E00},  {U'Z', true, 0x2C00},
      {U'5', true, 0x7C00},  {U'é', false, 0x0082}, {U'│', false, 0x00B3},
  };
  for (const Case& c : cases) {
    auto word = KeyWordOfCharacter(c.character, c.alt);
    ASSERT_TRUE(word.has_value()) << int(c.character);
    EXPECT_EQ(*word, c.word) << int(c.character) << (c.alt ? " with Alt" : "");
  }
  EXPECT_FALSE(KeyWordOfCharacter(U'€', false).has_value());
}

}  // namespace
}  // namespace sheetrun::host
