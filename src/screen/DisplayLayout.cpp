/*
 * Turns the layout switches and the screen size into the line and column limits that drawing
 * reads. It keeps no state, so the result must be computed again when a switch or the screen size
 * changes.
 */
#include "screen/DisplayLayout.h"

namespace sheetrun::screen {

DisplayLayout ComputeLayout(const LayoutSwitches& switches, int screen_width, int last_screen_row) {
  DisplayLayout layout;
  const bool no_border = switches.no_border != 0;
  const bool both_no_border = no_border && switches.borderless_panel != 0;
  if (switches.boxed != 0) {
    layout.border_width = 0;
    layout.border_rows = 2;
    if (no_border) {
      layout.work_bottom = static_cast<int16_t>(last_screen_row);
      layout.panel_right = static_cast<int16_t>(screen_width);
    } else {
      layout.work_bottom = static_cast<int16_t>(last_screen_row - 2);
      layout.panel_right = static_cast<int16_t>(screen_width - 8);
    }
  } else {
    layout.work_bottom = static_cast<int16_t>(last_screen_row);
    layout.panel_right = static_cast<int16_t>(screen_width);
    // With both switches on, border_rows 3 and no letters put WindowTop() at 4; with no_border
    // alone it is 5.
    layout.border_width = both_no_border ? 0 : 4;
    layout.border_rows = both_no_border ? 3 : 4;
  }
  // The no-border layout keeps no letters even where its line is still reserved.
  layout.column_letters = !no_border;
  return layout;
}

}  // namespace sheetrun::screen
