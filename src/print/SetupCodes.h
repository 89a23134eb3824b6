#pragma once
// Printer control bytes written as text: a backslash and three decimal digits stand for one byte
// ("\027" is the byte 27, the digits read in decimal, modulo 256); any other backslash is kept.
#include <string>
#include <string_view>

namespace sheetrun::print {

std::string ExpandCodes(std::string_view text);

}  // namespace sheetrun::print
