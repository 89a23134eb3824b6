#pragma once
// A number as the readers and the pure parts of the engine hand it over: an Integer (16-bit), a
// Long (32-bit), a Real, or ERR.
#include <cstdint>

namespace sheetrun::formula {

struct Number {
  enum Type : uint8_t { Integer, Long, Real, Err } type = Err;
  int32_t whole = 0;  // Integer and Long
  double real = 0;    // Real

  static Number MakeInteger(int v) { return Number{Integer, v, 0}; }
  static Number MakeLong(int32_t v) { return Number{Long, v, 0}; }
  static Number MakeReal(double v) { return Number{Real, 0, v}; }
  static Number MakeErr() { return Number{}; }
  bool IsErr() const { return type == Err; }
  double AsDouble() const { return type == Real ? real : static_cast<double>(whole); }
};

}  // namespace sheetrun::formula
