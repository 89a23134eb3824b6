#pragma once
// ShowMenu: every choice from a list. A menu comes from the menu table (a MenuNo up to the count
// of table menus) or from worksheet cells (a MenuNo above it, at the cell the macro gave). The
// user moves the selection or types a selection letter; the chosen item's ItemCode (or its
// position, for a worksheet menu) is the result in menu_choice. Callers show sub-menus
// themselves by calling ShowMenu again with the item's submenu number.
#include <cstdint>
#include <functional>
#include <vector>

#include "cells/TextBuilder.h"
#include "screen/DisplayCellSource.h"
#include "screen/KeyInput.h"
#include "screen/MenuHistory.h"
#include "screen/MenuItems.h"
#include "screen/MenuSource.h"
#include "screen/MenuView.h"
#include "screen/PromptPanel.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"

namespace sheetrun::screen {

class Menus {
 public:
  static constexpr int kCommandMenu = 1;
  // menu_choice after Esc or an empty menu, and after Ctrl+Break.
  static constexpr int16_t kEscaped = 0;
  static constexpr int16_t kBroken = -1;

  Menus(KeyInput& keys, Video& video, VideoServices& services, cells::TextBuilder& builder,
        ErrorBell& bell, PromptPanel& panel, const MenuSource& source);

  // Worksheet menus read their cells through this (the display's cell reader).
  void SetCells(DisplayCellSource& cells) { cells_ = &cells; }

  // The menu to show; negative: shown again at its remembered place without a new level.
  int16_t current_menu_no = 0;
  int16_t menu_choice = 0;
  // Where a worksheet menu starts, its limits from the settings and the worksheet.
  WorksheetMenuPlace worksheet_menu;
  MenuHistory history;

  void ShowMenu();
  // Shows the menu and hands each choice to the handler until the choice is 0 or less or the
  // handler says it is done (returns true).
  void ShowMenuLoop(int menu_no, const std::function<bool(int choice)>& handler);

  // The items of the menu on screen (for tests and help).
  const std::vector<MenuEntry>& Items() const { return items_; }

 private:
  // Reads keys until a choice; the selected index moves, -1 for Esc, -2 for Ctrl+Break.
  int Choose(int selected);
  int FindLetter(KeyCode code) const;

  KeyInput& keys_;
  Video& video_;
  VideoServices& services_;
  cells::TextBuilder& builder_;
  ErrorBell& bell_;
  PromptPanel& panel_;
  const MenuSource& source_;
  DisplayCellSource* cells_ = nullptr;
  MenuView view_;

  std::vector<MenuEntry> items_;
  // Where the next pull-down box opens, and where each open level's box opened.
  MenuAnchor next_anchor_;
  std::vector<std::pair<int, MenuAnchor>> anchors_;
};

}  // namespace sheetrun::screen
