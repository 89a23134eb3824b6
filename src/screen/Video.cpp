/*
 * Turns the 1-based operands in state into writes on the text screen's zero-based cell buffer.
 * Callers set position, attribute and, where needed, the rectangle or run_length first. Box parts
 * go through CellAt and attribute fills through FillRow, while text and scrolling clip their own
 * ranges, so whatever lies off the screen is dropped or cut. The limits come from last_screen_row
 * and screen_width, so a changed last_screen_row needs SetScreenLines before added lines can be
 * written.
 */
#include "screen/Video.h"

#include <algorithm>

namespace sheetrun::screen {

namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kShadowAttribute = 0x07;

// Top-left corner, top edge, top-right corner, side, bottom-left corner, bottom edge,
// bottom-right corner, in code page 437.
constexpr std::array<uint8_t, 7> kDoubleBox = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xCD, 0xBC};
constexpr std::array<uint8_t, 7> kSingleBox = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xC4, 0xD9};

}  // namespace

Video::Video(host::TextScreen& screen, host::Graphics& graphics, cells::TextBuilder& text)
    : screen_(screen), graphics_(graphics), text_(text) {}

int Video::VisibleRows() const {
  // The smaller of setting and buffer wins: last_screen_row 49 over a 25-row buffer gives 25,
  // which keeps row loops inside the buffer.
  return std::clamp(last_screen_row + 1, 0, screen_.Rows());
}

int Video::VisibleColumns() const {
  return std::clamp(static_cast<int>(screen_width), 0, host::TextScreen::kColumns);
}

host::ScreenCell* Video::CellAt(int row, int column) {
  // Off-screen positions give nullptr, which PutChar skips, so a box hanging over the edge loses
  // just the cells outside.
  if (row < 1 || row > VisibleRows() || column < 1 || column > VisibleColumns()) return nullptr;
  return &screen_.At(row - 1, column - 1);
}

void Video::PutChar(int row, int column, uint8_t character, uint8_t attribute) {
  if (host::ScreenCell* cell = CellAt(row, column)) *cell = {character, attribute};
}

void Video::FillRow(int row, int column, int count, uint8_t attribute) {
  if (row < 1 || row > VisibleRows()) return;
  // Characters stay as they are. A zero or negative count makes `to` smaller than `from`, and
  // nothing is filled.
  const int from = std::max(column, 1);
  const int to = std::min(column + count - 1, VisibleColumns());
  for (int c = from; c <= to; ++c) screen_.At(row - 1, c - 1).attribute = attribute;
}

// ---- Display type and geometry ----

void Video::DetectDisplay() {
  // A terminal is a colour adapter without snow: there is no monochrome buffer to find.
  display_flags.mono_display = 0;
  display_flags.no_retrace_wait = 1;
  display_flags.hercules_display = 0;
  ClearScreen();
  // The flags also allow 43 and 50 lines, so a mode counts only when the terminal has the rows
  // as well as the graphics layer accepting the mode (each accepted mode is switched back).
  auto accepts = [this](host::GraphMode mode, int rows) {
    // The row test comes first, so a terminal with too few rows is not switched into graphics at
    // all.
    if (screen_.MaxRows() < rows || !graphics_.SetMode(mode)) return false;
    graphics_.SetMode(host::GraphMode::kText);
    return true;
  };
  display_flags.vga_display = accepts(host::GraphMode::kVga, 50) ? 1 : 0;
  // EGA is tried only after VGA was turned down, so at most one of the two flags is set.
  display_flags.ega_display =
      display_flags.vga_display == 0 && accepts(host::GraphMode::kEga, 43) ? 1 : 0;
}

void Video::SetScreenLines() {
  if (!screen_.SetRows(last_screen_row + 1)) {
    screen_.SetRows(25);
    last_screen_row = 24;
  }
}

bool Video::WaitsForRetrace() const {
  return display_flags.mono_display == 0 && display_flags.no_retrace_wait != 1;
}

// ---- Writing ----

void Video::ClearScreen() {
  const host::ScreenCell blank{kBlank, colours[kNormalText]};
  const int rows = VisibleRows();
  for (int r = 0; r < rows; ++r) {
    // Runs over the full buffer width, not VisibleColumns, so cells right of a narrower
    // screen_width are blanked too.
    for (int c = 0; c < host::TextScreen::kColumns; ++c) screen_.At(r, c) = blank;
  }
}

void Video::PutText() {
  const std::string_view text = text_.TopText();
  const int row = state.row;
  if (row >= 1 && row <= VisibleRows()) {
    const auto attribute = static_cast<uint8_t>(state.attribute & 0xFF);
    // Cut at the screen's edges: a text longer than the line would otherwise run into the next
    // row, and past the last row out of the buffer.
    const int first = std::max<int>(state.column, 1);
    // Five characters at column 78 of an 80-column screen give min(82, 80) = 80, so three are
    // written.
    const int last =
        std::min<int>(state.column + static_cast<int>(text.size()) - 1, VisibleColumns());
    host::ScreenCell* cells = &screen_.At(row - 1, 0);
    for (int c = first; c <= last; ++c) {
      // Indexing from state.column, not from `first`, keeps the text in place when it starts left
      // of the screen: at column -1, column 1 gets text[2].
      cells[c - 1] = {static_cast<uint8_t>(text[static_cast<size_t>(c - state.column)]), attribute};
    }
  }
  // Popped even when the row was off the screen, so the caller's stack stays balanced either way.
  text_.Pop();
}

