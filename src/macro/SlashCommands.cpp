// The /X commands: the older form of the flow commands, written as "/X", a letter and, where one
// is needed, text ending with "~".
#include "macro/CommandRoutines.h"
#include "macro/MacroInterpreter.h"

namespace sheetrun::macro {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::optional<std::string> MacroInterpreter::ReadToTilde() {
  std::string text;
  for (;;) {
    MacroFrame& f = stack_.Current();
    if (LoadFrameText() != Load::kLoaded) return std::nullopt;
    while (f.position < text_.size()) {
      const char c = text_[f.position++];
      if (c == '~') return text;
      text += c;
    }
    // The text goes on in the next cell of the macro.
    if (f.cell.row >= cells::kMaxWorksheetRow) return std::nullopt;
    ++f.cell.row;
    f.position = 0;
  }
}

void MacroInterpreter::SlashCommand(char letter) {
  command_cell_ = stack_.Current().cell;
  command_text_ = text_;
  const auto location = [this](const std::string& text, cells::CellRef& cell) {
    cells::CellRange range;
    if (!ReadLocation(text, range)) {
      ShowCommandError(kMsgCommandError);
      return false;
    }
    cell = {range.first_column, range.first_row};
    return true;
  };
  switch (Upper(letter)) {
    case 'Q':
      EndMacro();
      return;
    case 'R':
      ReturnFromLevel();
      return;
    default:
      break;
  }
  const char which = Upper(letter);
  if (which != 'G' && which != 'C' && which != 'I' && which != 'L' && which != 'N' &&
      which != 'M') {
    p_.bell.ErrorBeep();
    EndMacro();
    return;
  }
  const uint64_t before = interruptions_;
  std::optional<std::string> first = ReadToTilde();
  if (!first) {
    if (interruptions_ == before) ShowCommandError(kMsgCommandError);
    return;
  }
  cells::CellRef cell;
  switch (which) {
    case 'G':
      if (location(*first, cell)) Branch(cell);
      return;
    case 'C':
      if (location(*first, cell)) Call(cell);
      return;
    case 'I': {
      double value = 0;
      if (!EvaluateNumber(*first, value) || value == 0) GoOnAtNextCell();
      return;
    }
    case 'M': {
      // As {MENUBRANCH}, with the location's text as its argument.
      BraceItem item;
      item.shape = BraceItem::Shape::kNamed;
      item.name = "MENUBRANCH";
      item.argument_text = *first;
      item.has_arguments = true;
      RunCommand(MacroCommand::kMenuBranch, item);
      return;
    }
    default:
      break;
  }
  // /XL and /XN: a prompt, then the location (empty: the cell pointer's cell).
  std::optional<std::string> second = ReadToTilde();
  if (!second) {
    if (interruptions_ == before) ShowCommandError(kMsgCommandError);
    return;
  }
  std::string target = *second;
  if (target.empty()) {
    const screen::CellPosition pointer = p_.display.windows.pointer;
    target = AddressText({pointer.column, pointer.row, pointer.column, pointer.row});
  }
  BraceItem item;
  item.shape = BraceItem::Shape::kNamed;
  item.has_arguments = true;
  // The prompt is taken as written: quoted so that its separators stay in it.
  std::string quoted = "\"";
  for (char c : *first) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  quoted += '"';
  item.argument_text = quoted + separator + target;
  RunCommand(which == 'L' ? MacroCommand::kGetLabel : MacroCommand::kGetNumber, item);
}

}  // namespace sheetrun::macro
