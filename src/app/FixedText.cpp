/*
 * Renders a number through the display's own formatter first, so the text matches the worksheet,
 * and turns to plain C notation only when the formatter refuses the field.
 */
#include "app/FixedText.h"

#include <cstdio>

#include "screen/FormatNumber.h"
#include "screen/FormatWords.h"

namespace sheetrun::app {

void FixedText::Format(double x, int decimals, std::string& out) const {
  const screen::NumberFormatter numbers(settings_);
  screen::DecimalText number;
  screen::DecimalFromDouble(x, number);
  const auto word_b = static_cast<uint16_t>(decimals & screen::format_b::kDecimalsMask);
  char field[kPositions];
  if (numbers.FormatIntoPositions(number, 0, word_b, kPositions, field)) {
    const std::string_view text(field, kPositions);
    const size_t first = text.find_first_not_of(' ');
    out.assign(first == std::string_view::npos ? std::string_view() : text.substr(first));
    return;
  }
  // The largest double has 309 integer digits; with a sign, a point and 15 decimals that makes 326
  // characters, so 400 hold it.
  char wide[400];
  std::snprintf(wide, sizeof wide, "%.*f", decimals, x);
  out = wide;
}

}  // namespace sheetrun::app
