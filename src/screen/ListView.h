#pragma once
// The list view of the file chooser, shared by the name lists: entries of a fixed width laid out
// several to a row, one highlighted. The row view shows the highlighted entry's row on one panel
// line; the full view (F3) fills the worksheet area a page at a time.
//
// Keys: Left and Right by one, wrapping between the first and the last entry; Space like Right
// (when asked for); Up and Down by one row; PgUp and PgDn by a page in the full view; Home and End
// to the first and last entry; F3 switches the view; Enter chooses; Esc, Ctrl+Break, Backspace
// and a character 33..255 end the list and are reported to the caller.
#include <cstdint>
#include <string>
#include <vector>

#include "cells/TextBuilder.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputHooks.h"
#include "screen/Video.h"

namespace sheetrun::screen {

struct ListLayout {
  int16_t row_line = 3;  // the panel line of the row view
  int16_t full_top = 4;  // the lines of the full view
  int16_t full_bottom = 24;
  int16_t left = 1;
  int16_t width = 80;
  bool full_view_allowed = true;  // refused in the boxed style
  bool space_moves = true;
};

class ListView {
 public:
  enum class Outcome { kChosen, kEscape, kBreak, kBackspace, kCharacter };
  struct Result {
    Outcome outcome = Outcome::kEscape;
    int index = 0;             // the highlighted entry when the list ended
    KeyCode key = key::kNone;  // the character that ended it
  };

  ListView(KeyInput& keys, Video& video, cells::TextBuilder& text, ErrorBell& bell)
      : keys_(keys), video_(video), text_(text), bell_(bell) {}

  ListLayout layout;
  bool full_view = false;

  // Runs the list; entries are cut or padded to item_width.
  Result Run(const std::vector<std::string>& entries, int per_row, int item_width, int index = 0);

  // Moves the index for a key; false when the key is no movement key of the list (or, for F3,
  // when the full view is refused).
  bool MoveFor(KeyCode code, int count, int per_row, int& index);
  int RowsPerPage() const {
    return full_view ? std::max(1, layout.full_bottom - layout.full_top + 1) : 1;
  }

 private:
  void Draw(const std::vector<std::string>& entries, int per_row, int item_width, int index);

  KeyInput& keys_;
  Video& video_;
  cells::TextBuilder& text_;
  ErrorBell& bell_;
};

}  // namespace sheetrun::screen
