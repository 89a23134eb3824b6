#pragma once
// Code page 437, the PC's character set, as Unicode: the glyphs the PC shows for every byte,
// the control range and the box characters included. Byte 0 shows as a blank.
#include <cstdint>
#include <optional>
#include <string>

namespace sheetrun::host {

char32_t Cp437ToUnicode(uint8_t byte);
// The byte that shows a Unicode character, for typed input; nothing when the PC has no glyph.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace sheetrun::host
