// The delivered menu tree as the screen lays it out: every item of a pull-down bar can be seen
// when it is selected, and a preview cut to the line keeps whole names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/DefaultMenus.h"
#include "screen/MenuBar.h"
#include "screen/MenuItems.h"

namespace sheetrun::screen {
namespace {

// Panel widths of the boxed layout (eight columns less than the screen) on 40-, 80- and
// 132-column screens.
constexpr int kBoxedWidths[] = {32, 72, 124};

class DeliveredMenus : public ::testing::Test {
 protected:
  program::MenuSection section = maker::DefaultMenus();
  MenuSectionSource source{section};
};

// The selected name and the blank either side of it lie inside the panel, clear of the marks,
// and the shown names neither overlap nor run into each other.
::testing::AssertionResult SelectedInView(const std::vector<MenuEntry>& items, int width,
                                          int selected, const BarLayout& layout) {
  const int count = static_cast<int>(items.size());
  if (layout.first < 0 || layout.end > count || selected < layout.first || selected >= layout.end)
    return ::testing::AssertionFailure() << "item " << selected << " is not in the run";
  const int left = layout.more_left ? 2 : 1;
  const int right = layout.more_right ? width - 1 : width;
  int next_free = left;
  for (int i = 0; i < count; ++i) {
    const int column = layout.columns[static_cast<size_t>(i)];
    const bool shown = i >= layout.first && i < layout.end;
    if (shown != (column != 0)) return ::testing::AssertionFailure() << "column of item " << i;
    if (!shown) continue;
    const int length = static_cast<int>(items[static_cast<size_t>(i)].name.size());
    if (column - 1 < next_free || column + length > right)
      return ::testing::AssertionFailure()
             << items[static_cast<size_t>(i)].name << " at " << column << " in " << width;
    next_free = column + length;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(DeliveredMenus, EveryItemOfABarIsInViewWhenSelected) {
  for (int menu = 1; menu <= source.MenuCount(); ++menu) {
    const std::vector<MenuEntry> items = TableMenuItems(source, menu);
    const int count = static_cast<int>(items.size());
    if (count == 0) continue;
    for (int width : kBoxedWidths) {
      SCOPED_TRACE("menu " + std::to_string(menu) + ", width " + std::to_string(width));
      // Walking Right twice round and Left twice round, the run following the selection.
      int first = 0;
      for (int step = 0; step < 2 * count; ++step) {
        const int selected = step % count;
        const BarLayout layout = LayOutBar(items, width, selected, first);
        EXPECT_TRUE(SelectedInView(items, width, selected, layout));
        first = layout.first;
      }
      for (int step = 2 * count; step > 0; --step) {
        const int selected = step % count;
        const BarLayout layout = LayOutBar(items, width, selected, first);
        EXPECT_TRUE(SelectedInView(items, width, selected, layout));
        first = layout.first;
      }
      // Jumping there by Home, End or a letter from either end of the bar.
      for (int selected = 0; selected < count; ++selected) {
        EXPECT_TRUE(SelectedInView(items, width, selected, LayOutBar(items, width, selected, 0)));
        EXPECT_TRUE(
            SelectedInView(items, width, selected, LayOutBar(items, width, selected, count - 1)));
      }
    }
  }
}

TEST_F(DeliveredMenus, TheCommandBarFitsTheBoxedPanelOfAnEightyColumnScreenWhole) {
  const std::vector<MenuEntry> items = TableMenuItems(source, 1);
  ASSERT_EQ(items.back().name, "Quit");
  for (int selected = 0; selected < static_cast<int>(items.size()); ++selected) {
    const BarLayout layout = LayOutBar(items, 72, selected);
    EXPECT_EQ(layout.first, 0);
    EXPECT_EQ(layout.end, static_cast<int>(items.size()));
    EXPECT_FALSE(layout.more_left || layout.more_right);
  }
}

TEST_F(DeliveredMenus, APreviewCutToTheLineIsTheLeadingWholeNames) {
  for (int menu = 1; menu <= source.MenuCount(); ++menu) {
    for (const MenuEntry& entry : TableMenuItems(source, menu)) {
      std::string whole;
      if (!PreviewText(source, entry.description, ", ", whole)) continue;
      const int previewed = std::stoi(entry.description.substr(1));
      for (int width : {20, 40, 72, 80}) {
        std::string cut;
        ASSERT_TRUE(PreviewText(source, entry.description, ", ", cut, width));
        // The longest run of leading names that fits, and never less than the first.
        std::string expected;
        for (const MenuEntry& name : TableMenuItems(source, previewed)) {
          const std::string longer = expected.empty() ? name.name : expected + ", " + name.name;
          if (!expected.empty() && static_cast<int>(longer.size()) > width) break;
          expected = longer;
        }
        EXPECT_EQ(cut, expected) << entry.name << " in " << width;
        EXPECT_EQ(whole.compare(0, cut.size(), cut), 0);
        if (cut.size() < whole.size()) {
          EXPECT_EQ(whole.compare(cut.size(), 2, ", "), 0);
        }
      }
    }
  }
}

}  // namespace
}  // namespace sheetrun::screen
