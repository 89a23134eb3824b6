#pragma once
// The text screen written out for --screen-out: first one line per screen row with the row's
// characters as the PC shows them, in UTF-8 (blanks at the end of a row left off), then one line
// per row with the attribute of each of its 80 cells as two upper-case hexadecimal digits.
#include <string>
#include <vector>

#include "host/TextScreen.h"

namespace sheetrun::app {

struct ScreenDump {
  std::vector<std::string> text_rows;
  std::vector<std::string> attribute_rows;

  static ScreenDump Of(const host::TextScreen& screen);
  std::string Text() const;
};

}  // namespace sheetrun::app
