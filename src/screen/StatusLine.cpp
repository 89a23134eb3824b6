/*
 * Draws the status line and the mode word. DrawStatusLine blanks the row, then shows the first
 * that applies: a legend for a held shift key, the application's status text, or the indicators
 * followed by the mode word. The two methods share mode_column_, the column from which the next
 * mode word erases. Nothing is drawn while Suppressed holds, though the mode is still recorded.
 */
#include "screen/StatusLine.h"

#include <algorithm>
#include <string>

#include "host/Keyboard.h"
#include "screen/ScreenWrite.h"

namespace sheetrun::screen {

namespace {

std::string_view ModeWord(int mode) {
  switch (mode) {
    case kWaitMode:
      return "WAIT";
    case kPointMode:
      return "POINT";
    case kEditMode:
      return "EDIT";
    case kMenuMode:
      return "MENU";
    case kFindMode:
      return "FIND";
    default:
      return "READY";
  }
}

}  // namespace

void StatusLine::DrawStatusLine() {
  if (Suppressed()) return;
  const int row = layout_.StatusLineRow();
  const int width = layout_.panel_right;
  const ColourTable& colours = video_.colours;
  // The blanking comes before the switch test, so a line that has just been switched off is
  // cleared too.
  WriteBlanks(video_, text_, row, 1, colours[kNormalText], width);
  if (switches_.status_line_off != 0) return;
  const uint8_t attribute = colours[kStatusLine];

  // Only the first held shift key counts; without a legend of its own the line shows as usual.
  const uint8_t shift = inputs_.ShiftByte();
  const std::string* legend = nullptr;
  if (shift & host::kAlt) {
    legend = &texts_.legend_alt;
  } else if (shift & host::kCtrl) {
    legend = &texts_.legend_ctrl;
  } else if (shift & (host::kLeftShift | host::kRightShift)) {
    legend = &texts_.legend_shift;
  }
  if (legend != nullptr && !legend->empty()) {
    layout_texts_.Lay(*legend, width);
    video_.state.row = static_cast<int16_t>(row);
    video_.state.column = 1;
    video_.state.attribute = attribute;
    video_.PutText();
    return;
  }

  if (!texts_.status.empty()) {
    layout_texts_.Lay(texts_.status, width);
    const std::string_view line = text_.TopText();
    const size_t last = line.find_last_not_of(' ');
    // Turns a 0-based index into the 1-based column after the text: a last character at index 9
    // stands in column 10, so the next mode word erases from 11 on. An all-blank text gives 1.
    mode_column_ = last == std::string_view::npos ? 1 : static_cast<int>(last) + 2;
    video_.state.row = static_cast<int16_t>(row);
    video_.state.column = 1;
    video_.state.attribute = attribute;
    video_.PutText();
    return;
  }

  struct Indicator {
    int column;
    std::string_view text;
    bool shown;
  };
  const int save_mode = inputs_.FileSaveMode();
  const int combine = inputs_.CombineMode();
  const Indicator indicators[] = {
      {3, "OVR", inputs_.OverwriteMode()},
      {7, "END ", inputs_.EndPending()},
      {11, save_mode == -1 ? "ALL" : "BOTH", save_mode == -1 || save_mode == 1},
      {16, combine == -1 ? "SUB" : "ADD", combine == -1 || combine == 1},
      {20, "SCR", (shift & host::kScrollLock) != 0},
      {24, "NUM", (shift & host::kNumLock) != 0},
      {28, "CAP", (shift & host::kCapsLock) != 0},
      {32, "CMD", inputs_.MacroRunning()},
      {36, "CALC", inputs_.CalcPending()},
      {41, "RO", inputs_.ReadOnly()},
  };
  for (const Indicator& indicator : indicators) {
    if (indicator.shown && indicator.column <= width) {
      WriteText(video_, text_, row, indicator.column, attribute, indicator.text);
    }
  }
  DrawModeIndicator(mode_no);
}

void StatusLine::DrawModeIndicator(int mode) {
  // Recorded before the early returns, so that a later DrawStatusLine shows the right word.
  mode_no = static_cast<int16_t>(mode);
  if (Suppressed()) return;
  const ColourTable& colours = video_.colours;
  const bool on_top = switches_.mode_on_top != 0 && !(switches_.boxed != 0 && mode == kMenuMode);
  if (!on_top && switches_.status_line_off != 0) return;
  const int row = on_top ? 1 : layout_.StatusLineRow();
  const int right = layout_.panel_right;
  // Erases from the start of the last word, as the new one may be shorter: in an 80-column panel
  // READY starts at 76 and EDIT at 77, which would leave the R standing.
  if (mode_column_ >= 1 && mode_column_ <= right) {
    WriteBlanks(video_, text_, row, mode_column_, colours[on_top ? kTitleLine : kNormalText],
                right - mode_column_ + 1);
  }
  std::string word;
  uint8_t attribute = colours[kModeWord];
  if (!texts_.indicator.empty()) {
    // The indicator drops double quotes, so {INDICATE ""} shows a blank indicator.
    for (char c : texts_.indicator) {
      if (c != '"') word += c;
    }
  } else {
    word = ModeWord(mode);
    if (mode == kWaitMode) attribute = colours[kErrorMessage];
  }
  // Right-aligned; a word wider than the panel starts at column 1 and is cut at the right edge. An
  // empty word gives right + 1, and the next call then finds nothing to erase.
  int start = right - static_cast<int>(word.size()) + 1;
  if (start < 1) {
    start = 1;
    word.resize(static_cast<size_t>(std::max(right, 0)));
  }
  if (!word.empty()) WriteText(video_, text_, row, start, attribute, word);
  mode_column_ = start;
}

}  // namespace sheetrun::screen
