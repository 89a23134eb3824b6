#pragma once
// A number as the formatter reads it: the sign, the significant digits and where the decimal
// point falls among them. It is the split form of the number's decimal text ("-1234.5678",
// "1.5E-12", "42"), made either from such a text or straight from a double or a long integer
// without building the text first.
#include <cstdint>
#include <string_view>

namespace sheetrun::screen {

struct DecimalText {
  // Digits of a double: 15 significant digits are all a double reliably carries, and more would
  // show binary noise (0.1 as 0.100000000000000006).
  static constexpr int kDoubleDigits = 15;
  static constexpr int kMaxDigits = 40;

  bool negative = false;
  bool finite = true;       // false for an infinity or a NaN, which no format can show
  int digit_count = 0;      // significant digits held; 0 for the value zero
  int point = 0;            // digits before the decimal point; negative below 0.1
  int fraction_digits = 0;  // digits after the decimal point as the text writes them
  char digits[kMaxDigits];  // '1'..'9' first, trailing zeros not kept (they are implied)

  bool IsZero() const { return digit_count == 0; }
  bool IsPositive() const { return !negative && digit_count > 0; }
  // The digit at index i of the significant digits; implied zeros outside them.
  char DigitAt(int i) const { return i >= 0 && i < digit_count ? digits[i] : '0'; }
};

// The decimal text of a double with kDoubleDigits significant digits, trailing zeros dropped.
// Negative zero reads as zero.
void DecimalFromDouble(double value, DecimalText& out);
void DecimalFromLong(int64_t value, DecimalText& out);
// Reads an optional sign, digits with an optional ".", and an optional exponent with "E" or "D"
// (either case) and an optional sign. False, and out set to zero, for anything else.
bool ParseDecimalText(std::string_view text, DecimalText& out);

}  // namespace sheetrun::screen
