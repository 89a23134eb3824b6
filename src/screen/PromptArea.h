#pragma once
// Where a prompt and its answer appear. In the normal layout the prompt takes panel line 2 and
// the answer is edited on panel line 3 (line 2 when no prompt is shown, as for cell entry). In
// the boxed layout both are in the edit box, a framed pop-up whose place is a setting; the screen
// under it is saved on the text stack while it is open and put back when it closes.
#include <cstdint>
#include <string_view>

#include "cells/TextBuilder.h"
#include "screen/PromptPanel.h"
#include "screen/Video.h"

namespace sheetrun::screen {

struct EditField {
  int16_t row = 3;
  int16_t column = 1;
  int16_t width = 80;
};

// The edit box: top row, left column and outer width; it is four rows high (frame, prompt,
// answer, frame).
struct EditBoxPlacement {
  int16_t top = 5;
  int16_t left = 5;
  int16_t width = 72;
};

class PromptArea {
 public:
  static constexpr int kBoxRows = 4;

  PromptArea(Video& video, cells::TextBuilder& builder, PromptPanel& panel);

  EditBoxPlacement edit_box;

  // Shows the prompt (in colour slot 6); in the boxed layout it opens the box first, pushing the
  // saved screen area. A prompt shown again while the box is open is redrawn in place.
  void Show(std::string_view prompt);
  // The box closes (the saved area, which must be the top temporary string, is put back); in
  // the normal layout the prompt is forgotten. The caller redraws the panel.
  void Close();
  bool PromptShown() const { return shown_; }
  bool BoxOpen() const { return box_open_; }
  // Where the answer is edited.
  EditField Field() const;
  // The first column after the prompt text (where a one-letter answer goes).
  int16_t AfterPrompt() const { return after_prompt_; }
  int16_t PromptRow() const;

 private:
  void OpenBox();
  void WriteLine(int row, int column, int width, std::string_view text);

  Video& video_;
  cells::TextBuilder& builder_;
  PromptPanel& panel_;
  bool shown_ = false;
  bool box_open_ = false;
  bool box_saved_ = false;
  int16_t after_prompt_ = 1;
};

}  // namespace sheetrun::screen
