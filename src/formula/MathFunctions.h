#pragma once
// The mathematical @functions as functions on doubles. Nothing (std::nullopt) stands for ERR.
#include <cmath>
#include <cstdint>
#include <optional>

namespace sheetrun::formula {

// @INT of a Real: nudged one unit in the last place away from zero, then truncated; `below_one`
// tells that the magnitude was below 1 (the result is then the Integer 0).
double IntOfReal(double x, bool& below_one);

inline constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// @ROUND: halves away from zero; n in -15..15 (else nothing). Inline: a recalculation's plans
// call it for every formula that rounds.
inline std::optional<double> RoundTo(double x, int n) {
  if (n < -15 || n > 15) return std::nullopt;
  const double a = std::fabs(x);
  const double r = n >= 0 ? std::floor(a * kPowersOfTen[n] + 0.5) / kPowersOfTen[n]
                          : std::floor(a / kPowersOfTen[-n] + 0.5) * kPowersOfTen[-n];
  const double signed_r = std::signbit(x) ? -r : r;
  if (!std::isfinite(signed_r)) return std::nullopt;
  return signed_r;
}

// @MOD: the remainder with the sign of x; y = 0 gives nothing.
std::optional<double> ModOf(double x, double y);

std::optional<double> SqrtOf(double x);
std::optional<double> Log10Of(double x);
std::optional<double> LnOf(double x);
std::optional<double> ExpOf(double x);
std::optional<double> SinOf(double x);
std::optional<double> CosOf(double x);
std::optional<double> TanOf(double x);
std::optional<double> AtanOf(double x);
std::optional<double> AsinOf(double x);
std::optional<double> AcosOf(double x);
// @ATAN2(x, y): the angle of the point (x, y).
std::optional<double> Atan2Of(double x, double y);
std::optional<double> PowerOf(double x, double y);

inline constexpr double kPi = 3.141592653589793;

// 10^n for n in 0..22, exact.
double PowerOfTen(int n);

}  // namespace sheetrun::formula
