/*
 * Fits a linear regression by least squares and writes its report to the worksheet. Run gathers
 * the ranges and the intercept choice in the settings; Go checks them, reads the matrices, calls
 * FitRegression and passes the result to WriteReport. All of Go's checks come before the first
 * store, so a rejected input leaves the cells as they were.
 */
#include "data/Regression.h"

#include <cmath>

#include "data/MatrixCells.h"
#include "formula/FloatFault.h"

namespace sheetrun::data {

// Expects one y for each row of x and at least one degree of freedom; Go checks both. For x = 1,
// 2, 3 and y = 3, 5, 7 the means are 2 and 5, the normal matrix is 2 and xy is 4, so the slope is
// 4 / 2 = 2 and the constant 5 - 2 * 2 = 1.
std::optional<RegressionResult> FitRegression(const Matrix& x, const std::vector<double>& y,
                                              bool zero_intercept) {
  const int n = x.rows, k = x.columns;
  formula::FaultWatch watch;
  RegressionResult r;
  r.observations = n;
  // A constant held at zero is not estimated, which frees one degree: 5 rows and 1 X column give
  // 3, or 4 with a zero intercept.
  r.degrees_of_freedom = n - k - 1 + (zero_intercept ? 1 : 0);
  // With the constant computed, the normal equations of the slopes are those of the data less
  // their means: the same coefficients as the full normal matrix gives, with far less rounding.
  std::vector<double> mean_x(static_cast<size_t>(k), 0.0);
  double mean_y = 0;
  // With a zero intercept the means stay 0, and the same sums below then use the raw data.
  if (!zero_intercept) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < k; ++j) mean_x[static_cast<size_t>(j)] += x.At(i, j);
      mean_y += y[static_cast<size_t>(i)];
    }
    for (double& m : mean_x) m /= n;
    mean_y /= n;
  }
  Matrix normal(k, k);
  std::vector<double> xy(static_cast<size_t>(k), 0.0);
  for (int i = 0; i < n; ++i) {
    const double dy = y[static_cast<size_t>(i)] - mean_y;
    for (int a = 0; a < k; ++a) {
      const double da = x.At(i, a) - mean_x[static_cast<size_t>(a)];
      xy[static_cast<size_t>(a)] += da * dy;
      for (int b = 0; b <= a; ++b)
        normal.At(a, b) += da * (x.At(i, b) - mean_x[static_cast<size_t>(b)]);
    }
  }
  // The matrix is symmetric and only its lower half was summed, so the upper half is copied from
  // it.
  for (int a = 0; a < k; ++a)
    for (int b = a + 1; b < k; ++b) normal.At(a, b) = normal.At(b, a);
  // No inverse means the X columns do not determine the slopes, as when one column is twice
  // another, or holds only the value 2 while the constant is computed.
  const std::optional<Matrix> inverse = Invert(normal);
  if (!inverse) return std::nullopt;
  r.coefficients.assign(static_cast<size_t>(k), 0.0);
  for (int a = 0; a < k; ++a)
    for (int b = 0; b < k; ++b)
      r.coefficients[static_cast<size_t>(a)] += inverse->At(a, b) * xy[static_cast<size_t>(b)];
  if (!zero_intercept) {
    // The fitted plane passes through the point of means, which gives the constant once the slopes
    // are known.
    r.constant = mean_y;
    for (int j = 0; j < k; ++j)
      r.constant -= r.coefficients[static_cast<size_t>(j)] * mean_x[static_cast<size_t>(j)];
  }
  // The residuals themselves, which cannot sum to less than 0 as the difference of two large
  // sums can; a fit exact but for rounding is exact.
  double residual = 0, squares = 0, total = 0, sum_y = 0;
  // Equal y values leave nothing to explain. The flag catches them even where rounding in the mean
  // leaves total a little above 0.
  bool constant_y = true;
  for (int i = 0; i < n; ++i) {
    const double yi = y[static_cast<size_t>(i)];
    double estimate = r.constant;
    for (int j = 0; j < k; ++j) estimate += r.coefficients[static_cast<size_t>(j)] * x.At(i, j);
    residual += (yi - estimate) * (yi - estimate);
    squares += yi * yi;
    sum_y += yi;
    constant_y = constant_y && yi == y[0];
  }
  // The limit is relative to the size of the data: errors of about 1e-12 of the y values count as
  // rounding.
  if (residual <= squares * 1e-24) residual = 0;
  const double mean = sum_y / n;
  for (int i = 0; i < n; ++i)
    total += (y[static_cast<size_t>(i)] - mean) * (y[static_cast<size_t>(i)] - mean);
  // The squared error is shared over the degrees of freedom: a residual of 6 with 3 degrees gives
  // 2.
  const double variance = residual / r.degrees_of_freedom;
  r.y_error = std::sqrt(variance);
  // Total is taken about the mean even with a zero intercept, so R squared can be negative there.
  // For constant y it is not set here.
  if (!constant_y && total > 0) r.r_squared = 1 - residual / total;
  r.coefficient_errors.resize(static_cast<size_t>(k));
  // Rounding could leave a diagonal element just below 0, whose square root would be NaN; fmax
  // holds it at 0.
  for (int j = 0; j < k; ++j)
    r.coefficient_errors[static_cast<size_t>(j)] =
        std::sqrt(variance * std::fmax(0.0, inverse->At(j, j)));
  // The watch was opened before the first sum, so a fault it reports discards the whole result.
  if (watch.Faulted()) return std::nullopt;
  return r;
}

