/*
 * Computes payments, present and future values, growth rates, terms and depreciation in closed
 * form, and finds an internal rate of return by a damped Newton search. The closed forms clear the
 * floating-point fault flags before their arithmetic and test flags and result afterwards, so a
 * zero divisor or an overflow comes back as nothing. The watch must therefore be made before the
 * first operation it is to cover.
 */
#include "formula/Financial.h"

#include <bit>
#include <cmath>

#include "formula/FloatFault.h"

namespace sheetrun::formula {

std::optional<double> Pmt(double principal, double rate, double periods) {
  FaultWatch watch;
  if (rate == 0) return Checked(watch, principal / periods);
  double t = periods * std::log(1.0 + rate);
  // Beyond e^700 the power nears the limit of doubles, while e / (e - 1) is already 1 in double
  // precision, so only the interest remains.
  if (t > 700) return Checked(watch, rate * principal);
  double e = std::pow(1.0 + rate, periods);
  return Checked(watch, principal * rate * e / (e - 1.0));
}

std::optional<double> Pv(double payment, double rate, double periods) {
  if (rate == 0) return std::nullopt;
  FaultWatch watch;
  return Checked(watch, payment * (1.0 - std::pow(1.0 + rate, -periods)) / rate);
}

std::optional<double> Fv(double payment, double rate, double periods) {
  FaultWatch watch;
  return Checked(watch, payment * (std::pow(1.0 + rate, periods) - 1.0) / rate);
}

std::optional<double> Rate(double fv, double pv, double periods) {
  FaultWatch watch;
  return Checked(watch, std::pow(fv / pv, 1.0 / periods) - 1.0);
}

std::optional<double> Term(double payment, double rate, double fv) {
  FaultWatch watch;
  return Checked(watch, std::log(1.0 + fv * rate / payment) / std::log(1.0 + rate));
}

std::optional<double> Cterm(double rate, double fv, double pv) {
  FaultWatch watch;
  return Checked(watch, std::log(fv / pv) / std::log(1.0 + rate));
}

std::optional<double> Sln(double cost, double salvage, double life) {
  FaultWatch watch;
  return Checked(watch, (cost - salvage) / life);
}

std::optional<double> Syd(double cost, double salvage, double life, double period) {
  if (life < 1 || period < 1 || period > life) return std::nullopt;
  FaultWatch watch;
  return Checked(watch, (cost - salvage) * (life - period + 1) * 2 / (life * (life + 1)));
}

// The charge is twice the straight-line share of the remaining book value, cut so that the value
// never falls below salvage. For cost 1000, salvage 100 and life 5, period 1 gives 400; in period
// 5 the book value is 129.6, so 29.6 is charged instead of 51.84.
std::optional<double> Ddb(double cost, double salvage, double life, double period) {
  if (life < period || cost < 0 || life < 1 || period < 1) return std::nullopt;
  FaultWatch watch;
  double r = std::pow(1.0 - 2.0 / life, period - 1.0);
  double d = 2.0 * cost * r / life;
  double rest = cost * r - salvage;
  double v = rest > d ? d : (rest > 0 ? rest : 0.0);
  return Checked(watch, v);
}

bool NpvRefuses(double rate, int32_t positions) {
  double base = 1.0 + rate;
  if (base == 0 || !std::isfinite(base)) return true;
  int e = 0;
  std::frexp(base, &e);
  // frexp gives a mantissa in [0.5, 1); the binary exponent of the number is one less.
  int64_t exponent = e - 1;
  // A base from 1 up to 2 has exponent 0 and passes for any count; base 2 passes with 2048
  // positions and is refused with 2049.
  return (exponent < 0 ? -exponent : exponent) * int64_t{positions} > 2048;
}

std::optional<double> NpvSum::Result() const {
  return Finite(sum_);
}

namespace {

uint16_t HighWord(double v) {
  // Sign cleared, this keeps the exponent and the top four mantissa bits, so 0x10 in the word is a
  // factor of two.
  return static_cast<uint16_t>(std::bit_cast<uint64_t>(std::fabs(v)) >> 48);
}

}  // namespace

IrrResult IrrSearch(double guess, double first, std::span<const double> rest) {
  IrrResult err;
  double last_sign = 0;
  for (double v : rest)
    if (v != 0) last_sign = v;
  const double tolerance = std::fabs(first) * 1e-7;
  double g = guess < -1 ? 0.0 : guess;
  int damped = 0;
  FaultWatch watch;
  for (int cycle = 0; cycle < kIrrCycles; ++cycle) {
    for (int pass = 0; pass < 41; ++pass) {
      double d = 1.0 / (1.0 + g);
      double npv = first;
      double slope = 0;
      double power = d;  // d^i
      double i = 1;
      for (double v : rest) {
        npv += v * power;
        // The slope of the present value in g: -sum i * v_i * d^(i + 1).
        slope -= i * v * power * d;
        power *= d;
        i += 1;
      }
      if (!std::isfinite(npv) || !std::isfinite(slope) || watch.Faulted()) return err;
      // The value is at least roughly eight times the slope, so a Newton step would leap too far.
      // Go halfway to -1 instead; five such passes in a row end the search.
      if (static_cast<int>(HighWord(npv)) - 0x30 > static_cast<int>(HighWord(slope))) {
        g = (g - 1.0) / 2.0;
        if (++damped == 5) return IrrResult{IrrResult::MinusOne, -1};
        continue;
      }
      damped = 0;
      double next = g - npv / slope;
      if (!std::isfinite(next)) return err;
      bool take = false;
      if (next < -1) {
        if (g <= -1)
          take = true;
        else
          g = (g - 1.0) / 2.0;
      } else if (g < -1) {
        g = (g - 1.0) / 2.0;
      } else if (next > -0.9 || g < -0.9) {
        // With a positive last flow the present value falls as g rises just above -1, so moving
        // that way finds a usable slope.
        if (slope < 0)
          take = true;
        else if (last_sign > 0)
          g = (g - 1.0) / 2.0;
        else
          g = g + (g + 1.0) / 2.0;
      } else {
        g = (g - 1.0) / 2.0;
      }
      if (take) {
        // The tolerance tests the value at g, but the rate returned is one Newton step further.
        if (std::fabs(npv) < tolerance) return IrrResult{IrrResult::Rate, next};
        g = next;
      }
    }
    if (g < -1) return err;
    g = -1.4426950408889634;
  }
  return err;
}

}  // namespace sheetrun::formula
