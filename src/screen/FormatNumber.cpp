#include "screen/FormatNumber.h"

#include <algorithm>
#include <cstring>

#include "screen/FormatWords.h"

namespace sheetrun::screen {

using namespace format_b;

namespace {

// The digits of one attempt at showing the number: integer digits then fraction digits, before
// signs, separators and symbols are added.
struct Picture {
  static constexpr int kCapacity = NumberFormatter::kMaxPositions + DecimalText::kMaxDigits + 64;
  char digits[kCapacity];
  int int_count = 0;  // 0 shows as a single "0"
  int frac_count = 0;
  bool scientific = false;
  int exponent = 0;
  // Digits were dropped without rounding; trailing zeros then stay even when they would be
  // dropped, so that the shortened number does not look exact.
  bool cut = false;
};

// Adds one in the last place; returns true when the carry ran out of the first digit.
bool IncrementLast(char* digits, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

int ExponentDigits(int exponent) {
  const int e = exponent < 0 ? -exponent : exponent;
  if (e >= 1000) return e >= 10000 ? 5 : 4;
  return e >= 100 ? 3 : 2;
}

bool BuildFixed(const DecimalText& number, int decimals, bool round, Picture& picture) {
  const int ints = number.point > 0 ? number.point : 0;
  if (ints > NumberFormatter::kMaxPositions || decimals < 0) return false;  // wider than a field
  // Beyond the room left here every digit is an implied zero (the significant ones end well
  // before it), so fewer of them make no difference to what fits or shows.
  decimals = std::min(decimals, Picture::kCapacity - ints - 2);
  const int first = number.point - ints;  // index of the first picture digit among the number's
  const int count = ints + decimals;
  for (int s = 0; s < count; ++s) picture.digits[s] = number.DigitAt(first + s);
  picture.int_count = ints;
  picture.frac_count = decimals;
  picture.scientific = false;
  picture.exponent = 0;
  picture.cut = false;
  if (round && number.DigitAt(first + count) >= '5' && IncrementLast(picture.digits, count)) {
    std::memmove(picture.digits + 1, picture.digits, count);
    picture.digits[0] = '1';
    ++picture.int_count;
  }
  return true;
}

bool BuildScientific(const DecimalText& number, int decimals, bool round, Picture& picture) {
  if (decimals < 0 || decimals + 2 > Picture::kCapacity) return false;
  const int count = decimals + 1;
  for (int s = 0; s < count; ++s) picture.digits[s] = number.DigitAt(s);
  picture.int_count = 1;
  picture.frac_count = decimals;
  picture.scientific = true;
  picture.exponent = number.IsZero() ? 0 : number.point - 1;
  picture.cut = false;
  if (round && number.DigitAt(count) >= '5' && IncrementLast(picture.digits, count)) {
    picture.digits[0] = '1';  // all the others are now zeros
    ++picture.exponent;
  }
  return true;
}

// What the format puts around the digits of one number; the same for each attempt at it.
struct Dress {
  bool negative = false;
  bool parentheses = false;
  bool credit_debit = false;
  bool currency = false;
  bool currency_before = false;
  bool percent = false;
  bool thousands = false;
  bool drop_zeros = false;
  bool always_point = false;
  char sign = 0;
  int extra = 0;  // characters besides the digits, the point, the separators and the exponent
};

Dress MakeDress(const DecimalText& number, uint16_t word_a, uint16_t word_b,
                const FormatSettings& settings) {
  Dress dress;
  dress.negative = number.negative;
  const bool positive = number.IsPositive();
  dress.parentheses = (word_b & kParentheses) != 0 && dress.negative;
  dress.credit_debit = (word_b & kCreditDebit) != 0 && (dress.negative || positive);
  dress.currency = (word_b & kCurrency) != 0;
  dress.currency_before = settings.currency_prefix != 0;
  dress.percent = (word_b & kPercent) != 0;
  dress.thousands = (word_b & kThousands) != 0;
  dress.drop_zeros = (word_b & kDropZeros) != 0;
  dress.always_point = (word_b & kAlwaysPoint) != 0;
  if (dress.parentheses) {
    dress.sign = '(';
  } else if ((word_b & kCreditDebit) != 0) {
    dress.sign = 0;  // CR or DR says it
  } else if (dress.negative) {
    dress.sign = '-';
  } else if (positive && (word_a & format_a::kPlusSign) != 0) {
    dress.sign = '+';
  }
  dress.extra = (dress.credit_debit ? 2 : 0) + (dress.parentheses ? 1 : 0) +
                (dress.currency ? 1 : 0) + (dress.percent ? 1 : 0) + (dress.sign != 0 ? 1 : 0);
  return dress;
}

// Lays the picture out in its dress, right-aligned in the positions; false when it needs more
// of them (and then nothing is written).
bool LayOut(const Picture& picture, const Dress& dress, int positions,
            const FormatSettings& settings, char* out) {
  int shown = picture.frac_count;
  if (dress.drop_zeros && !picture.cut) {
    while (shown > 0 && picture.digits[picture.int_count + shown - 1] == '0') --shown;
  }
  const bool point = shown > 0 || dress.always_point;
  const int int_chars = picture.int_count == 0 ? 1 : picture.int_count;
  const int separators = dress.thousands ? (int_chars - 1) / 3 : 0;
  const int exponent_digits = picture.scientific ? ExponentDigits(picture.exponent) : 0;
  const int length = dress.extra + (picture.scientific ? 2 + exponent_digits : 0) + shown +
                     (point ? 1 : 0) + int_chars + separators;
  if (length > positions) return false;

  // Laid out from the right, as the field is read: suffixes, exponent, fraction, integer, prefixes.
  char* p = out + positions;
  if (dress.credit_debit) {
    *--p = 'R';
    *--p = dress.negative ? 'C' : 'D';
  }
  if (dress.parentheses) *--p = ')';
  if (dress.currency && !dress.currency_before) *--p = settings.currency_symbol;
  if (dress.percent) *--p = '%';
  if (picture.scientific) {
    int e = picture.exponent < 0 ? -picture.exponent : picture.exponent;
    for (int i = 0; i < exponent_digits; ++i) {
      *--p = static_cast<char>('0' + e % 10);
      e /= 10;
    }
    *--p = picture.exponent < 0 ? '-' : '+';
    *--p = 'E';
  }
  p -= shown;
  std::memcpy(p, picture.digits + picture.int_count, static_cast<size_t>(shown));
  if (point) *--p = settings.decimal_point_char;
  if (picture.int_count == 0) {
    *--p = '0';
  } else if (!dress.thousands) {
    p -= picture.int_count;
    std::memcpy(p, picture.digits, static_cast<size_t>(picture.int_count));
  } else {
    for (int i = picture.int_count - 1, group = 0; i >= 0; --i, ++group) {
      if (group == 3) {
        *--p = settings.thousands_char;
        group = 0;
      }
      *--p = picture.digits[i];
    }
  }
  if (dress.currency && dress.currency_before) *--p = settings.currency_symbol;
  if (dress.sign != 0) *--p = dress.sign;
  std::memset(out, ' ', static_cast<size_t>(p - out));
  return true;
}

}  // namespace

uint16_t NumberFormatter::EffectiveWordB(uint16_t word_b) const {
  if (settings_.negative_parentheses == 0) word_b &= static_cast<uint16_t>(~kParentheses);
  return word_b;
}

bool NumberFormatter::TakesGap(const DecimalText& number, uint16_t word_b) const {
  word_b = EffectiveWordB(word_b);
  return (word_b & kPercent) != 0 || ((word_b & kParentheses) != 0 && number.negative);
}

bool NumberFormatter::FormatIntoPositions(const DecimalText& number, uint16_t word_a,
                                          uint16_t word_b, int positions, char* out) const {
  word_b = EffectiveWordB(word_b);
  if (!number.finite || positions <= 0) return false;
  if (positions > kMaxPositions) {
    std::memset(out, ' ', static_cast<size_t>(positions - kMaxPositions));
    out += positions - kMaxPositions;
    positions = kMaxPositions;
  }
  Picture picture;
  const Dress dress = MakeDress(number, word_a, word_b, settings_);
  const int bits_decimals = word_b & kDecimalsMask;
  const bool general = (word_a & format_a::kGeneral) != 0 && (word_b & kScientific) == 0;
  if (!general) {
    const bool built = (word_b & kScientific) != 0
                           ? BuildScientific(number, bits_decimals, true, picture)
                           : BuildFixed(number, bits_decimals, true, picture);
    return built && LayOut(picture, dress, positions, settings_, out);
  }

  // General: fixed notation while the first significant digit lies from 8 places after the
  // point to 15 before it, else scientific; either gives up fraction digits to fit.
  const int lead = number.IsZero() ? 0 : number.point;
  if (lead >= -8 && lead <= 15) {
    int decimals = number.fraction_digits;
    const int integer_digits = number.point > 0 ? number.point : 0;
    const int cap = 11 - integer_digits;
    bool round = false;
    if (cap > 0 && cap < decimals) {
      decimals = cap;
      round = true;
    }
    if (BuildFixed(number, decimals, round, picture)) {
      for (;;) {
        if (LayOut(picture, dress, positions, settings_, out)) return true;
        if (picture.frac_count == 0) break;
        --picture.frac_count;
        picture.cut = true;
      }
    }
  }
  const int decimals = positions - 7;
  if (decimals < 1 || !BuildScientific(number, decimals, true, picture)) return false;
  for (;;) {
    if (LayOut(picture, dress, positions, settings_, out)) return true;
    if (picture.frac_count == 0) return false;
    --picture.frac_count;
    picture.cut = true;
  }
}

bool NumberFormatter::FormatNumber(const DecimalText& number, uint16_t word_a, uint16_t word_b,
                                   int width, char* out) const {
  if (width <= 0) return false;
  const bool gap = TakesGap(number, word_b);
  const int positions = gap ? width : width - 1;
  if (FormatIntoPositions(number, word_a, word_b, positions, out)) {
    if (!gap) out[width - 1] = ' ';
    return true;
  }
  std::memset(out, '*', static_cast<size_t>(width));
  return false;
}

bool NumberFormatter::FormatNumber(double value, uint16_t word_a, uint16_t word_b, int width,
                                   char* out) const {
  DecimalText number;
  DecimalFromDouble(value, number);
  return FormatNumber(number, word_a, word_b, width, out);
}

}  // namespace sheetrun::screen
