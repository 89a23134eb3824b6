/*
 * Draws one open menu as a line, a bar or a box, and restores the screen under its boxes. Open
 * records the items and paints the box if there is one; Draw then adds the highlight and
 * description and is called again for each new selection; Close undoes the saves. The items are
 * held by pointer, so the caller's vector must stay alive and unchanged from Open to Close.
 * places_ carries the item positions from drawing to ChildAnchor, and output goes through the
 * shared video state.
 */
#include "screen/MenuView.h"

#include <algorithm>

#include "screen/MenuBar.h"

namespace sheetrun::screen {

namespace {

constexpr int kBarLine = 1;
constexpr int kMenuLine = 2;
constexpr int kDescriptionRow = 3;

// Cuts a text that is too long at the last blank before the end of the room.
std::string CutAtBlank(std::string_view text, int width) {
  if (static_cast<int>(text.size()) <= width) return std::string(text);
  // The window is one character wider than the room, so a word that ends exactly at the edge is
  // kept. "Set column width" in 10 gives "Set column", in 9 only "Set".
  const size_t blank = text.substr(0, static_cast<size_t>(width) + 1).rfind(' ');
  // Without a usable blank the word itself is cut, so the line still makes progress.
  if (blank == std::string_view::npos || blank == 0) return std::string(text.substr(0, width));
  return std::string(text.substr(0, blank));
}

// Up to `lines` lines of at most `width` characters, broken at blanks.
std::vector<std::string> Wrap(std::string_view text, int width, int lines) {
  std::vector<std::string> out;
  while (!text.empty() && static_cast<int>(out.size()) < lines) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) break;
    std::string line = CutAtBlank(text, width);
    // The line is a prefix of the text, so its length is what has been used up; the blank at the
    // break is skipped on the next round.
    text.remove_prefix(std::min(line.size(), text.size()));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(std::move(line));
  }
  return out;
}

// The result is exactly `width` long, cut or padded with blanks, so that writing it also covers
// what a longer text left behind.
std::string Fitted(std::string_view text, int width) {
  std::string line(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  line.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return line;
}

}  // namespace

MenuView::MenuView(Video& video, cells::TextBuilder& builder, PromptPanel& panel,
                   const MenuSource& source)
    : video_(video), builder_(builder), panel_(panel), source_(source) {}

// Position and colour are passed in video_.state and the text on the builder's stack, so all of
// them have to be set before PutText.
void MenuView::WriteText(int row, int column, std::string_view text, uint8_t attribute) {
  video_.state.row = static_cast<int16_t>(row);
  video_.state.column = static_cast<int16_t>(column);
  video_.state.attribute = attribute;
  builder_.PushText(text);
  video_.PutText();
}

void MenuView::Attribute(int row, int column, int count, uint8_t attribute) {
  video_.state.row = static_cast<int16_t>(row);
  video_.state.column = static_cast<int16_t>(column);
  video_.state.attribute = attribute;
  video_.state.run_length = static_cast<int16_t>(std::max(count, 0));
  video_.FillAttribute();
}

// A ":n" description becomes the names of menu n. A negative width means no limit, and the caller
// then wraps the text itself.
std::string MenuView::DescriptionOf(const MenuEntry& entry, std::string_view separator,
                                    int width) const {
  std::string preview;
  if (PreviewText(source_, entry.description, separator, preview, width)) return preview;
  if (width >= 0) return CutAtBlank(entry.description, width);
  return entry.description;
}

// The saved flags are reset without restoring anything, so a menu whose boxes are still on the
// screen must be closed before this is called.
void MenuView::Open(Style style, const std::vector<MenuEntry>& items, std::string_view path,
                    bool table_menu, MenuAnchor anchor) {
  style_ = style;
  items_ = &items;
  path_ = std::string(path);
  places_.assign(items.size(), 0);
  bar_first_ = 0;
  box_saved_ = false;
  description_saved_ = false;
  description_shown_ = false;
  descriptions_ = false;
  for (const MenuEntry& entry : items) descriptions_ = descriptions_ || !entry.description.empty();
  if (style_ == Style::kBox) OpenBox(table_menu, anchor);
}

// `selected` must be a valid index into the items given to Open; it is not checked here, and an
// empty menu has none.
void MenuView::Draw(int selected) {
  switch (style_) {
    case Style::kLine:
      DrawLine(selected);
      break;
    case Style::kBar:
      DrawBar(selected);
      break;
    case Style::kBox:
      DrawBox(selected);
      break;
  }
}

