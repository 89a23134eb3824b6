/*
 * Reads menu items from the loaded menu section, with bounds checks in front of each lookup. The
 * texts go through Available, while ItemCode and Submenu give the stored bytes whatever the state
 * flag says. The two Push functions put whatever the source returns on the text builder, an empty
 * text included.
 */
#include "screen/MenuSource.h"

namespace sheetrun::screen {

void PushItemName(cells::TextBuilder& builder, const MenuSource& source, int item) {
  builder.PushText(source.ItemName(item));
}

void PushItemDescription(cells::TextBuilder& builder, const MenuSource& source, int item) {
  builder.PushText(source.ItemDescription(item));
}

int MenuSectionSource::FirstItem(int menu_no) const {
  // FirstItem and EndItem both give 1 for an unknown menu, so a loop over its items runs zero
  // times.
  if (menu_no < 1 || menu_no > MenuCount()) return 1;
  return section_.FirstItem(menu_no);
}

int MenuSectionSource::EndItem(int menu_no) const {
  if (menu_no < 1 || menu_no > MenuCount()) return 1;
  return section_.EndItem(menu_no);
}

bool MenuSectionSource::Available(int item) const {
  if (item < 1 || item > section_.ItemCount()) return false;
  // Items past the flag table, or without a state image, are judged by the submenu byte alone.
  if (state_ != nullptr && item <= program::state_offset::kAvailabilityItems &&
      state_->Availability(item) >= 2) {
    return false;
  }
  return section_.Item(item).submenu != kUnavailable;
}

uint8_t MenuSectionSource::ItemCode(int item) const {
  if (item < 1 || item > section_.ItemCount()) return 0;
  return section_.Item(item).item_code;
}

uint8_t MenuSectionSource::Submenu(int item) const {
  if (item < 1 || item > section_.ItemCount()) return kUnavailable;
  return section_.Item(item).submenu;
}

std::string_view MenuSectionSource::ItemName(int item) const {
  return Available(item) ? section_.Item(item).Name() : std::string_view{};
}

std::string_view MenuSectionSource::ItemDescription(int item) const {
  return Available(item) ? section_.Item(item).Description() : std::string_view{};
}

}  // namespace sheetrun::screen
