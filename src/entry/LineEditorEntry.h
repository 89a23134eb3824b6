/*
 * Adapts the editor and the evaluator to the interfaces each side expects. EntryLineEditor carries
 * the entry's string onto the text builder, lets the line editor work on it there and copies the
 * outcome back. EntryEvaluation translates an EntryValue into the editor's own value kinds. Both
 * classes hold references, not copies, so the objects they are built with must outlive them.
 */
#pragma once
// The line editor as cell entry uses it, and the formula engine's evaluation of a typed text
// serving the editor's F9 and the number prompts.
#include <cstdint>
#include <string>

#include "cells/TextBuilder.h"
#include "entry/CellEntry.h"
#include "screen/KeyInput.h"
#include "screen/LineEditor.h"

namespace sheetrun::entry {

class EntryLineEditor : public EntryEditor {
 public:
  // in_cell: the field over the cell pointer, used when the entry asks for in-cell editing.
  EntryLineEditor(screen::LineEditor& editor, screen::KeyInput& keys, cells::TextBuilder& builder,
                  screen::InCellEditing* in_cell = nullptr)
      : editor_(editor), keys_(keys), builder_(builder), in_cell_(in_cell) {}

  int16_t EditEntry(std::string& text, int16_t start, bool in_cell) override {
    builder_.PushText(text);
    screen::EditOptions options;
    // If no field was given at construction, in_cell_ is null and that null is what the editor
    // receives.
    if (in_cell) options.in_cell = in_cell_;
    const int16_t result = editor_.EditLine(start, options);
    // After a cancel, text keeps what it held on entry; with any other result it is replaced by
    // the edited line.
    if (result != screen::kEditCancelled) {
      // The text is copied out first, because the pop takes it off the builder.
      text.assign(builder_.TopText());
      builder_.Pop();
    }
    return result;
  }
  void SetOverwriteMode(bool on) override { keys_.overwrite_mode = on ? 1 : 0; }
  void CancelKeyRepeat() override { keys_.repeat_count = 0; }

 private:
  screen::LineEditor& editor_;
  screen::KeyInput& keys_;
  cells::TextBuilder& builder_;
  screen::InCellEditing* in_cell_;
};

class EntryEvaluation : public screen::EditEvaluator {
 public:
  explicit EntryEvaluation(EntryEvaluator& evaluator) : evaluator_(evaluator) {}

  screen::EditValue Evaluate(std::string_view text) override {
    screen::EditValue out;
    EntryValue value;
    // A failed evaluation returns the default EditValue, without looking at the value.
    if (!evaluator_.Evaluate(text, value)) return out;
    switch (value.type) {
      case EntryValue::Type::kNumber:
        out.kind = screen::EditValue::Kind::kNumber;
        out.number = value.number;
        break;
      // Whole numbers and reals both reach the editor as kNumber.
      case EntryValue::Type::kLong:
        out.kind = screen::EditValue::Kind::kNumber;
        out.number = value.whole;
        break;
      case EntryValue::Type::kText:
        out.kind = screen::EditValue::Kind::kText;
        out.text = value.text;
        break;
      case EntryValue::Type::kErr:
        out.kind = screen::EditValue::Kind::kErr;
        break;
      case EntryValue::Type::kNA:
        out.kind = screen::EditValue::Kind::kNA;
        break;
    }
    return out;
  }
  std::string GeneralText(double value) override { return evaluator_.GeneralText(value); }

 private:
  EntryEvaluator& evaluator_;
};

}  // namespace sheetrun::entry
