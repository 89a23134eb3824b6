#include "screen/FormatDecimalText.h"

#include <charconv>
#include <cmath>

namespace sheetrun::screen {
namespace {

void SetZero(DecimalText& out) {
  out.negative = false;
  out.finite = true;
  out.digit_count = 0;
  out.point = 0;
  out.fraction_digits = 0;
}

void DropTrailingZeros(DecimalText& out) {
  while (out.digit_count > 0 && out.digits[out.digit_count - 1] == '0') --out.digit_count;
  if (out.digit_count == 0) SetZero(out);
}

int FractionDigitsOf(const DecimalText& out) {
  const int after_point = out.digit_count - out.point;
  return after_point > 0 ? after_point : 0;
}

}  // namespace

void DecimalFromDouble(double value, DecimalText& out) {
  SetZero(out);
  if (!std::isfinite(value)) {
    out.finite = false;
    return;
  }
  if (value == 0.0) return;
  // Scientific form with 14 digits after the point: "d.dddddddddddddde+XX".
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, DecimalText::kDoubleDigits - 1);
  const char* p = buffer;
  const char* end = result.ptr;
  int count = 0;
  while (p < end && *p != 'e') {
    if (*p != '.') out.digits[count++] = *p;
    ++p;
  }
  int exponent = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  out.negative = value < 0;
  out.digit_count = count;
  out.point = exponent + 1;
  DropTrailingZeros(out);
  out.fraction_digits = FractionDigitsOf(out);
}

void DecimalFromLong(int64_t value, DecimalText& out) {
  SetZero(out);
  if (value == 0) return;
  // Work on the magnitude as unsigned so that the most negative value has one.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char reversed[24];
  int count = 0;
  while (magnitude != 0) {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  for (int i = 0; i < count; ++i) out.digits[i] = reversed[count - 1 - i];
  out.negative = value < 0;
  out.digit_count = count;
  out.point = count;
  DropTrailingZeros(out);
  out.fraction_digits = 0;
}

bool ParseDecimalText(std::string_view text, DecimalText& out) {
  SetZero(out);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int mantissa_digits = 0;  // every digit read, leading zeros included
  int digits_before_point = 0;
  int digits_after_point = 0;
  bool seen_point = false;
  int held = 0;
  int leading_zeros = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !seen_point) {
      seen_point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++mantissa_digits;
    if (seen_point) {
      ++digits_after_point;
    } else {
      ++digits_before_point;
    }
    if (held == 0 && c == '0') {
      ++leading_zeros;
    } else if (held < DecimalText::kMaxDigits) {
      out.digits[held++] = c;
    }
    // Digits beyond kMaxDigits are below anything a field of the screen can show.
  }
  if (mantissa_digits == 0) return false;
  int exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) exponent_negative = text[i++] == '-';
    if (i == text.size()) return false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Beyond 9999 every number is off any screen; stop growing before the int overflows.
      if (exponent < 10000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != text.size()) return false;
  out.digit_count = held;
  out.point = digits_before_point - leading_zeros + exponent;
  out.negative = negative;
  const int written_fraction = digits_after_point - exponent;
  DropTrailingZeros(out);
  if (!out.IsZero()) out.fraction_digits = written_fraction > 0 ? written_fraction : 0;
  return true;
}

}  // namespace sheetrun::screen
