/*
 * Runs the range-name commands: the menu loop picks an item, the item gathers a name and a range
 * through prompts, and the name table does the storing. The store's current range is the hand-over
 * point, since Create and Labels read the pointed range from it right after the prompt. An item
 * that returns false brings the menu back, so an escaped prompt takes the user back one step
 * instead of ending the command.
 */
#include "commands/RangeNameMenu.h"

#include <algorithm>

namespace sheetrun::commands {

namespace {
enum Item { kCreate = 1, kDelete = 2, kLabels = 3, kReset = 4, kShow = 5 };
}

bool RangeNameMenu::Run() {
  for (;;) {
    const int choice = screen_.menu(kMenuNo);
    if (choice <= 0) return false;
    bool done = true;
    switch (choice) {
      case kCreate:
        done = Create();
        break;
      case kDelete:
        done = Delete();
        break;
      case kLabels:
        done = Labels();
        break;
      case kReset:
        Reset();
        break;
      case kShow:
        Show();
        break;
      default:
        break;
    }
    if (done) return true;
  }
}

void RangeNameMenu::ReportDefine(DefineResult result) {
  if (result == DefineResult::kTableFull) screen_.ShowErrorText(kErrNameTableFull);
}

bool RangeNameMenu::Create() {
  const std::optional<std::string> name = chooser_.ChooseName(kMsgEnterName);
  if (!name) return false;
  if (name->empty()) {
    // A name needs at least one character.
    screen_.bell.ErrorBeep();
    return false;
  }
  // The answer read quietly as a range text: an address, or the existing name's range.
  screen_.builder.PushText(*name);
  // ParseLocation leaves its result in the store's current range. It is copied to start before
  // pointing begins, because the pointed range arrives in the same place; start is offered only
  // when the text could be read as a location.
  const bool located = addresses_.ParseLocation(false);
  screen_.builder.Pop();
  const cells::CellRange start = store_.CurrentRange();
  if (!screen_.point_range(kMsgEnterRange, located ? &start : nullptr)) return false;
  ReportDefine(names_.DefineName(*name, store_.CurrentRange()));
  return true;
}

bool RangeNameMenu::Delete() {
  const std::optional<std::string> name = chooser_.ChooseName(kMsgNameToDelete);
  if (!name) return false;
  if (!names_.DeleteName(*name)) {
    screen_.ShowMessageText(screen_.MessageText(kMsgNoSuchName) + ": " + name->substr(0, 80));
  }
  return true;
}

bool RangeNameMenu::Labels() {
  for (;;) {
    const int direction = screen_.menu(kLabelsMenuNo);
    if (direction <= 0) return false;
    // Keeps direction within 1 to 4, the indexes NameLabels uses in its offset tables.
    if (direction > 4) continue;
    if (!screen_.point_range(kMsgEnterRange, nullptr)) continue;
    NameLabels(direction, store_.CurrentRange());
    return true;
  }
}

void RangeNameMenu::NameLabels(int direction, const cells::CellRange& given) {
  const cells::CellRange range = cells::NormalizeRange(given);
  // Column and row offsets indexed by direction; entry 0 is only filler. Direction 2 gives (0,
  // +1), so a label in column 3, row 5 names the cell in column 3, row 6.
  static constexpr int kDc[] = {0, 1, 0, -1, 0};
  static constexpr int kDr[] = {0, 0, 1, 0, -1};
  for (int c = range.first_column; c <= range.last_column; ++c) {
    for (int r = range.first_row; r <= range.last_row; ++r) {
      if (!store_.FindCell(c, r)) continue;
      const uint16_t flags = store_.Found().flags;
      if (!cells::IsTextKind(flags) || cells::StateOf(flags) == cells::ValueState::kBlank) continue;
      screen_.builder.PushEmptyText();
      store_.ReadCellText();
      const std::string label(screen_.builder.TopText());
      screen_.builder.Pop();
      if (label.empty()) continue;
      const int tc = c + kDc[direction];
      const int tr = r + kDr[direction];
      // A label at the edge has no neighbour to name; it costs a beep and the remaining labels are
      // still handled.
      if (tc < 1 || tc > store_.LastColumn() || tr < 1 || tr > store_.LastRow()) {
        screen_.bell.ErrorBeep();
        continue;
      }
      const auto tc16 = static_cast<int16_t>(tc);
      const auto tr16 = static_cast<int16_t>(tr);
      // Equal labels do not collide: the one visited later, going down each column in turn, takes
      // the name over. Labels that differ only after the 15th character count as equal here.
      const DefineResult result = names_.DefineName(label, {tc16, tr16, tc16, tr16});
      if (result == DefineResult::kTableFull) {
        ReportDefine(result);
        return;
      }
    }
  }
}

void RangeNameMenu::Show() {
  if (names_.name_count <= 0) {
    screen_.messages.ShowMessageNo(kMsgNoNames);
    return;
  }
  std::vector<std::string> lines;
  for (const NameEntry& e : names_.AllNames()) {
    // A defined name has at most 15 characters, so padding to 16 leaves a blank before the range.
    // Both parts together make the width of 32 given to the list.
    std::string name = e.name;
    name.resize(16, ' ');
    std::string range = RangeNames::RangeText(e.range);
    range.resize(16, ' ');
    lines.push_back(name + range);
  }
  screen_.area.Show(screen_.MessageText(kMsgShowKeys));
  screen_.list.layout.space_moves = true;
  int index = 0;
  for (;;) {
    const screen::ListView::Result r = screen_.list.Run(lines, 2, 32, index);
    index = r.index;
    if (r.outcome == screen::ListView::Outcome::kChosen ||
        r.outcome == screen::ListView::Outcome::kEscape ||
        r.outcome == screen::ListView::Outcome::kBreak) {
      break;
    }
    screen_.bell.ErrorBeep();
  }
  screen_.area.Close();
}

}  // namespace sheetrun::commands