void Video::ClearToLineEnd() {
  text_.PushEmptyText();
  // The count includes both ends: from column 75 to a right edge of 80 it is 6 blanks. PutText
  // pops the string pushed here.
  text_.AppendBlanks(work_area_right - state.column + 1);
  PutText();
}

void Video::FillAttribute() {
  if (graph_shown != 0 || state.run_length <= 0) return;
  FillRow(state.row, state.column, state.run_length, static_cast<uint8_t>(state.attribute & 0xFF));
}

void Video::FillRectAttribute() {
  if (graph_shown != 0) return;
  const int count = state.right - state.left + 1;
  if (count <= 0) return;
  const auto attribute = static_cast<uint8_t>(state.attribute & 0xFF);
  for (int r = state.top; r <= state.bottom; ++r) FillRow(r, state.left, count, attribute);
}

void Video::FillRectAttributeHighlight() {
  // The highlight stays in state.attribute afterwards, so later writes use it until a caller sets
  // another.
  state.attribute = colours[kPointerNormal];
  FillRectAttribute();
}

// Darkens attributes only, leaving the text below readable. For columns 10 to 20 and rows 5 to 8,
// it covers columns 21 and 22 on rows 6 to 8, then columns 12 to 22 on row 9. These are the two
// columns and one row that SaveRect adds for shadow_flag.
void Video::DrawShadow() {
  for (int r = state.top + 1; r <= state.bottom; ++r) {
    FillRow(r, state.right + 1, 2, kShadowAttribute);
  }
  FillRow(state.bottom + 1, state.left + 2, state.right - state.left + 1, kShadowAttribute);
}

void Video::DrawBox(BoxStyle style) {
  const auto& parts = style == BoxStyle::kDouble ? kDoubleBox : kSingleBox;
  const auto attribute = static_cast<uint8_t>(state.attribute & 0xFF);
  // The width comes from run_length, not from state.right, so callers must set both when they also
  // fill or save the rectangle.
  const int width = state.run_length;
  if (width <= 0) return;
  const int left = state.left;
  const int right = left + width - 1;
  auto edge_row = [&](int row, uint8_t first, uint8_t middle, uint8_t end) {
    PutChar(row, left, first, attribute);
    for (int c = left + 1; c < right; ++c) PutChar(row, c, middle, attribute);
    // A box one cell wide has only its left-hand parts; without this test the right corner would
    // overwrite the left one.
    if (right > left) PutChar(row, right, end, attribute);
  };
  edge_row(state.top, parts[0], parts[1], parts[2]);
  for (int r = state.top + 1; r < state.bottom; ++r) {
    PutChar(r, left, parts[3], attribute);
    if (right > left) PutChar(r, right, parts[3], attribute);
  }
  // With top equal to bottom, the top edge is the whole box.
  if (state.bottom > state.top) edge_row(state.bottom, parts[4], parts[5], parts[6]);
}

// ---- Scrolling ----

uint8_t Video::BlankAttribute() const {
  return display_flags.mono_display != 0 ? 0x07 : colours[kNormalText];
}

void Video::Scroll(int top, int left, int bottom, int right, bool up) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, VisibleRows());
  right = std::min(right, VisibleColumns());
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  int lines = state.run_length;
  // With lines equal to the height, every source row falls outside the rectangle, so the loop
  // below blanks it all.
  if (lines <= 0 || lines > height) lines = height;
  const host::ScreenCell blank{kBlank, BlankAttribute()};
  const int width = right - left + 1;
  for (int i = 0; i < height; ++i) {
    // Up: rows move towards the top, so copy top-down; down: bottom-up.
    const int r = up ? top + i : bottom - i;
    // Scrolling rows 5 to 10 up by 2 copies row 7 to row 5 and so on to row 10 into row 8; rows 9
    // and 10 have sources past the bottom and are blanked. The copy order ensures each source row
    // is read before it is overwritten.
    const int source = up ? r + lines : r - lines;
    host::ScreenCell* dest = &screen_.At(r - 1, left - 1);
    if (source >= top && source <= bottom) {
      std::copy_n(&screen_.At(source - 1, left - 1), width, dest);
    } else {
      std::fill_n(dest, width, blank);
    }
  }
}

void Video::ScrollWindowUp(int top, int left, int bottom, int right) {
  Scroll(top, left, bottom, right, true);
}

void Video::ScrollWindowDown(int top, int left, int bottom, int right) {
  Scroll(top, left, bottom, right, false);
}

// ---- Cursor ----

void Video::HideCursor() {
  screen_.SetCursorShape(0x26, 0x07);
}

void Video::ShowCursor() {
  screen_.SetCursorShape(0x06, 0x07);
}

void Video::PlaceCursor() {
  screen_.SetCursorPosition(state.row - 1, state.column - 1);
}

void Video::Flush() {
  screen_.Present();
}

}  // namespace sheetrun::screen
