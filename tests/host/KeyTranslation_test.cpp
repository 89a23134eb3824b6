/*
 * Pins how terminal input becomes BIOS key words with shift bits. Input arrives either as a curses
 * key name or as a character, each with a flag for a preceding Escape that stands for Alt; WithAlt
 * adds Alt to a key already translated. Function key names also depend on a scheme, which is
 * chosen from the sequence the terminal has for F13. Input without a BIOS equivalent gives an
 * empty optional.
 */
#include "host/linux/KeyTranslation.h"

#include <gtest/gtest.h>

#include "host/Keyboard.h"

namespace sheetrun::host {
namespace {

constexpr uint8_t S = kLeftShift, C = kCtrl, A = kAlt;

TEST(KeyTranslation, CursesKeyNamesGiveTheBiosWords) {
  // The high byte of a word is the scan code and the low byte the character, 0 if there is none:
  // Enter is 0x1C0D. Function keys come in blocks of twelve per modifier, so F22 is Shift with key
  // 22 - 12 = 10, and its scan code is 0x54 + 9 = 0x5D.
  struct Case {
    const char* name;
    bool alt;
    uint16_t word;
    uint8_t bits;
  } cases[] = {
      {"KEY_LEFT", false, 0x4B00, 0},      {"KEY_SLEFT", false, 0x4B00, S},
      {"kLFT5", false, 0x7300, C},         {"kRIT5", false, 0x7400, C},
      {"kLFT3", false, 0x9B00, A},         {"KEY_LEFT", true, 0x9B00, A},
      {"kLFT6", false, 0x7300, S | C},     {"kUP5", false, 0x8D00, C},
      {"kHOM5", false, 0x7700, C},         {"kEND5", false, 0x7500, C},
      {"kPRV5", false, 0x8400, C},         {"kNXT5", false, 0x7600, C},
      {"KEY_HOME", false, 0x4700, 0},      {"KEY_END", false, 0x4F00, 0},
      {"KEY_PPAGE", false, 0x4900, 0},     {"KEY_NPAGE", false, 0x5100, 0},
      {"KEY_IC", false, 0x5200, 0},        {"KEY_DC", false, 0x5300, 0},
      {"KEY_UP", false, 0x4800, 0},        {"KEY_DOWN", false, 0x5000, 0},
      {"KEY_BTAB", false, 0x0F00, S},      {"KEY_ENTER", false, 0x1C0D, 0},
      {"KEY_BACKSPACE", false, 0x0E08, 0}, {"KEY_F(1)", false, 0x3B00, 0},
      {"KEY_F(10)", false, 0x4400, 0},     {"KEY_F(11)", false, 0x8500, 0},
      {"KEY_F(13)", false, 0x5400, S},      // Shift+F1
      {"KEY_F(22)", false, 0x5D00, S},      // Shift+F10
      {"KEY_F(25)", false, 0x5E00, C},      // Ctrl+F1
      {"KEY_F(34)", false, 0x6700, C},      // Ctrl+F10
      {"KEY_F(37)", false, 0x5E00, S | C},  // Ctrl+Shift+F1 is taken as Ctrl+F1
      {"KEY_F(49)", false, 0x6800, A},      // Alt+F1
      {"KEY_F(3)", true, 0x6A00, A},        // Esc then F3: Alt+F3
  };
  for (const Case& c : cases) {
    auto key = KeyOfKeyName(c.name, c.alt);
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->word, c.word) << c.name << (c.alt ? " with Alt" : "");
    EXPECT_EQ(key->shift_bits, c.bits) << c.name << (c.alt ? " with Alt" : "");
  }
  EXPECT_FALSE(KeyOfKeyName("KEY_MOUSE", false).has_value());
  // The Alt block runs from F49 to F60, so F61 is the first number past it.
  EXPECT_FALSE(KeyOfKeyName("KEY_F(61)", false).has_value());
  EXPECT_FALSE(KeyOfKeyName("kLFT9", false).has_value());
}

// The Linux console and rxvt send Shift+F1..F10 as F11..F20: the same names mean other keys.
TEST(KeyTranslation, Vt220TerminalsNumberShiftedFunctionKeysAfterF10) {
  EXPECT_EQ(SchemeOfF13("\x1b[25~"), FunctionKeyScheme::kVt220);
  EXPECT_EQ(SchemeOfF13("\x1b[1;2P"), FunctionKeyScheme::kXterm);
  // A terminal with no F13 sequence falls back to the xterm numbering.
  EXPECT_EQ(SchemeOfF13(""), FunctionKeyScheme::kXterm);
  const auto vt220 = FunctionKeyScheme::kVt220;
  EXPECT_EQ(KeyOfKeyName("KEY_F(5)", false, vt220)->word, 0x3F00);
  EXPECT_EQ(KeyOfKeyName("KEY_F(11)", false, vt220)->word, 0x5400);  // Shift+F1
  // Shifted keys start at F11 here, so F13 is 0x54 + 2 = 0x56, where the xterm scheme makes it
  // Shift+F1, 0x54.
  EXPECT_EQ(KeyOfKeyName("KEY_F(13)", false, vt220)->word, 0x5600);  // Shift+F3
  EXPECT_EQ(KeyOfKeyName("KEY_F(20)", false, vt220)->word, 0x5D00);  // Shift+F10
  EXPECT_EQ(KeyOfKeyName("KEY_F(3)", true, vt220)->word, 0x6A00);    // Alt+F3 by Escape
  EXPECT_FALSE(KeyOfKeyName("KEY_F(25)", false, vt220).has_value());
}

TEST(KeyTranslation, CharactersGiveTheBiosWords) {
  // Backspace, Tab, Enter and Escape are control characters too, but count as keys of their own
  // without the Ctrl bit. Alt clears the low byte of letters, digits and punctuation. Characters
  // beyond ASCII get scan code 0 and their code page 437 byte, such as 0x82 for é.
  struct Case {
    char32_t character;
    bool alt;
    uint16_t word;
    uint8_t bits;
  } cases[] = {
      {U'a', false, 0x1E61, 0}, {U'A', false, 0x1E41, 0}, {U'1', false, 0x0231, 0},
      {127, false, 0x0E08, 0},  {8, false, 0x0E08, 0},    {13, false, 0x1C0D, 0},
      {9, false, 0x0F09, 0},    {27, false, 0x011B, 0},   {3, false, 0x2E03, C},
      {1, false, 0x1E01, C},    {U'a', true, 0x1E00, A},  {U'Z', true, 0x2C00, A},
      {U'5', true, 0x7C00, A},  {U'[', true, 0x1A00, A},  {U';', true, 0x2700, A},
      {1, true, 0x1E01, C | A},  // Ctrl+Alt+A: a control character, which the run time refuses
      {U'é', false, 0x0082, 0}, {U'│', false, 0x00B3, 0},
  };
  for (const Case& c : cases) {
    auto key = KeyOfCharacter(c.character, c.alt);
    ASSERT_TRUE(key.has_value()) << int(c.character);
    EXPECT_EQ(key->word, c.word) << int(c.character) << (c.alt ? " with Alt" : "");
    EXPECT_EQ(key->shift_bits, c.bits) << int(c.character) << (c.alt ? " with Alt" : "");
  }
  // The euro sign has no byte in code page 437.
  EXPECT_FALSE(KeyOfCharacter(U'€', false).has_value());
}

TEST(KeyTranslation, AltIsAddedToLettersFunctionAndEditingKeysOnly) {
  EXPECT_EQ(WithAlt({0x1E61, 0})->word, 0x1E00);  // a
  // F3 is two past F1, so 0x3D becomes 0x68 + 2 = 0x6A.
  EXPECT_EQ(WithAlt({0x3D00, 0})->word, 0x6A00);  // F3
  EXPECT_EQ(WithAlt({0x4800, 0})->word, 0x9800);  // Up
  EXPECT_EQ(WithAlt({0x3D00, 0})->shift_bits, kAlt);
  EXPECT_FALSE(WithAlt({0x1C0D, 0}).has_value());  // Enter
  EXPECT_FALSE(WithAlt({0x5E00, 0}).has_value());  // Ctrl+F1 already has its modifier
}

}  // namespace
}  // namespace sheetrun::host
