/*
 * Asks for texts, numbers and yes/no answers in the prompt area. Texts and numbers go through
 * EditAnswer, which shows the prompt, runs the line editor on a text pushed on the shared builder,
 * then closes the area and redraws the panel. The number prompts repeat that until the answer is
 * usable or the edit is cancelled. The yes/no prompt reads its keys directly.
 */
#include "screen/Prompt.h"

#include <cmath>

namespace sheetrun::screen {

Prompts::Prompts(LineEditor& editor, PromptArea& area, KeyInput& keys, Video& video,
                 cells::TextBuilder& builder, ErrorBell& bell, PromptPanel& panel)
    : editor_(editor),
      area_(area),
      keys_(keys),
      video_(video),
      builder_(builder),
      bell_(bell),
      panel_(panel) {}

// Uses the builder as scratch space; the text is copied out before Pop removes it.
std::string Prompts::MessageText(int msg_no) {
  builder_.PushEmptyText();
  builder_.AppendMessage(msg_no);
  std::string text(builder_.TopText());
  builder_.Pop();
  return text;
}

// Returns the edit result. `answer` is filled unless the edit was cancelled, and the prompt area
// is closed in either case.
int16_t Prompts::EditAnswer(std::string_view prompt, int16_t start, std::string_view default_text,
                            bool integer_only, std::string& answer) {
  // The prompt area goes first: in the boxed layout its saved screen lies under the answer.
  area_.Show(prompt);
  builder_.PushText(default_text);
  EditOptions options;
  options.integer_only = integer_only;
  const int16_t result = editor_.EditLine(start, options);
  if (result != kEditCancelled) {
    answer.assign(builder_.TopText());
    builder_.Pop();
  }
  area_.Close();
  panel_.DrawControlPanel();
  return result;
}

int16_t Prompts::PromptTextWith(std::string_view prompt, int16_t start,
                                std::string_view default_text, std::string& destination) {
  std::string answer;
  const int16_t result = EditAnswer(prompt, start, default_text, false, answer);
  // Results other than done and empty leave the caller's text unchanged.
  if (result == kEditDone) destination = answer;
  if (result == kEditEmpty) destination.clear();
  return result;
}

int16_t Prompts::PromptText(int msg_no, int16_t start, std::string_view default_text,
                            std::string& destination) {
  return PromptTextWith(MessageText(msg_no), start, default_text, destination);
}

int16_t Prompts::PromptText(int16_t start, std::string& destination) {
  const std::string default_text = destination;
  return PromptText(prompt_msg_no, start, default_text, destination);
}

// Starts from the present number. An empty answer or one that is not a number beeps and asks again
// with an empty line; `number` changes only when a number is accepted.
int16_t Prompts::PromptNumberWith(std::string_view prompt, double& number) {
  std::string default_text = editor_.Evaluator().GeneralText(number);
  for (;;) {
    std::string answer;
    const int16_t result = EditAnswer(prompt, edit_start::kDefault, default_text, false, answer);
    if (result == kEditCancelled) return result;
    const EditValue value = editor_.Evaluator().Evaluate(answer);
    if (result == kEditDone && value.kind == EditValue::Kind::kNumber) {
      number = value.number;
      return kEditDone;
    }
    bell_.ErrorBeep();
    default_text.clear();
  }
}

int16_t Prompts::PromptNumber(int msg_no, double& number) {
  return PromptNumberWith(MessageText(msg_no), number);
}

int16_t Prompts::PromptNumberInRange(int msg_no, int32_t lowest, int32_t highest, int16_t& value) {
  return PromptNumberInRangeWith(MessageText(msg_no), lowest, highest, value, false);
}

// Adds the limits to the prompt, for example " (1-240)". The limits should fit int16_t, as the
// accepted number is cast to it.
int16_t Prompts::PromptNumberInRangeWith(std::string_view text, int32_t lowest, int32_t highest,
                                         int16_t& value, bool empty_cancels) {
  builder_.PushEmptyText();
  builder_.AppendBytes(text);
  builder_.AppendCString(" (");
  builder_.AppendLong(lowest);
  builder_.AppendChar('-');
  builder_.AppendLong(highest);
  builder_.AppendChar(')');
  const std::string prompt(builder_.TopText());
  builder_.Pop();

  // The number on offer, kept apart from `value` so that stepping and then cancelling changes
  // nothing for the caller.
  double shown = value;
  for (;;) {
    std::string answer;
    const int16_t result = EditAnswer(prompt, edit_start::kStepping,
                                      editor_.Evaluator().GeneralText(shown), true, answer);
    if (result == kEditCancelled) return result;
    // An empty line cancels only if no key was handed back, since a handed-back key means
    // stepping.
    if (empty_cancels && answer.empty() && editor_.handed_back_key == key::kNone) {
      return kEditCancelled;
    }
    double wanted;
    if (editor_.handed_back_key != key::kNone) {
      // Left or Right steps the shown value; the caller's value changes only on Enter.
      const KeyCode step = keys_.GetKey();
      // Steps from the number last offered, not from what stands in the edited line. A key other
      // than Right counts as a step down.
      wanted = shown + (step == key::kRight ? 1 : -1);
    } else {
      wanted = editor_.Evaluator().Evaluate(answer).number;
    }
    // Out of range, the nearest limit is offered with a beep: with 1 to 240, typing 500 or
    // pressing Right at 240 both offer 240 again. The test comes before the cast below, so a
    // number too large is not cut to 16 bits.
    if (wanted < lowest || wanted > highest) {
      shown = wanted < lowest ? lowest : highest;
      bell_.ErrorBeep();
      continue;
    }
    if (editor_.handed_back_key != key::kNone) {
      shown = wanted;
      continue;
    }
    value = static_cast<int16_t>(wanted);
    return kEditDone;
  }
}

// `word` has different meanings going in and coming out. Going in, 1 offers Y, -1 offers N and 0
// offers nothing; coming out, -1 is yes and 0 is no.
void Prompts::PromptYesNo(int16_t& word) {
  std::string prompt = MessageText(prompt_msg_no);
  prompt += MessageText(kYesNoMsg);
  if (word == 1) prompt += 'Y';
  if (word == -1) prompt += 'N';
  area_.Show(prompt);
  video_.state.row = area_.PromptRow();
  video_.state.column = area_.AfterPrompt();
  video_.PlaceCursor();
  video_.ShowCursor();
  for (;;) {
    const KeyCode code = keys_.GetKey();
    if (code == 'Y' || code == 'y') {
      word = -1;
      break;
    }
    if (code == 'N' || code == 'n') {
      word = 0;
      break;
    }
    if (code == key::kEnter || code == key::kEsc || code == key::kBreak) {
      // Without a default Enter has nothing to confirm, so it beeps and waits on.
      if (word == 0 && code == key::kEnter) {
        bell_.ErrorBeep();
        continue;
      }
      // Takes the default: an offered Y (1) becomes -1, anything else 0. Esc and Break come here
      // too, so they also confirm an offered Y.
      word = word == 1 ? -1 : 0;
      break;
    }
    bell_.ErrorBeep();
  }
  video_.HideCursor();
  area_.Close();
  panel_.DrawControlPanel();
}

void Prompts::PromptYesNo(int msg_no, int16_t& word) {
  // The number stays in prompt_msg_no after the prompt, where the overloads without a message
  // number will use it.
  prompt_msg_no = static_cast<int16_t>(msg_no);
  PromptYesNo(word);
}

}  // namespace sheetrun::screen
