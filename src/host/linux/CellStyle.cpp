#include "host/linux/CellStyle.h"

namespace sheetrun::host {

CellStyle StyleOfAttribute(uint8_t attribute, const TerminalLook& look) {
  CellStyle style;
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  const bool blink_bit = (attribute & 0x80) != 0;
  if (!look.colours) {
    style.reverse = background != 0;
    style.bold = foreground >= 8;
    style.blink = blink_bit && look.blink;
    style.blank = foreground == background;
    style.foreground = 7;
    style.background = 0;
    return style;
  }
  if (blink_bit) {
    if (look.blink) {
      style.blink = true;
    } else if (look.sixteen_colours) {
      background += 8;
    }
  }
  if (!look.sixteen_colours && foreground >= 8) {
    style.bold = true;
    foreground -= 8;
    // A bright colour on its own dark hue would need a 64th pair: it is shown bright white.
    // Dark grey on black (bold black) and bright white on white keep theirs.
    if (foreground == background && foreground != 0 && foreground != 7) foreground = 7;
  }
  if (foreground == background && !style.bold) {
    // Invisible text: a blank in a colour pair that is needed anyway, so that the eight colour
    // terminals' 63 pairs suffice for every visible combination.
    style.blank = true;
    foreground = background == 7 ? 0 : 7;
  }
  style.foreground = foreground;
  style.background = background;
  return style;
}

}  // namespace sheetrun::host
