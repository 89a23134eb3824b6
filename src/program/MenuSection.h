#pragma once
// The menu section of OVR data: the magic, the item and menu counts, then one codec stream with
// every MenuItem and the MenuStartTable. Menu k is items start[k] .. start[k + 1] - 1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/CodecFile.h"
#include "program/OvrFault.h"

namespace sheetrun::program {

struct MenuItem {
  static constexpr uint8_t kUnavailable = 0xFF;  // submenu byte of an item this application lacks

  uint8_t item_code = 0;
  uint8_t submenu = 0;  // 0: runs a command
  std::string text;     // the name, a NUL, the description, a NUL; empty when unavailable

  static std::string MakeText(std::string_view name, std::string_view description);
  std::string_view Name() const;
  std::string_view Description() const;
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct MenuSection {
  // The state image keeps one availability flag for each of at most 540 items; the menu text
  // store holds 18000 bytes with 1200 of them for offsets.
  static constexpr int kMaxItems = 540;
  static constexpr int kMaxMenus = 254;  // submenu bytes 1..254; FFh marks unavailable items
  static constexpr size_t kMaxTextBytes = 18000 - 1200;

  std::vector<MenuItem> items;  // item numbers 1..N
  std::vector<uint16_t> start;  // M + 2 words; word 0 is 1, word M + 1 is N + 1

  int ItemCount() const { return static_cast<int>(items.size()); }
  int MenuCount() const { return start.size() < 2 ? 0 : static_cast<int>(start.size()) - 2; }
  const MenuItem& Item(int number) const { return items[number - 1]; }
  // The item numbers of menu m, [first, last].
  int FirstItem(int menu) const { return start[menu]; }
  int EndItem(int menu) const { return start[menu + 1]; }
  friend bool operator==(const MenuSection&, const MenuSection&) = default;
};

// Reads from the section's first byte (the magic). Counts beyond the tables, texts that are not a
// name and a description, a start table that is not in order or names items that do not exist,
// and submenus that are not menus are improper data.
OvrResult ReadMenuSection(CodecFile& file, MenuSection& menus);
// Writes the section and its trailer at the current position.
void WriteMenuSection(CodecFile& file, const MenuSection& menus);

}  // namespace sheetrun::program
