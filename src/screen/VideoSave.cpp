// Saving and restoring screen cells: the one-run slot of the cell pointer and the rectangles
// under pop-up boxes, which live in a temporary string.
#include <algorithm>

#include "screen/Video.h"

namespace sheetrun::screen {

namespace {

constexpr uint16_t kEndOfRows = 0xFFFF;

}  // namespace

void Video::SaveRun() {
  if (saved_run_.full) return;
  saved_run_.full = true;
  saved_run_.count = 0;
  if (state.row < 1 || state.row > VisibleRows()) return;
  const int from = std::max<int>(state.column, 1);
  const int to = std::min<int>(state.column + state.run_length - 1, VisibleColumns());
  saved_run_.row = state.row;
  saved_run_.column = from;
  saved_run_.count = std::max(to - from + 1, 0);
  for (int i = 0; i < saved_run_.count; ++i) {
    saved_run_.cells[static_cast<size_t>(i)] = screen_.At(state.row - 1, from - 1 + i);
  }
}

void Video::RestoreRun() {
  if (!saved_run_.full) return;
  for (int i = 0; i < saved_run_.count; ++i) {
    screen_.At(saved_run_.row - 1, saved_run_.column - 1 + i) =
        saved_run_.cells[static_cast<size_t>(i)];
  }
  saved_run_.full = false;
}

void Video::DiscardRun() {
  saved_run_.full = false;
}

// Layout inside the string: the width byte; per row the byte offset of its first cell in the
// screen buffer (a word) and `width` character/attribute words; then FFFFh. The rectangle is cut
// to the screen first, so every offset names a real cell.
bool Video::SaveRect() {
  const int extra = state.shadow_flag != 0 ? 1 : 0;
  const int left = std::max<int>(state.left, 1);
  const int right = std::min(state.right + 2 * extra, VisibleColumns());
  const int top = std::max<int>(state.top, 1);
  const int bottom = std::min(state.bottom + extra, VisibleRows());
  const int width = std::max(right - left + 1, 0);

  text_.PushEmptyText();
  cells::ValueLevel& level = text_.Stack().TopLevel();
  char* area = text_.Stack().Area().data();
  const int start = level.start;
  const int limit = cells::ValueStack::kTextAreaSize;
  int pos = start;
  auto put_byte = [&](unsigned value) { area[pos++] = static_cast<char>(value & 0xFF); };
  auto put_word = [&](unsigned value) {
    put_byte(value);
    put_byte(value >> 8);
  };

  if (pos + 3 > limit) return false;  // not even the width and the end mark
  put_byte(static_cast<unsigned>(width));
  bool complete = true;
  for (int r = top; r <= bottom && width > 0; ++r) {
    if (pos + 2 + 2 * width + 2 > limit) {
      complete = false;
      break;
    }
    put_word(static_cast<unsigned>(((r - 1) * host::TextScreen::kColumns + (left - 1)) * 2));
    for (int c = left; c <= right; ++c) {
      const host::ScreenCell& cell = screen_.At(r - 1, c - 1);
      put_byte(cell.character);
      put_byte(cell.attribute);
    }
  }
  put_word(kEndOfRows);
  level.word = static_cast<int16_t>(pos - start);
  return complete;
}

void Video::RestoreRect() {
  const std::string_view saved = text_.TopText();
  auto byte_at = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(saved[i])); };
  auto word_at = [&](size_t i) { return byte_at(i) | (byte_at(i + 1) << 8); };
  const std::span<host::ScreenCell> cells = screen_.Cells();
  if (!saved.empty()) {
    const size_t width = byte_at(0);
    size_t pos = 1;
    while (pos + 2 <= saved.size()) {
      const unsigned offset = word_at(pos);
      pos += 2;
      if (offset == kEndOfRows || pos + 2 * width > saved.size()) break;
      const size_t first = offset / 2;
      for (size_t i = 0; i < width; ++i, pos += 2) {
        if (first + i < cells.size()) {
          cells[first + i] = {static_cast<uint8_t>(byte_at(pos)),
                              static_cast<uint8_t>(byte_at(pos + 1))};
        }
      }
    }
  }
  text_.Pop();
}

}  // namespace sheetrun::screen