void MenuView::DrawLine(int selected) {
  const std::vector<MenuEntry>& items = *items_;
  const int width = panel_.PanelRight();
  std::string line = path_.empty() ? std::string() : path_ + ": ";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ' ';
    // Columns count from 1. With path "W" the line starts "W: ", so the first name is at column 4;
    // if that is "Global", the next is at 11.
    places_[i] = static_cast<int>(line.size()) + 1;
    line += items[i].name;
  }
  // The whole line is written in the plain colour first and the highlights go over it, so nothing
  // is left of the previous selection.
  WriteText(kMenuLine, 1, Fitted(line, width), video_.colours[kCommandLine]);
  for (size_t i = 0; i < items.size(); ++i) {
    const int column = places_[i];
    // Columns only grow from item to item, so all later names are outside the panel too.
    if (column > width) break;
    // In a panel of 72 columns a name at column 70 shows at most 3 characters; a selection letter
    // beyond them is not coloured.
    const int shown = std::min(static_cast<int>(items[i].name.size()), width - column + 1);
    if (static_cast<int>(i) == selected) {
      Attribute(kMenuLine, column, shown, video_.colours[kMenuPointer]);
    } else if (items[i].letter_index < shown) {
      Attribute(kMenuLine, column + items[i].letter_index, 1, video_.colours[kMenuLetter]);
    }
  }
  const std::string description = DescriptionOf(items[static_cast<size_t>(selected)], ", ", width);
  WriteText(kDescriptionRow, 1, Fitted(description, width), video_.colours[kDescriptionLine]);
}

void MenuView::DrawBar(int selected) {
  const std::vector<MenuEntry>& items = *items_;
  const int width = std::max(panel_.PanelRight(), 0);
  const BarLayout layout = LayOutBar(items, width, selected, bar_first_);
  // The first item shown is fed into the next layout, which keeps the bar from shifting while the
  // selection is in view.
  bar_first_ = layout.first;
  std::string line(static_cast<size_t>(width), ' ');
  for (size_t i = 0; i < items.size(); ++i) {
    places_[i] = layout.columns[i];
    const int column = layout.columns[i];
    // Column 0 marks an item that the layout hides.
    if (column < 1 || column > width) continue;
    const size_t room = static_cast<size_t>(width - column + 1);
    // As many characters are taken out as are put in, so the line keeps the panel's width.
    line.replace(static_cast<size_t>(column - 1), std::min(room, items[i].name.size()),
                 items[i].name.substr(0, room));
  }
  if (width > 0 && layout.more_left) line.front() = static_cast<char>(BarLayout::kMoreLeft);
  if (width > 0 && layout.more_right) line.back() = static_cast<char>(BarLayout::kMoreRight);
  WriteText(kBarLine, 1, line, video_.colours[kCommandLine]);
  for (size_t i = 0; i < items.size(); ++i) {
    const int column = layout.columns[i];
    if (column < 1 || column > width) continue;
    const int shown = std::min(static_cast<int>(items[i].name.size()), width - column + 1);
    if (static_cast<int>(i) == selected) {
      // The highlight takes in the blank on either side: a 4-letter name at column 5 is
      // highlighted from 4 to 9. The second limit ends it at the panel's last column.
      Attribute(kBarLine, column - 1, std::min(shown + 2, width - column + 2),
                video_.colours[kMenuPointer]);
    } else if (items[i].letter_index < shown) {
      Attribute(kBarLine, column + items[i].letter_index, 1, video_.colours[kMenuLetter]);
    }
  }
  if (!descriptions_) return;
  // The description hangs below the selected bar item.
  const std::string text = DescriptionOf(items[static_cast<size_t>(selected)], " ");
  // On 80 columns the text area is 12 to 75 wide; a longer text goes on in the second line.
  const int inner = std::clamp(static_cast<int>(text.size()), kDescriptionMinWidth,
                               ScreenColumns() - kRightMargin - 2);
  // The frame starts one column before the name, which puts the text right under it.
  int left = std::max(1, places_[static_cast<size_t>(selected)] - 1);
  // Moves the box left until its right edge clears the margin. On 80 columns, 20 characters for an
  // item at column 70 give 56 instead of 69, and the box ends at 77.
  left = std::min(left, std::max(1, ScreenColumns() - kRightMargin - inner - 1));
  ShowDescriptionBox(kBarLine + 1, left, inner + 2, text);
}

