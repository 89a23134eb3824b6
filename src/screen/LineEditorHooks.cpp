#include "screen/LineEditorHooks.h"

#include <cmath>
#include <cstdio>

#include "formula/Readers.h"

namespace sheetrun::screen {

EditValue PlainNumberEvaluator::Evaluate(std::string_view text) {
  EditValue value;
  const formula::Number n = formula::ReadNumber(text, formula::ReaderSettings{});
  if (text.empty() || n.IsErr()) return value;
  value.kind = EditValue::Kind::kNumber;
  value.number = n.AsDouble();
  return value;
}

std::string PlainNumberEvaluator::GeneralText(double value) { return PlainGeneralText(value); }

std::string PlainGeneralText(double value, int positions) {
  if (!std::isfinite(value)) return std::string(static_cast<size_t>(positions), '*');
  char buffer[64];
  // Fewer significant digits until the text fits; the exponent in the program's own form.
  for (int digits = 15; digits >= 1; --digits) {
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    std::string text = buffer;
    const size_t e = text.find('E');
    if (e != std::string::npos) {
      // "1.5E+015" or "1.5E+15" -> "1.5E+15": at least two exponent digits, no more.
      std::string mantissa = text.substr(0, e);
      const char sign = text[e + 1];
      std::string digits_part = text.substr(e + 2);
      while (digits_part.size() > 2 && digits_part[0] == '0') digits_part.erase(0, 1);
      text = mantissa + 'E' + sign + digits_part;
    }
    if (static_cast<int>(text.size()) <= positions) return text;
  }
  return std::string(static_cast<size_t>(positions), '*');
}

}  // namespace sheetrun::screen
