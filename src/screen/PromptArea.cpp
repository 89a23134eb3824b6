/*
 * Places a prompt and its answer field either on two fixed panel lines or in a framed pop-up, as
 * the panel's layout switch says. Show opens the box if none is open, writes the prompt and notes
 * the column after it. Field and PromptRow report positions from that state, so they follow the
 * box only after Show has run.
 */
#include "screen/PromptArea.h"

#include <algorithm>
#include <string>

namespace sheetrun::screen {

namespace {

constexpr int16_t kPromptLine = 2;
constexpr int16_t kAnswerLine = 3;

}  // namespace

PromptArea::PromptArea(Video& video, cells::TextBuilder& builder, PromptPanel& panel)
    : video_(video), builder_(builder), panel_(panel) {}

// Cuts the text or pads it with blanks to exactly the width, so a shorter prompt wipes out a
// longer one before it; a negative width counts as zero.
void PromptArea::WriteLine(int row, int column, int width, std::string_view text) {
  std::string line(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  line.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  video_.state.row = static_cast<int16_t>(row);
  video_.state.column = static_cast<int16_t>(column);
  video_.state.attribute = video_.colours[kEditLine];
  builder_.PushText(line);
  video_.PutText();
}

void PromptArea::OpenBox() {
  VideoState& s = video_.state;
  s.top = edit_box.top;
  s.left = edit_box.left;
  // Both edges are inclusive: left 5 and width 72 give right 76, and top 5 gives bottom 8.
  s.right = static_cast<int16_t>(edit_box.left + edit_box.width - 1);
  s.bottom = static_cast<int16_t>(edit_box.top + kBoxRows - 1);
  s.shadow_flag = 1;
  box_saved_ = video_.SaveRect();
  if (!box_saved_) {
    // Not all of it fits on the text stack: put back what was saved and go on without a save.
    video_.RestoreRect();
  }
  s.attribute = video_.colours[kEditLine];
  s.run_length = edit_box.width;
  video_.DrawBox(BoxStyle::kSingle);
  video_.DrawShadow();
  // The answer line is the box's too: the worksheet under it must not show through while no
  // answer is being edited there (a range being pointed at).
  WriteLine(edit_box.top + 2, edit_box.left + 1, edit_box.width - 2, "");
  box_open_ = true;
}

int16_t PromptArea::PromptRow() const {
  return box_open_ ? static_cast<int16_t>(edit_box.top + 1) : kPromptLine;
}

void PromptArea::Show(std::string_view prompt) {
  if (panel_.BoxedLayout()) {
    if (!box_open_) OpenBox();
    const int inner = edit_box.width - 2;
    WriteLine(edit_box.top + 1, edit_box.left + 1, inner, prompt);
    // Clamped to the last inner column: with left 5 and width 72 a 10-character prompt gives 16,
    // and one of 69 or more gives 75.
    after_prompt_ = static_cast<int16_t>(edit_box.left + 1 +
                                         std::min<int>(static_cast<int>(prompt.size()), inner - 1));
  } else {
    WriteLine(kPromptLine, 1, panel_.PanelRight(), prompt);
    after_prompt_ = static_cast<int16_t>(
        1 + std::min<int>(static_cast<int>(prompt.size()), panel_.PanelRight() - 1));
  }
  shown_ = true;
}

void PromptArea::Close() {
  // After a failed save OpenBox has already put back what it could, so a second restore here would
  // have no saved area to take.
  if (box_open_ && box_saved_) video_.RestoreRect();
  box_open_ = false;
  box_saved_ = false;
  shown_ = false;
}

EditField PromptArea::Field() const {
  if (box_open_) {
    return EditField{static_cast<int16_t>(edit_box.top + 2),
                     static_cast<int16_t>(edit_box.left + 1),
                     static_cast<int16_t>(edit_box.width - 2)};
  }
  return EditField{shown_ ? kAnswerLine : kPromptLine, 1,
                   static_cast<int16_t>(panel_.PanelRight())};
}

}  // namespace sheetrun::screen
