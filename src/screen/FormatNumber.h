#pragma once
// Number formatting: one number, two format words and a field width give the characters of the
// field. Fixed, scientific, general (with its fitting by dropping digits), thousands separators,
// currency, percent, signs, parentheses and CR/DR; a number that cannot be shown fills the field
// with "*". Nothing here allocates: the caller hands in the field's bytes.
#include <cstdint>

#include "screen/FormatDecimalText.h"
#include "screen/FormatSettings.h"

namespace sheetrun::screen {

class NumberFormatter {
 public:
  // Widest run of number positions that is laid out; wider fields get blanks on the left.
  static constexpr int kMaxPositions = 256;

  explicit NumberFormatter(const FormatSettings& settings) : settings_(settings) {}

  // Writes exactly `width` characters to out: the number right-aligned in width - 1 positions
  // and a blank gap, or in all width positions when the "%" or the closing ")" takes the gap.
  // When the number does not fit, all width characters are "*" and the result is false.
  bool FormatNumber(const DecimalText& number, uint16_t word_a, uint16_t word_b, int width,
                    char* out) const;
  bool FormatNumber(double value, uint16_t word_a, uint16_t word_b, int width, char* out) const;

  // The number right-aligned in exactly `positions` characters, without a gap and without the
  // "*" fill: false when it does not fit, and out is then left in an unspecified state.
  bool FormatIntoPositions(const DecimalText& number, uint16_t word_a, uint16_t word_b,
                           int positions, char* out) const;

  // Whether the number uses the gap position after it (percent, or a negative number shown in
  // parentheses while that setting is on).
  bool TakesGap(const DecimalText& number, uint16_t word_b) const;

 private:
  uint16_t EffectiveWordB(uint16_t word_b) const;

  const FormatSettings& settings_;
};

}  // namespace sheetrun::screen
