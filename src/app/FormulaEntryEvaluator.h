#pragma once
// A typed entry evaluated by the formula engine: the text goes onto the value stack, the engine
// replaces it by its value, and the value comes back as an entry value.
#include <string>
#include <string_view>

#include "cells/TextBuilder.h"
#include "entry/CellEntry.h"
#include "entry/StoreEntry.h"
#include "formula/TextEvaluator.h"
#include "screen/FormatSettings.h"
#include "screen/LineEditorHooks.h"

namespace sheetrun::app {

class FormulaEntryEvaluator : public entry::EntryEvaluator {
 public:
  FormulaEntryEvaluator(formula::TextEvaluator& typed, cells::TextBuilder& text,
                        const screen::FormatSettings& settings)
      : typed_(typed), text_(text), settings_(settings) {}

  bool Evaluate(std::string_view entry, entry::EntryValue& value) override {
    text_.PushText(entry);
    const int stopped_at = typed_.EvaluateText();
    if (stopped_at == 0) value = entry::EntryStore::FromLevel(text_.Stack());
    text_.Pop();
    return stopped_at == 0;
  }
  std::string GeneralText(double value) override {
    return screen::GeneralNumberText(value, settings_);
  }

 private:
  formula::TextEvaluator& typed_;
  cells::TextBuilder& text_;
  const screen::FormatSettings& settings_;
};

}  // namespace sheetrun::app
