/*
 * Shows one menu at a time and leaves the user's choice in menu_choice. Showing a menu records its
 * level in the history, builds the items, opens the view where the level belongs and reads keys
 * until something is chosen or the menu is left. The history and the remembered anchors let a menu
 * that is shown again come back with its last selection and place. The caller sets current_menu_no
 * before each showing, and worksheet_menu too for a worksheet menu.
 */
#include "screen/Menu.h"

#include <algorithm>

namespace sheetrun::screen {

namespace {

constexpr int kChoiceEscaped = -1;
constexpr int kChoiceBroken = -2;

bool BreakPending(int16_t flag) {
  // A flag value of 2 doesn't count as a pending break.
  return flag != 0 && flag != 2;
}

char UpperCase(KeyCode code) {
  return code >= 'a' && code <= 'z' ? static_cast<char>(code - 'a' + 'A') : static_cast<char>(code);
}

}  // namespace

Menus::Menus(KeyInput& keys, Video& video, VideoServices& services, cells::TextBuilder& builder,
             ErrorBell& bell, PromptPanel& panel, const MenuSource& source)
    : keys_(keys),
      video_(video),
      services_(services),
      builder_(builder),
      bell_(bell),
      panel_(panel),
      source_(source),
      view_(video, builder, panel, source) {}

void Menus::ShowMenu() {
  // A break that is already pending ends the call before the mode, history or view is touched, so
  // nothing has to be restored.
  services_.PollBreak();
  if (BreakPending(services_.break_flag)) {
    menu_choice = kBroken;
    return;
  }
  // The sign is only a request to return: -5 shows menu 5 again without pushing a new level.
  const bool again = current_menu_no < 0;
  const int menu_no = again ? -current_menu_no : current_menu_no;
  const bool worksheet = menu_no > source_.MenuCount();
  const MenuHistory::Source source =
      worksheet ? MenuHistory::Source::kWorksheet : MenuHistory::Source::kTable;
  // Worksheet menus are told apart by their starting cell, since the menu number alone doesn't say
  // which one is meant.
  const int32_t key =
      worksheet ? MenuHistory::CellKey(worksheet_menu.column, worksheet_menu.row) : menu_no;
  const bool boxed = panel_.BoxedLayout();

  const int previous_mode = panel_.ModeNo();
  panel_.DrawModeIndicator(kMenuMode);
  bool returned = again && history.ReturnTo(source, key);
  if (!again) {
    if (menu_no == kCommandMenu && !worksheet && !boxed &&
        history.Depth(MenuHistory::Source::kTable) == 0) {
      history.SetPath(source, "/");
    }
    returned = history.Push(source, key);
  }

  items_ = worksheet ? (cells_ != nullptr ? WorksheetMenuItems(*cells_, worksheet_menu)
                                          : std::vector<MenuEntry>{})
                     : TableMenuItems(source_, menu_no);
  if (items_.empty()) {
    menu_choice = kEscaped;
    bell_.ErrorBeep();
    panel_.DrawModeIndicator(previous_mode);
    panel_.DrawControlPanel();
    return;
  }
  // Choices are remembered from 1 and items indexed from 0. A remembered 3 selects index 2, but if
  // the menu now has only 2 items the selection falls back to the first.
  const int last = history.LastChoice(source, key);
  int selected = last >= 1 && last <= static_cast<int>(items_.size()) ? last - 1 : 0;

  MenuView::Style style = MenuView::Style::kLine;
  if (boxed)
    style = menu_no == kCommandMenu && !worksheet ? MenuView::Style::kBar : MenuView::Style::kBox;
  // A box opens where its level opened before when the menu is returned to.
  MenuAnchor anchor = next_anchor_;
  if (returned) {
    for (const auto& [k, a] : anchors_) {
      if (k == key) anchor = a;
    }
  } else {
    // Drops an older anchor for the same key before adding the new one, so the list keeps one
    // entry per key.
    anchors_.erase(std::remove_if(anchors_.begin(), anchors_.end(),
                                  [key](const auto& entry) { return entry.first == key; }),
                   anchors_.end());
    anchors_.emplace_back(key, anchor);
  }
  view_.Open(style, items_, history.Path(source), !worksheet, anchor);

  // The help number is this menu's only while keys are read; the earlier one is put back
  // afterwards.
  const int16_t previous_help = keys_.help_menu_no;
  keys_.help_menu_no = static_cast<int16_t>(menu_no);
  const int chosen = Choose(selected);
  keys_.help_menu_no = previous_help;

  if (chosen >= 0) {
    const MenuEntry& entry = items_[static_cast<size_t>(chosen)];
    history.Chosen(source, key, chosen + 1, entry.letter);
    next_anchor_ = view_.ChildAnchor(chosen);
    menu_choice = worksheet ? static_cast<int16_t>(chosen + 1) : entry.code;
  } else {
    menu_choice = chosen == kChoiceBroken ? kBroken : kEscaped;
  }
  view_.Close();
  panel_.DrawModeIndicator(previous_mode);
  panel_.DrawControlPanel();
}

int Menus::FindLetter(KeyCode code) const {
  const char letter = UpperCase(code);
  for (size_t i = 0; i < items_.size(); ++i) {
    // The first match wins when two items share a letter. Only the typed key is converted to upper
    // case, so an item with a lower case letter would not be found.
    if (items_[i].letter == letter) return static_cast<int>(i);
  }
  return -1;
}

int Menus::Choose(int selected) {
  const int count = static_cast<int>(items_.size());
  const bool vertical = view_.CurrentStyle() == MenuView::Style::kBox;
  const bool bar = view_.CurrentStyle() == MenuView::Style::kBar;
  for (;;) {
    view_.Draw(selected);
    const KeyCode code = keys_.GetKey();
    // The flag is tested after the key is read, so a pending break wins over whatever key came
    // back.
    if (code == key::kBreak || BreakPending(services_.break_flag)) return kChoiceBroken;
    if (code == key::kEsc) return kChoiceEscaped;
    // In the bar style Down accepts the item, like Enter; in a box it moves the selection instead.
    if (code == key::kEnter || (bar && code == key::kDown)) return selected;
    if (code == key::kHome) {
      selected = 0;
    } else if (code == key::kEnd) {
      selected = count - 1;
    } else if (code == key::kLeft || (vertical && code == key::kUp)) {
      selected = selected == 0 ? count - 1 : selected - 1;
    } else if (code == key::kRight || code == ' ' || (vertical && code == key::kDown)) {
      selected = selected == count - 1 ? 0 : selected + 1;
    } else if (code > ' ' && code <= 255) {
      const int found = FindLetter(code);
      if (found >= 0) return found;
      bell_.ErrorBeep();
    } else {
      bell_.ErrorBeep();
    }
  }
}

// The menu number is set again on every round because a handler may have shown other menus through
// the same fields. Esc, an empty menu and Ctrl+Break all give 0 or less and end the loop without
// calling the handler.
void Menus::ShowMenuLoop(int menu_no, const std::function<bool(int choice)>& handler) {
  for (;;) {
    current_menu_no = static_cast<int16_t>(menu_no);
    ShowMenu();
    if (menu_choice <= 0) return;
    if (handler(menu_choice)) return;
  }
}

}  // namespace sheetrun::screen
