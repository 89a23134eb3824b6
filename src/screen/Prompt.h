#pragma once
// Prompts: a message-table text asks, the line editor takes the answer. Texts, numbers, numbers
// in a range (stepped with Left and Right) and yes/no questions.
#include <cstdint>
#include <string>
#include <string_view>

#include "cells/TextBuilder.h"
#include "screen/KeyInput.h"
#include "screen/LineEditor.h"
#include "screen/PromptArea.h"
#include "screen/PromptPanel.h"

namespace sheetrun::screen {

class Prompts {
 public:
  static constexpr int kYesNoMsg = 147;  // " (Y/N)? "

  Prompts(LineEditor& editor, PromptArea& area, KeyInput& keys, Video& video,
          cells::TextBuilder& builder, ErrorBell& bell, PromptPanel& panel);

  // The current prompt: the prompt helpers show it, and error paths show it again after a
  // refused entry.
  int16_t prompt_msg_no = 0;

  // Shows the prompt and edits the default. The result of the edit: on 0 the text is copied to
  // the destination, on 1 the destination is emptied, on -1 it is left as it was.
  int16_t PromptText(int msg_no, int16_t start, std::string_view default_text,
                     std::string& destination);
  // The second form: the prompt is prompt_msg_no and the destination's text is the default.
  int16_t PromptText(int16_t start, std::string& destination);
  // The same with a prompt text of the caller's own (macro prompts).
  int16_t PromptTextWith(std::string_view prompt, int16_t start, std::string_view default_text,
                         std::string& destination);

  // The answer is evaluated; a result that is no number beeps and asks again with an empty
  // default. Esc leaves the number unchanged (result -1); 0 when a number was stored.
  int16_t PromptNumber(int msg_no, double& number);
  int16_t PromptNumberWith(std::string_view prompt, double& number);
  // The prompt gets " (lowest-highest)"; Left and Right step the shown value; a value outside
  // the range is replaced by the bound, with the bell, and asked again.
  int16_t PromptNumberInRange(int msg_no, int32_t lowest, int32_t highest, int16_t& value);
  // The same with a prompt text of the caller's own; with `empty_cancels` an answer left empty
  // counts as no answer (-1).
  int16_t PromptNumberInRangeWith(std::string_view text, int32_t lowest, int32_t highest,
                                  int16_t& value, bool empty_cancels);

  // The word on entry: 1 default Yes, -1 default No, 0 no default. On return -1 for Yes, 0 for No;
  // keys.current_key holds the key that ended the question.
  void PromptYesNo(int16_t& word);
  void PromptYesNo(int msg_no, int16_t& word);

  // The text of a message-table entry.
  std::string MessageText(int msg_no);

 private:
  int16_t EditAnswer(std::string_view prompt, int16_t start, std::string_view default_text,
                     bool integer_only, std::string& answer);

  LineEditor& editor_;
  PromptArea& area_;
  KeyInput& keys_;
  Video& video_;
  cells::TextBuilder& builder_;
  ErrorBell& bell_;
  PromptPanel& panel_;
};

}  // namespace sheetrun::screen
