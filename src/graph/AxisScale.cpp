/*
 * Turns data or manual limits into round axis limits, a step and a label divisor. ComputeScale
 * settles the raw limits first, as the divisor and then the step are derived from them. Its result
 * may still fail Drawable, for instance with infinite data, and StepCount then answers 1.
 */
#include "graph/AxisScale.h"

#include <cmath>

namespace sheetrun::graph {

int64_t AxisScale::StepCount() const {
  if (!Drawable()) return 1;
  // Rounds to the nearest count, so a quotient of 9.9999 from inexact steps still counts 10.
  const double steps = std::floor((upper - lower) / step + 0.5);
  if (!(steps >= 1)) return 1;
  return steps > static_cast<double>(kMaxSteps) ? kMaxSteps : static_cast<int64_t>(steps);
}

bool AxisScale::Drawable() const {
  return std::isfinite(lower) && std::isfinite(upper) && std::isfinite(step) && step > 0 &&
         upper > lower && std::isfinite(upper - lower);
}

AxisScale ComputeScale(const ScaleInput& input) {
  AxisScale s;
  double lower = input.manual ? input.manual_lower : input.smallest;
  double upper = input.manual ? input.manual_upper : input.largest;
  if (!input.manual) {
    if (upper > 0) upper *= 1.05;
    if (lower < 0) lower *= 1.05;
  }
  if (input.bar) {
    if (lower > 0) lower = 0;
    if (upper < 0) upper = 0;
  }
  if (!(lower < upper)) upper = lower + 1;

  const double m = std::fmax(std::fabs(upper), std::fabs(lower));
  int e = 0;
  // The factor 1.17 switches early: 855 already gives 1000.35, so e = 3 and thousands.
  if (m > 0 && std::isfinite(m)) e = static_cast<int>(std::floor(std::log10(1.17 * m)));
  if (e >= -4 && e <= 2) {
    s.divisor = 1;
  } else if (e >= 3 && e <= 5) {
    s.divisor = 1000;
    s.indicator = "(Thousands)";
  } else if (e >= 6 && e <= 8) {
    s.divisor = 1000000;
    s.indicator = "(Millions)";
  } else {
    if (e > 9) e = e / 3 * 3;
    s.divisor = std::pow(10.0, e);
    s.indicator = "(Times 10E" + std::to_string(e) + ")";
  }

  const double d = upper - lower;
  const double f = d > 0 && std::isfinite(d) ? std::log10(d) : 0;
  const double g = std::floor(f);
  const double h = f - g;
  double factor = 1;
  if (h < 0.333333333) {
    factor = 0.1;
  } else if (h < 0.5) {
    factor = 0.2;
  } else if (h < 0.6666666) {
    factor = 0.5;
  }
  s.step = std::pow(10.0, g) * factor;
  // Nearly a whole step is added before flooring: 0 to 10.5 has step 1, and floor(11.49) gives 11.
  s.upper = std::floor((upper + 0.99 * s.step) / s.step) * s.step;
  s.lower = std::floor(lower / s.step) * s.step;
  return s;
}

}  // namespace sheetrun::graph
