#pragma once
// Where the names of the pull-down bar go on panel line 1. The names are set off by two blanks
// when the whole bar fits the panel that way, else by one. A bar that is wider than the panel
// even then shows a run of whole items that holds the selected one, with a mark at the end on
// each side where items are hidden; the run moves only as far as the selection needs.
#include <cstdint>
#include <vector>

#include "screen/MenuItems.h"

namespace sheetrun::screen {

struct BarLayout {
  static constexpr uint8_t kMoreLeft = 0x11;   // a triangle pointing left
  static constexpr uint8_t kMoreRight = 0x10;  // a triangle pointing right

  int first = 0;  // the first item shown
  int end = 0;    // one past the last item shown
  int gap = 2;    // blanks between two names
  // Per item: the column of its name, 0 for an item not shown. A shown item has a blank on
  // either side of its name within the panel (the highlight covers them).
  std::vector<int> columns;
  bool more_left = false;
  bool more_right = false;
};

// The layout with `selected` in view, for a panel of `width` columns. `first` is the first item
// shown before (0 when the bar is new): the run keeps it while the selection is in view.
BarLayout LayOutBar(const std::vector<MenuEntry>& items, int width, int selected, int first = 0);

}  // namespace sheetrun::screen
