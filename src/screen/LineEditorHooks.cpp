/*
 * Converts between typed text and numbers for the line editor, following the decimal point,
 * thousands and currency characters of the settings. Evaluation goes through the formula number
 * reader. Going back, one path gives text cut to a 12-position display field and the other keeps
 * full precision for editing.
 */
#include "screen/LineEditorHooks.h"

#include <charconv>

#include "formula/Readers.h"
#include "screen/FormatNumber.h"
#include "screen/FormatWords.h"

namespace sheetrun::screen {

namespace {

constexpr int kGeneralWidth = 12;

}  // namespace

EditValue PlainNumberEvaluator::Evaluate(std::string_view text) {
  EditValue value;
  formula::ReaderSettings readers;
  readers.decimal_point = settings_.decimal_point_char;
  readers.thousands = settings_.thousands_char;
  readers.currency = std::string(1, settings_.currency_symbol);
  const formula::Number n = formula::ReadNumber(text, readers);
  // Empty or unreadable text returns the default value, whose kind is kInvalid.
  if (text.empty() || n.IsErr()) return value;
  value.kind = EditValue::Kind::kNumber;
  value.number = n.AsDouble();
  return value;
}

std::string PlainNumberEvaluator::GeneralText(double value) {
  return GeneralNumberText(value, settings_);
}

std::string EditNumberText(double value, const FormatSettings& settings) {
  char digits[32];
  // Without a format or precision, to_chars writes the shortest digits that read back as the same
  // double: 0.1 + 0.2 gives 0.30000000000000004. It always writes '.' and 'e', hence the
  // replacements below.
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  if (error != std::errc()) return GeneralNumberText(value, settings);
  std::string text(digits, end);
  for (char& c : text) {
    if (c == '.') c = settings.decimal_point_char;
    if (c == 'e') c = 'E';
  }
  return text;
}

std::string GeneralNumberText(double value, const FormatSettings& settings) {
  char field[kGeneralWidth];
  NumberFormatter(settings).FormatNumber(value, format_a::kGeneral, format_b::kDropZeros,
                                         kGeneralWidth, field);
  // The view takes its length from the constant, so the field needs no terminating zero.
  std::string_view shown(field, kGeneralWidth);
  const size_t first = shown.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = shown.find_last_not_of(' ');
  return std::string(shown.substr(first, last - first + 1));
}

}  // namespace sheetrun::screen
