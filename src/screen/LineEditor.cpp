/*
 * Edits one line of text, key by key, in a worksheet cell or in the prompt area. EditLine takes
 * the text from the builder, then draws and reads a key in turn until OnKey ends or cancels the
 * edit, and pushes the text back unless it was cancelled. Positions count from 1, and the cursor
 * stays between edit_first and edit_end, one past the last character. The start mode, which keys
 * can change on the way, decides whether a key edits the text, replaces it or ends the entry and
 * goes back to the key reader.
 */
#include "screen/LineEditor.h"

#include <algorithm>
#include <cmath>

namespace sheetrun::screen {

namespace {

constexpr int kTabSteps = 5;

}  // namespace

LineEditor::LineEditor(KeyInput& keys, Video& video, cells::TextBuilder& builder, ErrorBell& bell,
                       PromptPanel& panel, PromptArea& area)
    : keys_(keys), video_(video), builder_(builder), bell_(bell), panel_(panel), area_(area) {}

// Call this after each change of length, since edit_end is worked out only here. With "ABC" and
// edit_first 1, edit_end is 4 and a position of 9 becomes 4.
void LineEditor::SetCursor(int position) {
  edit_end = static_cast<int16_t>(Length() + 1);
  edit_cursor = static_cast<int16_t>(
      std::clamp(position, static_cast<int>(edit_first), static_cast<int>(edit_end)));
}

// Works on its own copy, because Draw uses the builder as well. An empty result is still pushed,
// so the caller has a text to pop after every result but kEditCancelled.
int16_t LineEditor::EditLine(int16_t start, const EditOptions& options) {
  text_.assign(builder_.TopText());
  builder_.Pop();
  if (Length() > kMaxLength) text_.resize(kMaxLength);
  mode_ = start;
  integer_only_ = options.integer_only;
  in_cell_ = options.in_cell;
  edit_locked = options.locked ? 1 : 0;
  edit_first = static_cast<int16_t>(std::clamp<int>(options.edit_first, 1, Length() + 1));
  first_visible = edit_first;
  handed_back_key = key::kNone;
  SetCursor(start == edit_start::kEditFirst ? edit_first : Length() + 1);

  // Cell entry in the boxed layout edits in the edit box like a prompt does.
  own_prompt_ = in_cell_ == nullptr && panel_.BoxedLayout() && !area_.BoxOpen();
  // own_prompt_ records that the area was opened here, so that an area the caller opened is not
  // closed at the end.
  if (own_prompt_) area_.Show("");
  const int previous_mode = panel_.ModeNo();
  panel_.DrawModeIndicator(kEditMode);
  video_.ShowCursor();
  editing = true;

  Outcome outcome = Outcome::kGoOn;
  int16_t result = kEditCancelled;
  while (outcome == Outcome::kGoOn) {
    // Drawing comes first because GetKey may wait, and it flushes the screen before it does.
    Draw();
    outcome = OnKey(keys_.GetKey());
  }
  if (outcome == Outcome::kEnd) result = text_.empty() ? kEditEmpty : kEditDone;

  editing = false;
  video_.HideCursor();
  // OnF2 leaves the cell and clears in_cell_, so the cell is not left twice.
  if (in_cell_ != nullptr) in_cell_->Leave();
  if (own_prompt_) area_.Close();
  panel_.DrawModeIndicator(previous_mode);
  panel_.DrawControlPanel();
  if (result != kEditCancelled) builder_.PushText(text_);
  return result;
}

LineEditor::Outcome LineEditor::OnKey(KeyCode code) {
  if (code == key::kBreak) return Outcome::kCancel;
  if (key::IsPointerKey(code)) return OnPointerKey(code);
  if (code >= 32 && code <= 255) {
    OnCharacter(static_cast<uint8_t>(code));
    return Outcome::kGoOn;
  }
  switch (code) {
    case key::kDel:
      if (HasDefault()) {
        bell_.ErrorBeep();
      } else if (edit_cursor < edit_end) {
        text_.erase(static_cast<size_t>(edit_cursor - 1), 1);
        SetCursor(edit_cursor);
      }
      return Outcome::kGoOn;
    case key::kBackspace:
      if (HasDefault()) {
        bell_.ErrorBeep();
      } else if (text_.empty() && mode_ == edit_start::kNewEntry && in_cell_ == nullptr) {
        // Backspace with nothing left to remove gives up a new entry, as Esc does.
        return Outcome::kCancel;
      } else if (edit_cursor > edit_first && edit_locked == 0) {
        // The character before the cursor has index cursor - 2: in "ABCD" with the cursor at 4,
        // index 2 is 'C'.
        text_.erase(static_cast<size_t>(edit_cursor - 2), 1);
        SetCursor(edit_cursor - 1);
      }
      return Outcome::kGoOn;
    case key::kEsc:
      // Esc works in two steps: the first clears the text from edit_first on, and the next finds
      // nothing left there and cancels. A new entry or a locked edit is cancelled at once.
      if (Length() >= edit_first && mode_ != edit_start::kNewEntry && edit_locked == 0) {
        text_.resize(static_cast<size_t>(edit_first - 1));
        if (HasDefault()) mode_ = edit_start::kEditDefault;
        SetCursor(edit_first);
        return Outcome::kGoOn;
      }
      return Outcome::kCancel;
    case key::kF2:
      OnF2();
      return Outcome::kGoOn;
    case key::kF9:
      OnF9();
      return Outcome::kGoOn;
    case key::kEnter:
      if (integer_only_ && !IsIntegerText()) {
        bell_.ErrorBeep();
        return Outcome::kGoOn;
      }
      return Outcome::kEnd;
    default:
      bell_.ErrorBeep();
      return Outcome::kGoOn;
  }
}

// Ends the edit with its text kept; the caller's next GetKey then returns the same key.
LineEditor::Outcome LineEditor::HandBack(KeyCode code) {
  handed_back_key = code;
  keys_.PushBackKey(code, 1);
  return Outcome::kEnd;
}

// False tells the caller that the cursor did not move, and the bell is left to it. A locked edit
// can move right but not left.
bool LineEditor::MoveLeft() {
  if (edit_cursor <= edit_first || edit_locked != 0) return false;
  SetCursor(edit_cursor - 1);
  return true;
}

bool LineEditor::MoveRight() {
  if (edit_cursor >= edit_end) return false;
  SetCursor(edit_cursor + 1);
  return true;
}

// A new entry ends on any pointer key. Over a default only Left and Right have a use, and only
// while stepping; in the other modes the horizontal keys move the cursor.
LineEditor::Outcome LineEditor::OnPointerKey(KeyCode code) {
  const bool left_right = code == key::kLeft || code == key::kRight;
  const bool tab = code == key::kTab || code == key::kBackTab;
  const bool home_end = code == key::kHome || code == key::kEnd;
  if (HasDefault()) {
    if (left_right && mode_ == edit_start::kStepping) return HandBack(code);
    bell_.ErrorBeep();
    return Outcome::kGoOn;
  }
  if (mode_ == edit_start::kNewEntry) return HandBack(code);
  // Editing a text: -44, and -1 and -43, which differ only for the vertical keys.
  if (left_right) {
    if (!(code == key::kLeft ? MoveLeft() : MoveRight())) bell_.ErrorBeep();
  } else if (home_end) {
    if (code == key::kHome && edit_locked != 0) {
      bell_.ErrorBeep();
    } else {
      SetCursor(code == key::kHome ? edit_first : edit_end);
    }
  } else if (tab) {
    bool moved_all = true;
    for (int i = 0; i < kTabSteps; ++i) {
      if (!(code == key::kTab ? MoveRight() : MoveLeft())) {
        // The steps already made stay, and the bell sounds once: from 3 with edit_end 5, Tab goes
        // to 5 and beeps.
        moved_all = false;
        break;
      }
    }
    if (!moved_all) bell_.ErrorBeep();
  } else if (mode_ == edit_start::kEdit) {
    return HandBack(code);
  } else {
    bell_.ErrorBeep();
  }
  return Outcome::kGoOn;
}

void LineEditor::OnCharacter(uint8_t c) {
  if (HasDefault()) {
    // The first character replaces the default as a whole.
    text_.resize(static_cast<size_t>(edit_first - 1));
    mode_ = edit_start::kEditDefault;
    SetCursor(edit_first);
  }
  // Overwriting adds no length, so it comes before the length test and still works in a full line.
  // At the end of the text a character is inserted even in overwrite mode.
  if (keys_.overwrite_mode != 0 && edit_cursor < edit_end) {
    text_[static_cast<size_t>(edit_cursor - 1)] = static_cast<char>(c);
    SetCursor(edit_cursor + 1);
    return;
  }
  if (Length() >= kMaxLength) {
    bell_.ErrorBeep();
    return;
  }
  text_.insert(text_.begin() + (edit_cursor - 1), static_cast<char>(c));
  SetCursor(edit_cursor + 1);
}

void LineEditor::OnF2() {
  if (mode_ >= 1) {
    mode_ = edit_start::kEditDefault;
  } else if (mode_ == edit_start::kNewEntry) {
    // From here on Left, Right, Home, End and Tab move within the text instead of ending the
    // entry.
    mode_ = edit_start::kEdit;
  }
  if (in_cell_ != nullptr) {
    // The edit moves from the cell to the panel, under "Edit contents:".
    in_cell_->Leave();
    in_cell_ = nullptr;
    // The builder serves only to put the message together; the pop leaves it as it was.
    builder_.PushEmptyText();
    builder_.AppendMessage(kEditContentsMsg);
    std::string prompt(builder_.TopText());
    builder_.Pop();
    // An area that shows no prompt yet becomes this edit's to close, and an earlier claim is kept.
    own_prompt_ = own_prompt_ || !area_.PromptShown();
    area_.Show(prompt);
  }
}

// Replaces the whole line by its value, with an apostrophe before a text; an invalid line stays as
// it is.
void LineEditor::OnF9() {
  const EditValue value = evaluator_->Evaluate(text_);
  switch (value.kind) {
    case EditValue::Kind::kInvalid:
      bell_.ErrorBeep();
      return;
    case EditValue::Kind::kErr:
      text_ = "@ERR";
      break;
    case EditValue::Kind::kNA:
      text_ = "@NA";
      break;
    case EditValue::Kind::kText:
      text_ = "'" + value.text;
      break;
    case EditValue::Kind::kNumber:
      text_ = evaluator_->GeneralText(value.number);
      break;
  }
  if (Length() > kMaxLength) text_.resize(kMaxLength);
  if (HasDefault()) mode_ = edit_start::kEditDefault;
  // The new text can be shorter than the old fixed part: with edit_first 6 and a result of "12",
  // edit_first drops to 3.
  edit_first = std::min<int16_t>(edit_first, static_cast<int16_t>(Length() + 1));
  SetCursor(Length() + 1);
}

bool LineEditor::IsIntegerText() {
  const EditValue value = evaluator_->Evaluate(text_);
  // Infinity equals its own floor, so it needs the separate test; 3.0 passes and 3.5 does not.
  return value.kind == EditValue::Kind::kNumber && std::isfinite(value.number) &&
         value.number == std::floor(value.number);
}

void LineEditor::Draw() {
  const EditField field = in_cell_ != nullptr ? in_cell_->Field(Length()) : area_.Field();
  const int width = std::max<int>(field.width, 1);
  // The visible part follows the cursor.
  if (edit_cursor < first_visible) first_visible = edit_cursor;
  // Scrolls just far enough to put the cursor in the last column: with width 10 and first_visible
  // 1, a cursor at 11 makes it 2.
  if (edit_cursor >= first_visible + width) {
    first_visible = static_cast<int16_t>(edit_cursor - width + 1);
  }
  std::string shown;
  if (first_visible <= Length()) shown = text_.substr(static_cast<size_t>(first_visible - 1));
  // Cuts the text to the field, or pads it so that blanks cover characters left from a longer
  // text.
  shown.resize(static_cast<size_t>(width), ' ');
  video_.state.row = field.row;
  video_.state.column = field.column;
  video_.state.attribute = video_.colours[kEditLine];
  builder_.PushText(shown);
  video_.PutText();
  video_.state.column = static_cast<int16_t>(field.column + edit_cursor - first_visible);
  video_.PlaceCursor();
}

}  // namespace sheetrun::screen
