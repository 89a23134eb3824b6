#pragma once
// The mathematical @functions as functions on doubles. Nothing (std::nullopt) stands for ERR.
#include <cstdint>
#include <optional>

namespace sheetrun::formula {

// @INT of a Real: nudged one unit in the last place away from zero, then truncated; `below_one`
// tells that the magnitude was below 1 (the result is then the Integer 0).
double IntOfReal(double x, bool& below_one);

// @ROUND: halves away from zero; n in -15..15 (else nothing).
std::optional<double> RoundTo(double x, int n);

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
