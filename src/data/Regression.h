#pragma once
// Data Regression: a multiple linear regression of one Y column on up to sixteen X columns, with
// the intercept computed or forced to zero, written as a labelled report at the output corner.
// Everything is computed before the report is written, so a regression that cannot be computed
// leaves the old report as it was and says why.
#include <optional>
#include <vector>

#include "data/DataCells.h"
#include "data/DataScreen.h"
#include "data/DataSettings.h"
#include "data/MatrixMath.h"

namespace sheetrun::data {

struct RegressionResult {
  int observations = 0;
  int degrees_of_freedom = 0;
  double constant = 0;
  std::vector<double> coefficients;
  std::vector<double> coefficient_errors;
  double y_error = 0;               // the standard error of the Y estimate
  std::optional<double> r_squared;  // none (ERR) when Y is constant
};

// The fit itself, on values in memory: x holds one row per observation. Nothing when the normal
// matrix is singular.
std::optional<RegressionResult> FitRegression(const Matrix& x, const std::vector<double>& y,
                                              bool zero_intercept);

class DataRegression {
 public:
  static constexpr int kMenu = 14;
  static constexpr int kInterceptMenu = 17;
  static constexpr int kMsgX = 162;  // "Enter X range"
  static constexpr int kMsgY = 163;  // "Enter Y range"
  static constexpr int kMsgOutput = 164;
  static constexpr int kMsgSingular = 308;       // "Cannot invert matrix"
  static constexpr int kMsgTooFew = 309;         // "Too few observations for number of variables"
  static constexpr int kMsgInvalidX = 312;       // "Invalid X range"
  static constexpr int kMsgInvalidY = 313;       // "Invalid Y range"
  static constexpr int kMsgInvalidOutput = 234;  // "Invalid Output Range"
  // The work columns 519 to 535 hold the normal matrix of at most this many X columns and the
  // constant.
  static constexpr int kMaxXColumns = 16;

  DataRegression(DataCells& cells, DataScreen& screen, RegressionSettings& settings)
      : cells_(cells), screen_(screen), settings_(settings) {}

  // Menu 14 until Go or Quit (true), or Esc (false).
  bool Run();
  // Go: false when it beeped or a message stopped it (the menu stays for a beep).
  enum class GoResult { kDone, kNotReady, kStopped };
  GoResult Go();

 private:
  // The report; false when a store was refused (its message shown).
  bool WriteReport(const RegressionResult& r, cells::CellRef at);

  DataCells& cells_;
  DataScreen& screen_;
  RegressionSettings& settings_;
};

}  // namespace sheetrun::data
