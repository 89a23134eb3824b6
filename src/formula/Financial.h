#pragma once
// The financial @functions as functions on doubles. Nothing (std::nullopt) stands for ERR.
#include <cstdint>
#include <optional>
#include <span>

namespace sheetrun::formula {

std::optional<double> Pmt(double principal, double rate, double periods);
std::optional<double> Pv(double payment, double rate, double periods);
std::optional<double> Fv(double payment, double rate, double periods);
std::optional<double> Rate(double future_value, double present_value, double periods);
std::optional<double> Term(double payment, double rate, double future_value);
std::optional<double> Cterm(double rate, double future_value, double present_value);
std::optional<double> Sln(double cost, double salvage, double life);
std::optional<double> Syd(double cost, double salvage, double life, double period);
std::optional<double> Ddb(double cost, double salvage, double life, double period);

// @NPV's refusal test before any power is computed: 1 + rate = 0, or powers that would leave
// the range of doubles over this many positions.
bool NpvRefuses(double rate, int32_t positions);

// Accumulates v_i / (1 + rate)^i for i = 1, 2, ...
class NpvSum {
 public:
  explicit NpvSum(double rate) : base_(1.0 + rate) {}
  void Add(double v) {
    power_ *= base_;
    sum_ += v / power_;
  }
  void AddZero() { power_ *= base_; }
  std::optional<double> Result() const;

 private:
  double base_;
  double power_ = 1.0;
  double sum_ = 0.0;
};

struct IrrResult {
  enum Kind { Rate, MinusOne, Err } kind = Err;
  double rate = 0;
};

// The restarts of the search are bounded; reaching the bound gives ERR.
inline constexpr int kIrrCycles = 30;

// @IRR's search: first is v0 (not zero, already made negative), rest are the later flows in
// order, last_sign the sign of the last non-zero later flow.
IrrResult IrrSearch(double guess, double first, std::span<const double> rest);

}  // namespace sheetrun::formula
