/*
 * Draws range pointing over the worksheet and takes typed ranges and chosen names. shown_ holds
 * the rectangle now painted, so ShowHighlight can skip an unchanged one and erase the old one
 * before painting another. A full redraw wipes the highlight and must clear shown_ too.
 */
#include "screen/PointRangeScreen.h"

#include <algorithm>

namespace sheetrun::screen {

// Painting on changes the attributes of the visible cells; painting off redraws the whole rows
// from the worksheet. Rows without a line in a window are skipped.
void DisplayPointRangeScreen::Paint(const cells::CellRange& rect, bool on) {
  for (int n = 1; n <= display_.windows.window_count; ++n) {
    const WorksheetWindow& w = display_.windows.Window(n);
    for (int row = rect.first_row; row <= rect.last_row; ++row) {
      const int line = w.LineOfRow(row);
      if (line == 0) continue;
      if (!on) {
        display_.DrawRow(w, row);
        continue;
      }
      for (int i = 0; i < w.column_count; ++i) {
        const VisibleColumn& vc = w.columns[static_cast<size_t>(i)];
        if (vc.column < rect.first_column || vc.column > rect.last_column) continue;
        Video& video = video_;
        video.state.top = video.state.bottom = static_cast<int16_t>(line);
        video.state.left = vc.screen_column;
        // The right edge is inclusive: a column at 5 with width 9 covers 5 to 13.
        video.state.right = static_cast<int16_t>(vc.screen_column + vc.width - 1);
        video.FillRectAttributeHighlight();
      }
    }
  }
}

void DisplayPointRangeScreen::ShowHighlight(const cells::CellRange* rect) {
  LiftPrompt();
  if (shown_ && rect != nullptr && *shown_ == *rect) return;
  if (shown_) {
    display_.HideCellPointer();
    Paint(*shown_, false);
    shown_.reset();
  }
  display_.range_highlight = rect != nullptr ? 1 : 0;
  if (rect != nullptr) {
    Paint(*rect, true);
    shown_ = *rect;
  }
  display_.ShowCellPointer();
}

void DisplayPointRangeScreen::RedrawWindows() {
  LiftPrompt();
  display_.HideCellPointer();
  for (int n = 1; n <= display_.windows.window_count; ++n) {
    WorksheetWindow& w = display_.windows.Window(n);
    LayOutColumns(w, display_.columns);
    display_.DrawWindow(w);
  }
  // Without this the next ShowHighlight of the same rectangle would return early and leave it
  // unpainted.
  shown_.reset();
  display_.ShowCellPointer();
}

int16_t DisplayPointRangeScreen::EditTyped(std::string_view prompt, std::string& text) {
  area_.Show(prompt);
  builder_.PushText(text);
  const int16_t result = editor_.EditLine(edit_start::kEditDefault);
  // After a cancelled edit nothing is popped here and `text` keeps what the caller passed.
  if (result != kEditCancelled) {
    text.assign(builder_.TopText());
    builder_.Pop();
  }
  return result;
}

std::optional<std::string> DisplayPointRangeScreen::ChooseName() {
  // An unset name source counts as an empty list: a beep and no choice.
  const std::vector<std::string> names = names_ ? names_() : std::vector<std::string>{};
  if (names.empty()) {
    bell_.ErrorBeep();
    return std::nullopt;
  }
  const ListView::Result r = list_.Run(names, 4, 16);
  if (r.outcome != ListView::Outcome::kChosen) return std::nullopt;
  return names[static_cast<size_t>(r.index)];
}

}  // namespace sheetrun::screen
