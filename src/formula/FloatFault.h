#pragma once
// Arithmetic faults (invalid operation, division by zero, overflow) are found by looking at the
// floating-point exception flags and at the results after the operations that can fault; a
// value that is not finite never leaves an operation as a number.
#include <cfenv>
#include <cmath>
#include <optional>

namespace sheetrun::formula {

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Watches one computation: clears the fault flags when made, tells afterwards whether the
// computation raised any of them.
class FaultWatch {
 public:
  FaultWatch() { std::feclearexcept(kFaultFlags); }
  bool Faulted() const { return std::fetestexcept(kFaultFlags) != 0; }
};

// A result, or nothing when the computation faulted or the result is not a finite number.
inline std::optional<double> Checked(const FaultWatch& watch, double v) {
  if (!std::isfinite(v) || watch.Faulted()) return std::nullopt;
  return v;
}

inline std::optional<double> Finite(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace sheetrun::formula
