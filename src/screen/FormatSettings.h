#pragma once
// The international and display settings that number and cell formatting read. The owner of the
// settings block keeps one of these up to date; the formatters only hold a reference to it, so a
// change of the settings shows at the next redraw without telling them.
#include <cstdint>
#include <string>

namespace sheetrun::screen {

struct FormatSettings {
  char decimal_point_char = '.';
  char thousands_char = ',';
  char currency_symbol = '$';
  // Yes/no words: any value other than 0 reads as yes.
  int16_t currency_prefix = -1;      // yes: the symbol goes before the number
  int16_t negative_parentheses = 1;  // yes: the parentheses bit of a format is honoured
  int16_t date_order = 1;            // 1 MM/DD/YY, 2 DD/MM/YY, 3 DD.MM.YY, 4 YY-MM-DD
  int16_t time_style = 1;            // 1 HH:MM:SS, 2 HH.MM.SS, 3 HH,MM,SS, 4 HHhMMmSSs
  int16_t global_zero_suppress = 0;
  int16_t global_protection = 0;
  // Shown for zero values under global zero suppression; it may begin with a label prefix.
  std::string zero_text;
};

}  // namespace sheetrun::screen
