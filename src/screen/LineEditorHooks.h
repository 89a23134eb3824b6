#pragma once
// What the line editor asks of other parts: the evaluation of a typed text (F9, number prompts)
// and, for cell entry, the field over the cell pointer.
#include <string>
#include <string_view>

#include "screen/FormatSettings.h"
#include "screen/PromptArea.h"

namespace sheetrun::screen {

struct EditValue {
  enum class Kind { kInvalid, kNumber, kText, kErr, kNA };
  Kind kind = Kind::kInvalid;  // kInvalid: the text is no formula
  double number = 0;
  std::string text;
};

class EditEvaluator {
 public:
  virtual ~EditEvaluator() = default;
  // The text evaluated as a formula.
  virtual EditValue Evaluate(std::string_view text) = 0;
  // A number as the panel shows it: general format, trailing zeros dropped, in 12 positions.
  virtual std::string GeneralText(double value) = 0;
};

// Until the formula engine's text evaluation is wired: plain numbers only.
class PlainNumberEvaluator : public EditEvaluator {
 public:
  PlainNumberEvaluator() : settings_(default_settings_) {}
  explicit PlainNumberEvaluator(const FormatSettings& settings) : settings_(settings) {}
  EditValue Evaluate(std::string_view text) override;
  std::string GeneralText(double value) override;

 private:
  FormatSettings default_settings_;
  const FormatSettings& settings_;
};

// A number as the cell line shows it: general format, trailing zeros dropped, 12 positions,
// blanks trimmed.
std::string GeneralNumberText(double value, const FormatSettings& settings);

// A number as an edit of its cell starts with it: the shortest text that the number reader turns
// back into the same double, with the settings' decimal point. The cell line's general format
// rounds to what fits 12 positions, and an edit that begins there stores another number.
std::string EditNumberText(double value, const FormatSettings& settings);

class InCellEditing {
 public:
  virtual ~InCellEditing() = default;
  // The field over the cell pointer for a text of this length: the column width, widened over
  // the empty columns to its right up to the window's edge, and at least two positions longer
  // than the text.
  virtual EditField Field(int text_length) = 0;
  // The edit leaves the cell (it ended, or F2 moved it to the panel): the cell's row is drawn
  // again.
  virtual void Leave() = 0;
};

}  // namespace sheetrun::screen
