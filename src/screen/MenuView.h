#pragma once
// How a menu looks on the screen. The line style (normal layout) puts the path and the item names
// on panel line 2 and the selected item's description on line 3. The pull-down style (boxed
// layout) puts the command menu as a bar on panel line 1 and every other menu in a framed box
// with a shadow, its description in a box beside it; the screen under the boxes is saved on the
// text stack and put back when the menu closes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cells/TextBuilder.h"
#include "screen/MenuItems.h"
#include "screen/MenuSource.h"
#include "screen/PromptPanel.h"
#include "screen/Video.h"

namespace sheetrun::screen {

// Where a pull-down box opens: below the chosen bar item, or beside the chosen box line.
struct MenuAnchor {
  int16_t row = 2;
  int16_t column = 1;
};

class MenuView {
 public:
  enum class Style { kLine, kBar, kBox };

  static constexpr int kEscCancelMsg = 18;  // " Esc=Cancel "
  static constexpr uint8_t kHorizontalLine = 0xC4;
  static constexpr int kDescriptionLines = 2;
  static constexpr int kDescriptionMinWidth = 12;
  static constexpr int kRightMargin = 3;  // screen columns a description box keeps clear

  MenuView(Video& video, cells::TextBuilder& builder, PromptPanel& panel, const MenuSource& source);

  // Shows the menu's frame: the line, the bar, or the box with its saved screen area. A table
  // menu's box ends with " Esc=Cancel ".
  void Open(Style style, const std::vector<MenuEntry>& items, std::string_view path,
            bool table_menu, MenuAnchor anchor);
  // The highlight on the selected item and its description.
  void Draw(int selected);
  // Puts back what the boxes covered.
  void Close();

  Style CurrentStyle() const { return style_; }
  // Where a box opened from the selected item goes.
  MenuAnchor ChildAnchor(int selected) const;

 private:
  void WriteText(int row, int column, std::string_view text, uint8_t attribute);
  void Attribute(int row, int column, int count, uint8_t attribute);
  // With a width: a preview keeps the whole names that fit, a plain text is cut at a blank.
  std::string DescriptionOf(const MenuEntry& entry, std::string_view separator,
                            int width = -1) const;
  void DrawLine(int selected);
  void DrawBar(int selected);
  void DrawBox(int selected);
  void OpenBox(bool table_menu, MenuAnchor anchor);
  void ShowDescriptionBox(int top, int left, int width, std::string_view text);
  void CloseDescriptionBox();
  int ScreenRows() const { return video_.last_screen_row + 1; }
  int ScreenColumns() const { return video_.screen_width; }

  Video& video_;
  cells::TextBuilder& builder_;
  PromptPanel& panel_;
  const MenuSource& source_;

  Style style_ = Style::kLine;
  const std::vector<MenuEntry>* items_ = nullptr;
  std::string path_;
  // Per item: the screen column of its name (line and bar) or its line (box).
  std::vector<int> places_;
  // The first item the bar shows when it is too wide for the panel.
  int bar_first_ = 0;
  // The box.
  bool box_saved_ = false;
  int box_top_ = 0, box_left_ = 0, box_width_ = 0, box_height_ = 0;
  bool separators_ = false;
  bool descriptions_ = false;
  int description_width_ = 0;
  // The description box now on the screen.
  bool description_saved_ = false;
  bool description_shown_ = false;
};

}  // namespace sheetrun::screen