void MenuView::OpenBox(bool table_menu, MenuAnchor anchor) {
  const std::vector<MenuEntry>& items = *items_;
  int inner = 0;
  for (const MenuEntry& entry : items) inner = std::max(inner, static_cast<int>(entry.name.size()));
  std::string esc_cancel;
  if (table_menu) {
    builder_.PushEmptyText();
    builder_.AppendMessage(kEscCancelMsg);
    // The message is copied out before Pop takes it off the stack.
    esc_cancel = std::string(builder_.TopText());
    builder_.Pop();
    // The message brings its own blanks at both ends, which the 2 added below would count again.
    inner = std::max(inner, static_cast<int>(esc_cancel.size()) - 2);
  }
  inner += 2;  // a blank either side of the names
  box_width_ = std::min(inner + 2, ScreenColumns() - 2);
  const int count = static_cast<int>(items.size());
  const int closing = table_menu ? 2 : 0;
  // Lines between the items when the screen has the room for them.
  separators_ = true;
  // Five table items take 5 + 4 + 2 + 2 = 13 rows: items, lines between them, the closing part and
  // the frame. On 25 rows 11 such items just fit; 12 would need 27, so they go without lines in
  // 16.
  box_height_ = count + (count - 1) + closing + 2;
  if (box_height_ > ScreenRows()) {
    separators_ = false;
    box_height_ = count + closing + 2;
  }
  box_top_ = anchor.row;
  // A box that would run off the bottom moves up: 13 rows from row 16 on a 25-row screen start at
  // row 13 instead.
  if (box_top_ + box_height_ - 1 > ScreenRows())
    box_top_ = std::max(1, ScreenRows() - box_height_ + 1);
  // Keeps two columns free on the right for the shadow: a box 20 wide on 80 columns starts at 59
  // at the latest and ends at 78.
  box_left_ = std::clamp<int>(anchor.column, 1, std::max(1, ScreenColumns() - box_width_ - 1));

  VideoState& s = video_.state;
  s.top = static_cast<int16_t>(box_top_);
  s.left = static_cast<int16_t>(box_left_);
  s.bottom = static_cast<int16_t>(box_top_ + box_height_ - 1);
  s.right = static_cast<int16_t>(box_left_ + box_width_ - 1);
  s.shadow_flag = 1;
  // The save has to come before the first write, or Close would put back parts of the menu itself.
  video_.SaveRect();
  box_saved_ = true;

  const uint8_t attribute = video_.colours[kCommandLine];
  const int inner_width = box_width_ - 2;
  for (int r = box_top_ + 1; r < box_top_ + box_height_ - 1; ++r) {
    WriteText(r, box_left_ + 1, std::string(static_cast<size_t>(inner_width), ' '), attribute);
  }
  int row = box_top_ + 1;
  for (int i = 0; i < count; ++i) {
    // In a box the place is the screen row, which steps by 2 when there are lines between the
    // items.
    places_[static_cast<size_t>(i)] = row;
    WriteText(row, box_left_ + 2,
              items[static_cast<size_t>(i)].name.substr(
                  0, static_cast<size_t>(std::max(inner_width - 2, 0))),
              attribute);
    ++row;
    if (separators_ && i + 1 < count) {
      WriteText(row, box_left_ + 1,
                std::string(static_cast<size_t>(inner_width), static_cast<char>(kHorizontalLine)),
                attribute);
      ++row;
    }
  }
  if (table_menu) {
    WriteText(row, box_left_ + 1,
              std::string(static_cast<size_t>(inner_width), static_cast<char>(kHorizontalLine)),
              attribute);
    WriteText(row + 1, box_left_ + 1, esc_cancel.substr(0, static_cast<size_t>(inner_width)),
              attribute);
  }
  // The text writes above go through the same shared state, so the frame's corners are set again
  // for DrawBox.
  s.top = static_cast<int16_t>(box_top_);
  s.left = static_cast<int16_t>(box_left_);
  s.bottom = static_cast<int16_t>(box_top_ + box_height_ - 1);
  s.right = static_cast<int16_t>(box_left_ + box_width_ - 1);
  s.run_length = static_cast<int16_t>(box_width_);
  s.attribute = attribute;
  video_.DrawBox(BoxStyle::kSingle);
  video_.DrawShadow();

  // The description box goes right of the menu box when it fits before the last columns,
  // otherwise left of it.
  int longest = 0;
  for (const MenuEntry& entry : items) {
    longest = std::max(longest, static_cast<int>(DescriptionOf(entry, " ").size()));
  }
  // Half the longest description, rounded up, plus one column, since the box has two lines: 30
  // characters give 16. The width stays the same for the whole menu, whichever item is selected.
  description_width_ = std::max(kDescriptionMinWidth, (longest + 1) / 2 + 1);
}

