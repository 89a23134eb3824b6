/*
 * Prints the top text of the text stack on the next row through the shared video state, which it
 * puts back afterwards.
 */
#include "start/StartupMessages.h"

#include <algorithm>

namespace sheetrun::start {

void StartupMessages::ShowMessage() {
  // With last_screen_row 24, rows run from 1 to 25.
  const int last_row = video_.last_screen_row + 1;
  const int row = std::min(next_row_, last_row);
  text_.CutTo(video_.screen_width);
  if (first_text_.empty()) first_text_.assign(text_.TopText());
  screen::VideoState saved = video_.state;
  video_.state.row = static_cast<int16_t>(row);
  video_.state.column = 1;
  video_.state.attribute = video_.colours[screen::kErrorMessage];
  video_.PutText();
  video_.state = saved;
  video_.Flush();
  next_row_ = std::min(row + 1, last_row);
}

}  // namespace sheetrun::start
