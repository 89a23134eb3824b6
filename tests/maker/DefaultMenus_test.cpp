/*
 * Walks the default menu section menu by menu and checks that a user could choose each available
 * item by its letter, and that submenus and previews lead to menus with items in them. It then
 * pins a few pairs of menu number and item code that the dispatcher relies on.
 */
#include "maker/DefaultMenus.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace sheetrun::maker {
namespace {

// The first capital or digit in the name chooses the item, so "taB" gives B. A name with neither
// falls back to its first character in upper case, and an empty name gives 0.
char SelectionLetter(std::string_view name) {
  for (char c : name)
    if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))
      return c;
  return name.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
}

TEST(DefaultMenus, EveryMenuIsReachableAndChoosable) {
  program::MenuSection m = DefaultMenus();
  ASSERT_LE(m.ItemCount(), program::MenuSection::kMaxItems);
  // Items count from 1, and the start entry after the last menu must point just past the last
  // item, closing that menu's range.
  ASSERT_EQ(m.start[m.MenuCount() + 1], m.ItemCount() + 1);
  for (int menu = 1; menu <= m.MenuCount(); ++menu) {
    std::set<char> letters;
    std::set<int> codes;
    for (int i = m.FirstItem(menu); i < m.EndItem(menu); ++i) {
      const program::MenuItem& item = m.Item(i);
      EXPECT_TRUE(codes.insert(item.item_code).second)
          << "menu " << menu << " code " << int(item.item_code);
      // Unavailable items still need a unique code, checked above, but are excused from the
      // letter, description and submenu checks.
      if (item.submenu == program::MenuItem::kUnavailable) continue;
      EXPECT_TRUE(letters.insert(SelectionLetter(item.Name())).second)
          << "menu " << menu << ": two items choose by " << SelectionLetter(item.Name()) << " ("
          << item.Name() << ")";
      EXPECT_FALSE(item.Description().empty()) << item.Name();
      if (item.submenu != 0) {
        EXPECT_LT(m.FirstItem(item.submenu), m.EndItem(item.submenu)) << item.Name();
      }
      std::string_view d = item.Description();
      if (!d.empty() && d[0] == ':') {
        // A description such as ":12" names the menu to preview, here 12. A colon without a number
        // after it makes stoi throw, which also fails the test.
        int n = std::stoi(std::string(d.substr(1)));
        EXPECT_LT(m.FirstItem(n), m.EndItem(n)) << item.Name() << " previews an empty menu";
      }
    }
  }
  // The dispatcher's numbers: File Retr is menu 5 code 11, Quit menu 1 code 6.
  auto has = [&](int menu, int code, std::string_view name) {
    // Looks up by code, not by position, so reordering items within a menu is harmless while
    // renumbering them is not.
    for (int i = m.FirstItem(menu); i < m.EndItem(menu); ++i)
      if (m.Item(i).item_code == code) return m.Item(i).Name() == name;
    return false;
  };
  EXPECT_TRUE(has(1, 6, "Quit"));
  EXPECT_TRUE(has(5, 11, "Retr"));
  EXPECT_TRUE(has(28, 12, "taB"));
  EXPECT_TRUE(has(20, 15, "Fixed"));
}

}  // namespace
}  // namespace sheetrun::maker