bool DataRegression::Run() {
  for (;;) {
    const int code = screen_.Menu(kMenu);
    if (code <= 0) return false;
    cells::CellRange range;
    switch (code) {
      case 1:
        // A prompt that is left keeps the earlier range.
        if (screen_.PointRange(kMsgX, IsSet(settings_.x) ? &settings_.x : nullptr, range))
          settings_.x = range;
        break;
      case 2:
        if (screen_.PointRange(kMsgY, IsSet(settings_.y) ? &settings_.y : nullptr, range))
          settings_.y = range;
        break;
      case 3:
        if (screen_.PointRange(kMsgOutput, IsSet(settings_.output) ? &settings_.output : nullptr,
                               range))
          settings_.output = range;
        break;
      case 4: {
        // Any answer but 1 or 2 leaves the intercept as it was.
        const int choice = screen_.Menu(kInterceptMenu);
        if (choice == 1) settings_.intercept = Intercept::kCompute;
        if (choice == 2) settings_.intercept = Intercept::kZero;
        break;
      }
      case 5:
        settings_.x = settings_.y = settings_.output = cells::CellRange{};
        settings_.intercept = Intercept::kCompute;
        break;
      case 6:
        // Only unset ranges keep the menu open; a finished run ends it, and so does one stopped
        // with a message.
        if (Go() != GoResult::kNotReady) return true;
        break;
      case 7:
        return true;
      default:
        break;
    }
  }
}

