/*
 * Runs a modal list: each round draws the entries, reads a key and either moves the highlight or
 * ends with a result. Movement works on a single entry index, from which drawing derives the row
 * and page, so no scroll position is stored. Keys that neither move nor end the list sound the
 * bell.
 */
#include "screen/ListView.h"

#include <algorithm>

#include "screen/ColourTable.h"
#include "screen/ScreenWrite.h"

namespace sheetrun::screen {

// Changes index only when it returns true. A move that is refused, such as Up in the first row,
// also returns false, so Run goes on to test the key as an ending key and finally beeps.
bool ListView::MoveFor(KeyCode code, int count, int per_row, int& index) {
  if (count <= 0) return false;
  const int page = RowsPerPage() * per_row;
  switch (code) {
    case key::kLeft:
      index = index == 0 ? count - 1 : index - 1;
      return true;
    case ' ':
      if (!layout.space_moves) return false;
      [[fallthrough]];
    case key::kRight:
      index = index + 1 >= count ? 0 : index + 1;
      return true;
    case key::kUp:
      if (index - per_row < 0) return false;
      index -= per_row;
      return true;
    case key::kDown:
      if (index + per_row >= count) {
        // The last row may be short: Down from above it goes to the last entry.
        if (index / per_row == (count - 1) / per_row) return false;
        // With 10 entries, 4 to a row, Down from index 7 would reach 11, so it lands on 9. From
        // index 8, already in the last row, it is refused.
        index = count - 1;
        return true;
      }
      index += per_row;
      return true;
    case key::kPgUp:
      if (!full_view || index < per_row) return false;
      // The remainder is the entry's place in its row, so paging past the top stops in the first
      // row of the same column: index 50 with 4 to a row and a page of 84 goes to 2.
      index = std::max(index % per_row, index - page);
      return true;
    case key::kPgDn:
      if (!full_view || index / per_row == (count - 1) / per_row) return false;
      index = std::min(count - 1, index + page);
      return true;
    case key::kHome:
      index = 0;
      return true;
    case key::kEnd:
      index = count - 1;
      return true;
    case key::kF3:
      if (!layout.full_view_allowed) return false;
      // The index stays as it is; the next Draw finds the page that holds it.
      full_view = !full_view;
      return true;
    default:
      return false;
  }
}

void ListView::Draw(const std::vector<std::string>& entries, int per_row, int item_width,
                    int index) {
  const uint8_t normal = video_.colours[kEditLine];
  const uint8_t highlight = video_.colours[kMenuPointer];
  const int rows = RowsPerPage();
  const int row_of_index = index / per_row;
  // Integer division rounds down to the start of a page: with 21 rows, row 25 is on the page that
  // starts at row 21. In the row view rows is 1, so this is the highlighted row itself.
  const int first_row = (row_of_index / rows) * rows;
  const int top = full_view ? layout.full_top : layout.row_line;
  for (int line = 0; line < rows; ++line) {
    const int screen_row = top + line;
    // Blanks the whole line first, so entries of the previous page don't remain where a row is
    // short.
    WriteBlanks(video_, text_, screen_row, layout.left, normal, layout.width);
    for (int j = 0; j < per_row; ++j) {
      const int i = (first_row + line) * per_row + j;
      if (i >= static_cast<int>(entries.size())) break;
      const int column = layout.left + j * item_width;
      const int room = std::min(item_width, layout.left + layout.width - column);
      if (room <= 0) break;
      std::string text = entries[static_cast<size_t>(i)];
      // Cuts or pads to the room left, which also makes the highlight cover the full field.
      text.resize(static_cast<size_t>(room), ' ');
      WriteText(video_, text_, screen_row, column, i == index ? highlight : normal, text);
    }
  }
}

ListView::Result ListView::Run(const std::vector<std::string>& entries, int per_row, int item_width,
                               int index) {
  Result result;
  const int count = static_cast<int>(entries.size());
  per_row = std::max(1, per_row);
  // An empty list gets index 0. Enter can't choose from it and beeps, while the other ending keys
  // still work.
  index = std::clamp(index, 0, std::max(0, count - 1));
  for (;;) {
    Draw(entries, per_row, item_width, index);
    const KeyCode code = keys_.GetKey();
    if (MoveFor(code, count, per_row, index)) continue;
    result.index = index;
    result.key = code;
    if (code == key::kEnter && count > 0) {
      result.outcome = Outcome::kChosen;
      return result;
    }
    if (code == key::kEsc) {
      result.outcome = Outcome::kEscape;
      return result;
    }
    if (code == key::kBreak) {
      result.outcome = Outcome::kBreak;
      return result;
    }
    if (code == key::kBackspace) {
      result.outcome = Outcome::kBackspace;
      return result;
    }
    if (code >= 33 && code <= 255 && !(code == ' ' && layout.space_moves)) {
      result.outcome = Outcome::kCharacter;
      return result;
    }
    bell_.ErrorBeep();
  }
}

}  // namespace sheetrun::screen