// Only colours change here, as OpenBox has already written the names. Each item row is recoloured
// in full, which removes the old highlight.
void MenuView::DrawBox(int selected) {
  const std::vector<MenuEntry>& items = *items_;
  const uint8_t normal = video_.colours[kCommandLine];
  const int inner_width = box_width_ - 2;
  for (size_t i = 0; i < items.size(); ++i) {
    const int row = places_[i];
    Attribute(row, box_left_ + 1, inner_width,
              static_cast<int>(i) == selected ? video_.colours[kMenuPointer] : normal);
    // Names are cut to inner_width - 2 characters, so a letter beyond that is not on the screen.
    if (static_cast<int>(i) != selected && items[i].letter_index < inner_width - 2) {
      Attribute(row, box_left_ + 2 + items[i].letter_index, 1, video_.colours[kMenuLetter]);
    }
  }
  if (!descriptions_) return;
  const std::string text = DescriptionOf(items[static_cast<size_t>(selected)], " ");
  const int box_right = box_left_ + box_width_ - 1 + 2;  // with the shadow
  // With a menu box in columns 1 to 20 of 80, the shadow ends at 22 and 54 columns remain. A box
  // 18 wide then takes 24 to 41, and none goes past 77.
  const int room_right = ScreenColumns() - kRightMargin - box_right - 1;
  int width = description_width_ + 2;
  int left;
  if (room_right >= kDescriptionMinWidth + 2) {
    width = std::min(width, room_right);
    left = box_right + 2;
  } else {
    width = std::min(width, std::max(box_left_ - 2, kDescriptionMinWidth + 2));
    // One column stays free between the boxes: with the menu at column 50, a width of 18 starts at
    // 31 and ends at 48.
    left = std::max(1, box_left_ - 1 - width);
  }
  ShowDescriptionBox(box_top_, left, width, text);
}

void MenuView::ShowDescriptionBox(int top, int left, int width, std::string_view text) {
  // The old description goes first; otherwise the new save would hold its picture and bring it
  // back later.
  CloseDescriptionBox();
  const int height = kDescriptionLines + 2;
  if (top + height - 1 > ScreenRows()) top = std::max(1, ScreenRows() - height + 1);
  VideoState& s = video_.state;
  s.top = static_cast<int16_t>(top);
  s.left = static_cast<int16_t>(left);
  s.bottom = static_cast<int16_t>(top + height - 1);
  s.right = static_cast<int16_t>(left + width - 1);
  s.shadow_flag = 0;
  video_.SaveRect();
  description_saved_ = true;
  const uint8_t attribute = video_.colours[kDescriptionLine];
  const std::vector<std::string> lines = Wrap(text, width - 2, kDescriptionLines);
  // Both lines are written even when the text fills only one, so the inside of the frame is fully
  // covered.
  for (int i = 0; i < kDescriptionLines; ++i) {
    const std::string line =
        i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : "";
    WriteText(top + 1 + i, left + 1, Fitted(line, width - 2), attribute);
  }
  s.top = static_cast<int16_t>(top);
  s.left = static_cast<int16_t>(left);
  s.bottom = static_cast<int16_t>(top + height - 1);
  s.run_length = static_cast<int16_t>(width);
  s.attribute = attribute;
  video_.DrawBox(BoxStyle::kSingle);
  description_shown_ = true;
}

void MenuView::CloseDescriptionBox() {
  // The flag pairs each restore with one save, so a second call does nothing.
  if (description_saved_) video_.RestoreRect();
  description_saved_ = false;
  description_shown_ = false;
}

void MenuView::Close() {
  // The description was saved after the menu box, so it is restored first; the other way round the
  // saved areas would be mixed up.
  CloseDescriptionBox();
  if (box_saved_) video_.RestoreRect();
  box_saved_ = false;
  items_ = nullptr;
}

// An index outside the menu, and the line style, give the default anchor at row 2, column 1.
MenuAnchor MenuView::ChildAnchor(int selected) const {
  if (selected < 0 || selected >= static_cast<int>(places_.size())) return {};
  switch (style_) {
    case Style::kBar: {
      // Under the item where the bar shows it, also when it was chosen by its letter while
      // scrolled out of view.
      if (items_ == nullptr) break;
      // places_ holds 0 for an item out of view, so the layout is worked out again with this item
      // selected; bar_first_ itself is not changed.
      const BarLayout layout =
          LayOutBar(*items_, std::max(panel_.PanelRight(), 0), selected, bar_first_);
      return MenuAnchor{kBarLine + 1,
                        static_cast<int16_t>(std::max(1, layout.columns[selected] - 1))};
    }
    case Style::kBox:
      // The child's top edge goes one row below the chosen line, which stays readable in the
      // parent box.
      return MenuAnchor{static_cast<int16_t>(places_[static_cast<size_t>(selected)] + 1),
                        static_cast<int16_t>(box_left_ + 2)};
    case Style::kLine:
      break;
  }
  return {};
}

}  // namespace sheetrun::screen
