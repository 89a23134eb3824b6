/*
 * Writes a window's letter line and row numbers, and recolours them in place when the pointer
 * arrives or leaves. Text is built on top of text_ and put at the place set in video_.state;
 * recolouring sets a place and a run_length there and calls FillAttribute, leaving the characters
 * alone.
 */
#include "screen/WorksheetFrame.h"

#include <algorithm>

#include "screen/ScreenWrite.h"

namespace sheetrun::screen {

namespace {
constexpr int kRowMarkStep = 10000;
}  // namespace

// Two-letter names have no zero digit, hence the - 1: column 27 gives i = 26 and "AA"; column 256
// gives 255 / 26 - 1 = 8 and 255 % 26 = 21, "IV". No terminator is written.
int ColumnLetters(int column, char out[2]) {
  const int i = column - 1;
  if (i < 26) {
    out[0] = static_cast<char>('A' + i);
    return 1;
  }
  out[0] = static_cast<char>('A' + i / 26 - 1);
  out[1] = static_cast<char>('A' + i % 26);
  return 2;
}

uint8_t WorksheetFrame::LetterAttribute() const {
  return video_.colours[switches_.borderless_panel != 0 ? kNormalText : kFrame];
}

void WorksheetFrame::DrawColumnBorder(const WorksheetWindow& window) {
  if (window.letter_lines == 0) return;
  const int width = window.right - window.left + 1;
  if (width <= 0) return;
  text_.PushEmptyText();
  text_.AppendBlanks(window.CellsLeft() - window.left);
  for (int i = 0; i < window.column_count; ++i) {
    const VisibleColumn& v = window.columns[static_cast<size_t>(i)];
    char letters[3];
    int n = ColumnLetters(v.column, letters);
    if (v.marked) letters[n++] = '*';
    if (n <= v.width) {
      // An odd blank goes to the right: "AB" in width 9 gets 3 before and 4 after.
      const int lead = (v.width - n) / 2;
      text_.AppendBlanks(lead);
      text_.AppendBytes(letters, n);
      text_.AppendBlanks(v.width - n - lead);
    } else {
      // Letters and mark need at most three characters, so a positive width here is 1 or 2: "AB*"
      // in width 2 becomes "**", in width 1 "*".
      text_.AppendChar('*');
      text_.AppendFill(v.width == 2 ? '*' : ' ', v.width - 1);
    }
  }
  const int used = static_cast<int>(text_.TopText().size());
  text_.AppendBlanks(width - used);
  video_.state.row = window.top;
  video_.state.column = window.left;
  video_.state.attribute = LetterAttribute();
  video_.PutText();
}

void WorksheetFrame::DrawRowNumber(const WorksheetWindow& window, int line, int row) {
  const int width = window.border_width;
  if (width <= 0) return;
  if (BlankBorder()) {
    WriteBlanks(video_, text_, line, window.left, video_.colours[kNormalText], width);
    return;
  }
  char digits[8];
  int n = 0;
  if (row < kRowMarkStep) {
    for (int v = std::max(row, 0); n == 0 || v > 0; v /= 10)
      digits[n++] = static_cast<char>('0' + v % 10);
    std::reverse(digits, digits + n);
  } else {
    // Leading zeros are kept here: row 10007 shows 0007.
    int v = row % kRowMarkStep;
    for (int i = 3; i >= 0; --i, v /= 10) digits[i] = static_cast<char>('0' + v % 10);
    n = 4;
  }
  text_.PushEmptyText();
  text_.AppendBytes(digits, std::min(n, width));
  text_.AppendBlanks(width - std::min(n, width));
  video_.state.row = static_cast<int16_t>(line);
  video_.state.column = window.left;
  video_.state.attribute = video_.colours[kFrame];
  video_.PutText();
  if (row >= kRowMarkStep) ColourRowNumber(window, line, row, false);
}

void WorksheetFrame::ColourRowNumber(const WorksheetWindow& window, int line, int row,
                                     bool pointer) {
  const int width = window.border_width;
  if (width <= 0) return;
  video_.state.row = static_cast<int16_t>(line);
  video_.state.column = window.left;
  video_.state.run_length = static_cast<int16_t>(width);
  if (pointer || BlankBorder()) {
    video_.state.attribute = video_.colours[kNormalText];
    video_.FillAttribute();
    return;
  }
  video_.state.attribute = video_.colours[kFrame];
  video_.FillAttribute();
  // Row 23456 gives 2, so the first two of the shown digits 3456 take the second colour and tell
  // it from row 3456.
  const int marked = std::min(row / kRowMarkStep, width);
  if (marked > 0) {
    video_.state.run_length = static_cast<int16_t>(marked);
    video_.state.attribute = video_.colours[kHighRowNumbers];
    video_.FillAttribute();
  }
}

void WorksheetFrame::ColourColumnLetters(const WorksheetWindow& window, const VisibleColumn& column,
                                         bool pointer) {
  if (window.letter_lines == 0) return;
  video_.state.row = window.top;
  video_.state.column = column.screen_column;
  // The last column may run past the window: 9 wide at 75 with the edge at 80 gives 80 - 75 + 1 =
  // 6 characters.
  video_.state.run_length =
      static_cast<int16_t>(std::min<int>(column.width, window.right - column.screen_column + 1));
  video_.state.attribute = pointer ? video_.colours[kNormalText] : LetterAttribute();
  video_.FillAttribute();
}

}  // namespace sheetrun::screen
