#pragma once
// The available items of one menu as they are shown: the name (with its first character in upper
// case when it has no capital or digit), the description, the selection letter, and what choosing
// the item gives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/DisplayCellSource.h"
#include "screen/MenuSource.h"

namespace sheetrun::screen {

struct MenuEntry {
  std::string name;
  std::string description;
  uint8_t code = 0;      // ItemCode (table menus)
  uint8_t submenu = 0;   // the menu it leads to, 0 for none
  char letter = 0;       // the selection letter
  int letter_index = 0;  // where the letter is in the name, 0-based
};

// Sets the entry's selection letter: the first upper-case letter or digit of the name; without
// one, the name's first character, which is then shown in upper case.
void SetSelectionLetter(MenuEntry& entry);

// The items of table menu `menu_no` that are available (submenu byte not FFh, name not empty).
std::vector<MenuEntry> TableMenuItems(const MenuSource& source, int menu_no);

// Where a menu built from worksheet cells starts and how far it may go.
struct WorksheetMenuPlace {
  int16_t column = 1;
  int16_t row = 1;
  int16_t last_column = 256;  // the worksheet's last column
  int16_t max_items = 8;      // the settings' most items of such a menu
};

// The items read from the worksheet: text cells of one row, left to right, each with the cell
// below as its description. Reading stops at a cell that is no text cell, at a blank text cell,
// after max_items, or beyond the last column.
std::vector<MenuEntry> WorksheetMenuItems(DisplayCellSource& cells,
                                          const WorksheetMenuPlace& place);

// A description ":n" previews menu n: its available item names, joined by the separator. With a
// width of 0 or more only the names that fit whole in it are given (the first one at least), so
// that a cut preview never ends in a separator or half a name.
// False (and nothing appended) for a description that names no menu.
bool PreviewText(const MenuSource& source, std::string_view description, std::string_view separator,
                 std::string& out, int width = -1);

}  // namespace sheetrun::screen
