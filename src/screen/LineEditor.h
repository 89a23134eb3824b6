#pragma once
// The one place where a line of text is typed: prompt answers, numbers and cell contents. The
// text is the current temporary string; EditLine edits it and leaves the result there (and pops
// it when the edit is cancelled).
#include <cstdint>
#include <string>

#include "cells/TextBuilder.h"
#include "screen/KeyInput.h"
#include "screen/LineEditorHooks.h"
#include "screen/PromptArea.h"
#include "screen/PromptPanel.h"
#include "screen/Video.h"

namespace sheetrun::screen {

// How an edit begins.
namespace edit_start {
constexpr int16_t kDefault = 1;       // 1 or more: a default that the first character replaces
constexpr int16_t kStepping = 2;      // as 1, and Left or Right end the edit and are handed back
constexpr int16_t kNewEntry = 0;      // edited from its end; characters are inserted
constexpr int16_t kEditDefault = -1;  // a default being edited (after F2 or the first character)
constexpr int16_t kEditFirst = -43;   // as kEdit, the cursor on the first character
constexpr int16_t kEdit = -44;        // an existing text (EDIT mode)
}  // namespace edit_start

// EditResult
constexpr int16_t kEditDone = 0;        // Enter with a text
constexpr int16_t kEditEmpty = 1;       // Enter on an empty text
constexpr int16_t kEditCancelled = -1;  // Esc on an empty text, Esc when nothing may be cleared,
                                        // Ctrl+Break

struct EditOptions {
  int16_t edit_first = 1;     // the first position the cursor may reach (after a fixed start)
  bool locked = false;        // the text cannot be cleared and the cursor does not move left
  bool integer_only = false;  // Enter takes only a text that evaluates to an integer
  InCellEditing* in_cell = nullptr;  // cell entry over the cell pointer's field
};

class LineEditor {
 public:
  static constexpr int kMaxLength = 240;
  static constexpr int kEditContentsMsg = 244;  // "Edit contents:"

  LineEditor(KeyInput& keys, Video& video, cells::TextBuilder& builder, ErrorBell& bell,
             PromptPanel& panel, PromptArea& area);

  void SetEvaluator(EditEvaluator& evaluator) { evaluator_ = &evaluator; }
  EditEvaluator& Evaluator() { return *evaluator_; }

  int16_t EditLine(int16_t start, const EditOptions& options = {});

  // The state of the edit in progress (1-based positions).
  int16_t edit_cursor = 1;
  int16_t edit_end = 1;  // text length + 1
  int16_t edit_first = 1;
  int16_t edit_locked = 0;
  int16_t first_visible = 1;
  // An entry is being typed (macro text reads "/X" as a command only outside one).
  bool editing = false;
  // The pointer key that ended the last edit and was handed back; 0 when none.
  KeyCode handed_back_key = key::kNone;

  // The text being edited (during an edit, for the hooks).
  const std::string& Text() const { return text_; }

 private:
  enum class Outcome { kGoOn, kEnd, kCancel };

  Outcome OnKey(KeyCode code);
  Outcome OnPointerKey(KeyCode code);
  Outcome HandBack(KeyCode code);
  Outcome EndWithText();
  void OnCharacter(uint8_t c);
  void OnF2();
  void OnF9();
  bool MoveLeft();
  bool MoveRight();
  bool IsIntegerText();
  void SetCursor(int position);
  void Draw();
  int Length() const { return static_cast<int>(text_.size()); }
  bool HasDefault() const { return mode_ >= 1; }

  KeyInput& keys_;
  Video& video_;
  cells::TextBuilder& builder_;
  ErrorBell& bell_;
  PromptPanel& panel_;
  PromptArea& area_;
  PlainNumberEvaluator plain_evaluator_;
  EditEvaluator* evaluator_ = &plain_evaluator_;

  std::string text_;
  int16_t mode_ = 0;
  bool integer_only_ = false;
  InCellEditing* in_cell_ = nullptr;
  bool own_prompt_ = false;  // the edit showed the prompt area itself (and closes it)
};

}  // namespace sheetrun::screen
