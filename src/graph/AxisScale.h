#pragma once
// The scale of one axis: its limits moved to whole steps, the step, the divisor the tick labels
// are shown divided by and the indicator that says so ("(Thousands)"), and the ticks.
#include <cstdint>
#include <string>

namespace sheetrun::graph {

struct AxisScale {
  double lower = 0;
  double upper = 1;
  double step = 0.1;
  double divisor = 1;
  std::string indicator;  // empty: none

  // How many steps lie between the limits; at least 1 and never more than kMaxSteps, so a step
  // below the limits' precision still gives a bounded count.
  static constexpr int64_t kMaxSteps = 1000;
  int64_t StepCount() const;
  // Tick k (0..StepCount()) as lower + k x step: no sum that stops growing.
  double Tick(int64_t k) const { return lower + static_cast<double>(k) * step; }
  // Whether the limits and the step can be drawn (finite, upper above lower, a step above 0).
  bool Drawable() const;
};

struct ScaleInput {
  bool manual = false;
  double manual_lower = 0, manual_upper = 0;
  // The smallest and largest value taking part (ignored when manual).
  double smallest = 0, largest = 0;
  bool bar = false;  // the Bar type always shows 0
};

// ComputeScale: the limits, indicator, divisor and step of an axis.
AxisScale ComputeScale(const ScaleInput& input);

}  // namespace sheetrun::graph
