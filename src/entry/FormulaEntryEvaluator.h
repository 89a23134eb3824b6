#pragma once
// A typed entry's evaluation by the formula engine: the text is put on the value stack and
// replaced by its value, which is read back as an entry value.
#include <string>
#include <string_view>

#include "cells/TextBuilder.h"
#include "entry/CellEntry.h"
#include "formula/TextEvaluator.h"
#include "screen/LineEditorHooks.h"

namespace sheetrun::entry {

class FormulaEntryEvaluator : public EntryEvaluator {
 public:
  FormulaEntryEvaluator(formula::TextEvaluator& evaluator, cells::TextBuilder& builder,
                        const screen::FormatSettings& settings)
      : evaluator_(evaluator), builder_(builder), settings_(settings) {}

  bool Evaluate(std::string_view text, EntryValue& value) override {
    const int level = builder_.Stack().Top();
    builder_.PushText(text);
    const bool ok = evaluator_.EvaluateText() == 0;
    if (ok) value = EntryStore::FromLevel(builder_.Stack());
    builder_.Stack().SetTop(level);
    return ok;
  }
  std::string GeneralText(double value) override {
    return screen::GeneralNumberText(value, settings_);
  }
  std::string EditText(double value) override { return screen::EditNumberText(value, settings_); }

 private:
  formula::TextEvaluator& evaluator_;
  cells::TextBuilder& builder_;
  const screen::FormatSettings& settings_;
};

}  // namespace sheetrun::entry
