#pragma once
// Where the items of the table menus come from: the menu section of the OVR data, read through a
// small interface so that menus can be shown from any store of menu texts (and from a table in
// tests). Menu m holds the items FirstItem(m) .. EndItem(m) - 1.
#include <cstdint>
#include <string_view>

#include "cells/TextBuilder.h"
#include "program/MenuSection.h"
#include "program/StateImage.h"

namespace sheetrun::screen {

class MenuSource {
 public:
  static constexpr uint8_t kUnavailable = 0xFF;  // submenu byte of an item never shown

  virtual ~MenuSource() = default;
  virtual int MenuCount() const = 0;
  virtual int FirstItem(int menu_no) const = 0;
  virtual int EndItem(int menu_no) const = 0;
  virtual uint8_t ItemCode(int item) const = 0;
  virtual uint8_t Submenu(int item) const = 0;
  // Empty for an unavailable item.
  virtual std::string_view ItemName(int item) const = 0;
  virtual std::string_view ItemDescription(int item) const = 0;
};

// The item's name, or its description, as a new temporary string.
void PushItemName(cells::TextBuilder& builder, const MenuSource& source, int item);
void PushItemDescription(cells::TextBuilder& builder, const MenuSource& source, int item);

// The menu section as loaded, with the availability flags of the state image: an item whose flag
// is 2 or more has empty texts.
class MenuSectionSource : public MenuSource {
 public:
  explicit MenuSectionSource(const program::MenuSection& section,
                             const program::StateImage* state = nullptr)
      : section_(section), state_(state) {}

  int MenuCount() const override { return section_.MenuCount(); }
  int FirstItem(int menu_no) const override;
  int EndItem(int menu_no) const override;
  uint8_t ItemCode(int item) const override;
  uint8_t Submenu(int item) const override;
  std::string_view ItemName(int item) const override;
  std::string_view ItemDescription(int item) const override;

 private:
  bool Available(int item) const;

  const program::MenuSection& section_;
  const program::StateImage* state_;
};

}  // namespace sheetrun::screen