DataRegression::GoResult DataRegression::Go() {
  if (!IsSet(settings_.x) || !IsSet(settings_.y) || !IsSet(settings_.output)) {
    screen_.ErrorBeep();
    return GoResult::kNotReady;
  }
  const cells::CellRange xr = cells::NormalizeRange(settings_.x);
  const cells::CellRange yr = cells::NormalizeRange(settings_.y);
  const std::optional<Matrix> x = ReadMatrix(cells_, xr);
  if (!x || x->columns > kMaxXColumns) {
    screen_.ShowMessageNo(kMsgInvalidX);
    return GoResult::kStopped;
  }
  const std::optional<Matrix> y = ReadMatrix(cells_, yr);
  if (!y || y->columns != 1 || y->rows != x->rows) {
    screen_.ShowMessageNo(kMsgInvalidY);
    return GoResult::kStopped;
  }
  const bool zero = settings_.intercept == Intercept::kZero;
  const int n = x->rows, k = x->columns;
  // Three rows with two X columns leave 3 - 2 - 1 = 0 degrees and are refused, but pass with a
  // zero intercept, which leaves 1.
  if (n - k - 1 + (zero ? 1 : 0) < 1) {
    screen_.ShowMessageNo(kMsgTooFew);
    return GoResult::kStopped;
  }
  const cells::CellRange out = cells::NormalizeRange(settings_.output);
  // Only the top left corner of the output range matters. Coefficients start two columns right of
  // it, so three X columns need five columns.
  const cells::CellRef at{out.first_column, out.first_row};
  // The report reaches four columns, or one more than the X columns, and nine rows.
  if (!BlockAt(cells_, at, 9, std::max(4, k + 2))) {
    screen_.ShowMessageNo(kMsgInvalidOutput);
    return GoResult::kStopped;
  }
  screen_.ShowWait(true);
  const std::optional<RegressionResult> result = FitRegression(*x, y->values, zero);
  if (!result) {
    // The wait sign must go off on this way out as well.
    screen_.ShowWait(false);
    screen_.ShowMessageNo(kMsgSingular);
    return GoResult::kStopped;
  }
  WriteReport(*result, at);
  screen_.ShowWait(false);
  screen_.Redraw();
  return GoResult::kDone;
}

// Places everything by column and row offsets from the corner. It stops at the first refused store
// and returns false; cells already written stay.
bool DataRegression::WriteReport(const RegressionResult& r, cells::CellRef at) {
  const int c = at.column, row = at.row;
  struct Label {
    int dc, dr;
    const char* text;
  };
  static constexpr Label kLabels[] = {{1, 0, "Regression Output:"},  {0, 1, "Constant"},
                                      {0, 2, "Std Err of Y Est"},    {0, 3, "R Squared"},
                                      {0, 4, "No. of Observations"}, {0, 5, "Degrees of Freedom"},
                                      {0, 7, "X Coefficient(s)"},    {0, 8, "Std Err of Coef."}};
  // True means stop. An outcome without a message number ends the report silently.
  auto refused = [&](entry::StoreOutcome out) {
    if (out == entry::StoreOutcome::kStored) return false;
    if (const int msg = entry::MessageOf(out); msg != 0) screen_.ShowMessageNo(msg);
    return true;
  };
  for (const Label& l : kLabels) {
    // A fixed label that may not be changed keeps its own text.
    if (cells_.Read(c + l.dc, row + l.dr).IsFixedLabel() &&
        cells_.WouldStore(c + l.dc, row + l.dr, true) != entry::StoreOutcome::kStored)
      continue;
    // The leading apostrophe is the label prefix, put before each text.
    if (refused(cells_.StoreEntry(c + l.dc, row + l.dr,
                                  entry::EntryValue::Text(std::string("'") + l.text))))
      return false;
  }
  // Returns true on refusal, like the helper it uses. A value that is absent or not finite is
  // written as ERR.
  auto number = [&](int dc, int dr, std::optional<double> v) {
    return refused(cells_.StoreEntry(
        c + dc, row + dr,
        v && std::isfinite(*v) ? entry::EntryValue::Number(*v) : entry::EntryValue::Err()));
  };
  // The chain stops at the first refusal, so later figures are not attempted.
  if (number(3, 5, r.degrees_of_freedom) || number(3, 4, r.observations) ||
      number(3, 1, r.constant) || number(3, 2, r.y_error) || number(3, 3, r.r_squared))
    return false;
  for (size_t j = 0; j < r.coefficients.size(); ++j) {
    // Each X column has its coefficient in row offset 7 and the error below it; the third one
    // stands at column offset 4.
    const int dc = 2 + static_cast<int>(j);
    if (number(dc, 7, r.coefficients[j]) || number(dc, 8, r.coefficient_errors[j])) return false;
  }
  return true;
}

}  // namespace sheetrun::data
