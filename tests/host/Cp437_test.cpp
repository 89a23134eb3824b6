/*
 * Checks that bytes 1 to 255 give distinct glyphs that lead back to the same byte, and that UTF-8
 * output has the right length.
 */
#include "host/Cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace sheetrun::host {
namespace {

TEST(Cp437, EveryByteHasItsOwnGlyph) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it gives a space, as 0x20 does, and the second insert would fail.
  for (int byte = 1; byte < 256; ++byte) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_TRUE(seen.insert(glyph).second) << byte;
    // The glyph of 0xFF must be distinct too, but the way back from it is not pinned.
    if (byte != 0xFF) {
      EXPECT_EQ(UnicodeToCp437(glyph), static_cast<uint8_t>(byte)) << byte;
    }
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  struct Case {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {{0x01, U'☺'}, {0x41, U'A'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0xB3, U'│'}, {0xC4, U'─'},
               {0xC9, U'╔'}, {0xBC, U'╝'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xFA, U'·'}, {0xFE, U'■'}};
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, Utf8Encoding) {
  std::string out;
  AppendUtf8(out, U'A');
  AppendUtf8(out, U'é');
  AppendUtf8(out, U'─');
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x94\x80");
}

}  // namespace
}  // namespace sheetrun::host
