#pragma once
// How a PC text attribute looks on a terminal that has what it has: 16 colours, 8 colours with
// bold for the bright foregrounds, or none (reverse video and bold). The blink bit blinks where
// the terminal can blink; where it cannot, it gives the bright background that a PC with blinking
// switched off shows.
#include <cstdint>

namespace sheetrun::host {

struct TerminalLook {
  bool colours = true;
  bool sixteen_colours = true;
  bool blink = true;
};

struct CellStyle {
  int foreground = 7;  // PC colour numbers 0-15 (0-7 with 8 colours)
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // only without colours
  bool blank = false;    // the text cannot be seen (same colour as its background): draw a blank
  bool operator==(const CellStyle&) const = default;
};

CellStyle StyleOfAttribute(uint8_t attribute, const TerminalLook& look);

}  // namespace sheetrun::host
