/*
 * Wraps the standard math library so that a failed calculation comes back as an empty optional.
 * Depending on the function, the argument is tested beforehand, the result goes through Finite, or
 * the whole calculation runs under Guarded.
 */
#include "formula/MathFunctions.h"

#include <bit>
#include <cmath>

#include "formula/FloatFault.h"

namespace sheetrun::formula {
namespace {

template <typename F>
std::optional<double> Guarded(F f) {
  // Constructed before f runs, so that the watch spans the calculation.
  FaultWatch watch;
  double v = f();
  return Checked(watch, v);
}

}  // namespace

// n is not checked and must be 0..22.
double PowerOfTen(int n) {
  return kPowersOfTen[n];
}

double IntOfReal(double x, bool& below_one) {
  constexpr uint64_t kLow48 = (uint64_t{1} << 48) - 1;
  uint64_t bits = std::bit_cast<uint64_t>(x);
  // The nudge absorbs rounding error: the largest double below 57 becomes 57 and so yields 57, not
  // 56.
  bits = (bits & ~kLow48) | ((bits + 1) & kLow48);
  double nudged = std::bit_cast<double>(bits);
  below_one = std::fabs(nudged) < 1.0;
  return below_one ? 0.0 : std::trunc(nudged);
}

std::optional<double> ModOf(double x, double y) {
  if (y == 0) return std::nullopt;
  // Truncating the quotient gives the result x's sign: -7 and 3 give -7 + 6 = -1.
  return Guarded([&] { return x - y * std::trunc(x / y); });
}

std::optional<double> SqrtOf(double x) {
  if (x < 0) return std::nullopt;
  return std::sqrt(x);
}

std::optional<double> Log10Of(double x) {
  if (x <= 0) return std::nullopt;
  return std::log10(x);
}

std::optional<double> LnOf(double x) {
  if (x <= 0) return std::nullopt;
  return std::log(x);
}

std::optional<double> ExpOf(double x) {
  // Stops short of about 709.78, where exp overflows a double.
  if (x > 700) return std::nullopt;
  return std::exp(x);
}

std::optional<double> SinOf(double x) {
  return Finite(std::sin(x));
}
std::optional<double> CosOf(double x) {
  return Finite(std::cos(x));
}
std::optional<double> TanOf(double x) {
  return Finite(std::tan(x));
}
std::optional<double> AtanOf(double x) {
  return Finite(std::atan(x));
}
std::optional<double> AsinOf(double x) {
  return Guarded([&] { return std::asin(x); });
}
std::optional<double> AcosOf(double x) {
  return Guarded([&] { return std::acos(x); });
}
// std::atan2 takes y first, hence the swap.
std::optional<double> Atan2Of(double x, double y) {
  return Finite(std::atan2(y, x));
}
std::optional<double> PowerOf(double x, double y) {
  return Guarded([&] { return std::pow(x, y); });
}

}  // namespace sheetrun::formula
