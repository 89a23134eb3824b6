#include "screen/FormatDecimalText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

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

namespace {

// Digits by the library's exact conversion: right for every double, but slow.
void DigitsByLibrary(double magnitude, DecimalText& out) {
  // Scientific form with 14 digits after the point: "d.dddddddddddddde+XX".
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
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
  out.digit_count = count;
  out.point = exponent + 1;
}

// Writes exactly `count` decimal digits of n, with leading zeros.
void WriteDigits(char* out, uint32_t n, int count) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  int i = count;
  while (i >= 2) {
    const uint32_t pair = n % 100;
    n /= 100;
    out[--i] = kPairs[2 * pair + 1];
    out[--i] = kPairs[2 * pair];
  }
  if (i == 1) out[0] = static_cast<char>('0' + n % 10);
}

// Powers of ten up to 10^27 are exact in the 64-bit significand of a long double.
constexpr int kExactPowers = 28;
struct PowersOfTen {
  long double value[kExactPowers];
  constexpr PowersOfTen() : value() {
    long double p = 1;
    for (int i = 0; i < kExactPowers; ++i, p *= 10) value[i] = p;
  }
};
constexpr PowersOfTen kPowers;

// Digits by scaling the magnitude to a 15-digit whole number in long double arithmetic. A scale
// by one exact power of ten is off by at most a few units of 2^-64, which matters only when the
// scaled number lies within that of a half; then (and outside the exact powers) the library's
// conversion decides. False when it has to.
bool DigitsByScaling(double magnitude, DecimalText& out) {
  if constexpr (std::numeric_limits<long double>::digits != 64) return false;
  constexpr long double kLow = 1e14L;
  constexpr long double kHigh = 1e15L;
  // The decimal exponent estimated from the binary one (78913 / 2^18 is log10(2) a little low);
  // the loop below corrects it by one where it is off. Subnormals go to the library.
  const int binary_exponent =
      static_cast<int>((std::bit_cast<uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
  if (binary_exponent == -1023) return false;
  int e10 = (binary_exponent * 78913) >> 18;
  long double scaled = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = DecimalText::kDoubleDigits - 1 - e10;
    if (k >= kExactPowers || -k >= kExactPowers) return false;
    scaled = k >= 0 ? magnitude * kPowers.value[k] : magnitude / kPowers.value[-k];
    if (scaled >= kHigh) {
      ++e10;
    } else if (scaled < kLow) {
      --e10;
    } else {
      break;
    }
  }
  if (scaled < kLow || scaled >= kHigh) return false;
  // The nearest whole number, read from the significand after adding 2^63 (whose unit in the
  // last place is 1): a plain conversion would switch the x87 rounding mode, which stalls.
  const long double shifted = scaled + 0x1p63L;
  uint64_t significand = 0;
  std::memcpy(&significand, &shifted, sizeof significand);
  uint64_t n = significand - (uint64_t{1} << 63);
  const long double fraction = scaled - static_cast<long double>(shifted - 0x1p63L);
  if (fraction > 0.499L || fraction < -0.499L) return false;  // near a half: too close to call
  if (n == 1000000000000000ULL) {                             // rounded up to the next power of ten
    n /= 10;
    ++e10;
  }
  // Two halves in 32-bit arithmetic, two digits at a time: this loop is most of the cost.
  WriteDigits(out.digits, static_cast<uint32_t>(n / 100000000), 7);
  WriteDigits(out.digits + 7, static_cast<uint32_t>(n % 100000000), 8);
  out.digit_count = DecimalText::kDoubleDigits;
  out.point = e10 + 1;
  return true;
}

}  // namespace

void DecimalFromDouble(double value, DecimalText& out) {
  SetZero(out);
  if (!std::isfinite(value)) {
    out.finite = false;
    return;
  }
  if (value == 0.0) return;
  const double magnitude = std::fabs(value);
  if (magnitude < 1e15 && magnitude == static_cast<double>(static_cast<int64_t>(magnitude))) {
    // Whole numbers, the commonest values of a sheet, have their digits exactly.
    DecimalFromLong(static_cast<int64_t>(value), out);
    return;
  }
  if (!DigitsByScaling(magnitude, out)) DigitsByLibrary(magnitude, out);
  out.negative = value < 0;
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
