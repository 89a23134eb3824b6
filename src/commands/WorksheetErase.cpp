/*
 * Run puts the question, takes the full list of addresses from InputCells, and erases them one at
 * a time through the connected routine, whose refusals are not counted. One recalculation and one
 * redraw then serve the whole batch.
 */
#include "commands/WorksheetErase.h"

namespace sheetrun::commands {

namespace {

constexpr uint16_t kInputFillBits = 0x6000;

}  // namespace

std::vector<std::pair<int, int>> WorksheetErase::InputCells() {
  cells::CellStore& store = p_.store;
  std::vector<std::pair<int, int>> found;
  for (int column = 1; column <= store.LastColumn(); ++column) {
    store.PositionCursor(column, 1);
    while (store.NextRecord()) {
      const int row = store.CursorRow();
      if (row > store.LastRow()) break;
      const uint16_t flags = store.Found().flags;
      // Inline text is passed over before the low byte of its flags could be taken as an attribute
      // index.
      if (cells::KindOf(flags) == cells::CellKind::kInlineText) continue;
      const cells::AttributeWords& words = store.Attributes().At(flags & 0xFF);
      if ((words.w0 & kInputFillBits) != 0) found.emplace_back(column, row);
    }
  }
  return found;
}

int16_t WorksheetErase::Run() {
  if (!p_.ask_yes_no(kClearMsg)) return 0;
  // The cells are found first: erasing may move records under a walk.
  for (const auto& [column, row] : InputCells()) p_.erase_cell(column, row);
  if (p_.recalc_if_automatic) p_.recalc_if_automatic();
  if (p_.redraw) p_.redraw();
  return 1;
}

}  // namespace sheetrun::commands
