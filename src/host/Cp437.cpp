/*
 * Converts code page 437 bytes to Unicode through two glyph tables, with printable ASCII passed
 * straight through, and appends code points to a string as UTF-8. The reverse lookup searches by
 * calling the forward one, so both directions follow the same tables.
 */
#include "host/Cp437.h"

#include <string_view>

namespace sheetrun::host {
namespace {

// The glyphs of 00h-1Fh, 7Fh and 80h-FFh; 20h-7Eh are ASCII.
constexpr std::u32string_view kLow = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view kHigh =
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// The lookups index by offset from each range's start, so a missing glyph would shift all that
// follow it.
static_assert(kLow.size() == 32 && kHigh.size() == 128);

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return U'⌂';
  return kHigh[byte - 0x80];
}

std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<uint8_t>(code_point);
  // Byte 0 is skipped because it also shows as a blank; a space has already returned 20h.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte >= 0x20 && byte < 0x7F) continue;
    if (Cp437ToUnicode(static_cast<uint8_t>(byte)) == code_point) return static_cast<uint8_t>(byte);
  }
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Two-byte form: U+00E9 gives C3h, then A9h.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace sheetrun::host
