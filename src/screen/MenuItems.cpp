/*
 * Builds the entries of a menu from a table source or from worksheet cells, and turns ":n"
 * descriptions into lists of names. Both builders finish each entry with SetSelectionLetter, so
 * the letter and its index always match the name as stored. PreviewText goes through
 * TableMenuItems, so a preview leaves out the same items as the menu itself.
 */
#include "screen/MenuItems.h"

#include <charconv>

#include "screen/FormatWords.h"

namespace sheetrun::screen {

namespace {

constexpr int kBlankState = 1;
// Kinds from this value up count as text cells.
constexpr int kTextKindFirst = 2;

bool IsCapitalOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

int Kind(uint16_t flags) {
  return (flags & cell_flags::kKindMask) >> cell_flags::kKindShift;
}
int State(uint16_t flags) {
  return (flags & cell_flags::kStateMask) >> cell_flags::kStateShift;
}

}  // namespace

// In "next Page" the letter is P at index 5 and the name stays as it is; "quit" becomes "Quit"
// with Q at index 0. An empty name gets letter 0.
void SetSelectionLetter(MenuEntry& entry) {
  for (size_t i = 0; i < entry.name.size(); ++i) {
    if (IsCapitalOrDigit(entry.name[i])) {
      entry.letter = entry.name[i];
      entry.letter_index = static_cast<int>(i);
      return;
    }
  }
  entry.letter_index = 0;
  if (entry.name.empty()) {
    entry.letter = 0;
    return;
  }
  entry.name[0] = UpperCase(entry.name[0]);
  entry.letter = entry.name[0];
}

std::vector<MenuEntry> TableMenuItems(const MenuSource& source, int menu_no) {
  std::vector<MenuEntry> items;
  if (menu_no < 1 || menu_no > source.MenuCount()) return items;
  for (int item = source.FirstItem(menu_no); item < source.EndItem(menu_no); ++item) {
    if (source.Submenu(item) == MenuSource::kUnavailable) continue;
    const std::string_view name = source.ItemName(item);
    // The submenu byte can look normal while the source withholds the item; the empty name is then
    // what drops it.
    if (name.empty()) continue;
    MenuEntry entry;
    entry.name = std::string(name);
    entry.description = std::string(source.ItemDescription(item));
    entry.code = source.ItemCode(item);
    entry.submenu = source.Submenu(item);
    SetSelectionLetter(entry);
    items.push_back(std::move(entry));
  }
  return items;
}

std::vector<MenuEntry> WorksheetMenuItems(DisplayCellSource& cells,
                                          const WorksheetMenuPlace& place) {
  std::vector<MenuEntry> items;
  DisplayCell cell;
  for (int column = place.column;
       column <= place.last_column && static_cast<int>(items.size()) < place.max_items; ++column) {
    if (!cells.ReadCell(column, place.row, cell)) break;
    if (Kind(cell.flags) < kTextKindFirst || State(cell.flags) == kBlankState) break;
    MenuEntry entry;
    // The text is copied before the same cell object is read into again for the description.
    entry.name = std::string(cell.text);
    if (cells.ReadCell(column, place.row + 1, cell) && Kind(cell.flags) >= kTextKindFirst &&
        State(cell.flags) != kBlankState) {
      entry.description = std::string(cell.text);
    }
    SetSelectionLetter(entry);
    items.push_back(std::move(entry));
  }
  return items;
}

bool PreviewText(const MenuSource& source, std::string_view description, std::string_view separator,
                 std::string& out, int width) {
  if (description.size() < 2 || description[0] != ':') return false;
  int menu_no = 0;
  const char* first = description.data() + 1;
  const char* last = description.data() + description.size();
  const auto [end, error] = std::from_chars(first, last, menu_no);
  // Text after the number is ignored, so ":12 x" still means menu 12. A minus sign parses, but the
  // range check turns the result down.
  if (error != std::errc() || end == first || menu_no < 1 || menu_no > source.MenuCount()) {
    return false;
  }
  std::string names;
  for (const MenuEntry& entry : TableMenuItems(source, menu_no)) {
    const size_t length =
        names.empty() ? entry.name.size() : names.size() + separator.size() + entry.name.size();
    // With "Global", "Insert" and ", " the second length is 6 + 2 + 6 = 14, so a width of 13 gives
    // "Global" alone.
    if (width >= 0 && !names.empty() && length > static_cast<size_t>(width)) break;
    if (!names.empty()) names += separator;
    names += entry.name;
  }
  out += names;
  return true;
}

}  // namespace sheetrun::screen
