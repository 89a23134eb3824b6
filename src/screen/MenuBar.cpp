#include "screen/MenuBar.h"

#include <algorithm>

namespace sheetrun::screen {

namespace {

int NameLength(const std::vector<MenuEntry>& items, int i) {
  return static_cast<int>(items[static_cast<size_t>(i)].name.size());
}

// Places the items from `first` on: the first name one column after `left`, each further one
// `gap` columns after the one before, as long as the name and the blank after it end by
// `right`. The first item is always placed (cut by the drawing when it is too long). Returns one
// past the last item placed.
int Place(const std::vector<MenuEntry>& items, int first, int left, int right, int gap,
          std::vector<int>& columns) {
  const int count = static_cast<int>(items.size());
  int column = left + 1;
  int i = first;
  for (; i < count; ++i) {
    if (i > first && column + NameLength(items, i) > right) break;
    columns[static_cast<size_t>(i)] = column;
    column += NameLength(items, i) + gap;
  }
  return i;
}

// The run of items from `first` on, with the columns a mark takes kept free.
void Fill(const std::vector<MenuEntry>& items, int width, int first, BarLayout& layout) {
  const int count = static_cast<int>(items.size());
  layout.first = first;
  layout.more_left = first > 0;
  const int left = layout.more_left ? 2 : 1;
  std::fill(layout.columns.begin(), layout.columns.end(), 0);
  layout.end = Place(items, first, left, width, layout.gap, layout.columns);
  layout.more_right = layout.end < count;
  if (layout.more_right) {
    std::fill(layout.columns.begin(), layout.columns.end(), 0);
    layout.end = Place(items, first, left, width - 1, layout.gap, layout.columns);
  }
}

}  // namespace

BarLayout LayOutBar(const std::vector<MenuEntry>& items, int width, int selected, int first) {
  BarLayout layout;
  const int count = static_cast<int>(items.size());
  layout.columns.assign(items.size(), 0);
  if (count == 0) return layout;
  selected = std::clamp(selected, 0, count - 1);
  int names = 0;
  for (int i = 0; i < count; ++i) names += NameLength(items, i);
  // A blank before the first name and after the last one, `gap` blanks between names.
  const auto fits = [&](int gap) { return 2 + names + gap * (count - 1) <= width; };
  layout.gap = fits(2) ? 2 : 1;
  if (fits(layout.gap)) {
    Fill(items, width, 0, layout);
    return layout;
  }
  first = std::clamp(first, 0, selected);
  Fill(items, width, first, layout);
  while (selected >= layout.end) Fill(items, width, layout.first + 1, layout);
  return layout;
}

}  // namespace sheetrun::screen
