// The ways a macro starts, Run Macro, the help topic of F1 and the reset of a loaded program.
#include "macro/MacroInterpreter.h"

namespace sheetrun::macro {

void MacroInterpreter::StartLevelOne(cells::CellRef cell) {
  // A macro started at the keyboard is the only one running.
  if (stack_.Level() > 0) EndMacro();
  stack_.Push(cell);
  text_valid_ = false;
  DrawStatus();
}

bool MacroInterpreter::StartMacro(std::string_view range_text) {
  cells::CellRange range;
  if (!ReadLocation(range_text, range)) return false;
  const bool was_running = stack_.Level() > 0;
  // A full stack still gives true: the text did name a range, and Call has already shown the
  // overflow message.
  if (!Call({range.first_column, range.first_row})) return true;
  text_valid_ = false;
  if (!was_running) DrawStatus();
  return true;
}

void MacroInterpreter::StartNamedMacro(std::string_view name) {
  cells::CellRange range;
  // The lookup comes first so that an undefined name is passed over; StartMacro then reads the
  // name again for itself.
  if (!p_.names.LookupName(name, range)) return;
  StartMacro(name);
}

void MacroInterpreter::StartAt(int column, int row) {
  // Drill-down runs its macro for an Enter typed at the keyboard; an Enter that a running macro
  // types on a drill-down cell is only a key.
  if (stack_.Level() > 0 && pause_flags == 0) return;
  // A macro may still be running here with a pause flag set; StartLevelOne ends it before the new
  // one starts.
  StartLevelOne({static_cast<int16_t>(column), static_cast<int16_t>(row)});
}

void MacroInterpreter::StartStartupMacros() {
  for (std::string_view name : {"\\1", "\\0", "\\@"}) StartNamedMacro(name);
}

int16_t MacroInterpreter::RunMacroCommand() {
  std::string text;
  // Pointing takes over when no names exist or no name chooser is set; without a usable hook the
  // result is 0, as for a cancel.
  if (p_.names.name_count > 0 && hooks_.choose_name) {
    std::optional<std::string> name = hooks_.choose_name(kMsgSelectMacro);
    if (!name) return 0;
    text = *name;
  } else if (hooks_.point_range) {
    std::optional<cells::CellRange> range = hooks_.point_range(kMsgSelectMacro);
    if (!range) return 0;
    text = AddressText(*range);
  } else {
    return 0;
  }
  cells::CellRange range;
  if (!ReadLocation(text, range)) {
    p_.messages.ShowMessageNo(kMsgInvalidAddress);
    return 1;
  }
  StartLevelOne({range.first_column, range.first_row});
  return 1;
}

void MacroInterpreter::Reset() {
  stack_.Clear();
  pause_flags = 0;
  on_error = {};
  function_keys.Clear();
  help_context = 0;
  help_table = {};
  macro_menu_showing = false;
  file.Close();
  text_valid_ = false;
  recalc_wanted_ = false;
  cmd_shown_ = false;
}

// A help context other than 0 wins over the table. Otherwise a table row gives a range as text in
// its second column and a topic number in its first, and the smallest range around the pointer
// decides: with A1..D10 (40 cells) and B2..C3 (4 cells), a pointer at B2 takes the topic of the
// second.
int MacroInterpreter::HelpTopic() {
  if (help_context != 0) return help_context;
  if (help_table.first_row == 0) return 0;
  const cells::CellRange table = cells::NormalizeRange(help_table);
  const screen::CellPosition pointer = p_.display.windows.pointer;
  int best_row = 0;
  int64_t best_size = 0;
  for (int row = table.first_row; row <= table.last_row; ++row) {
    std::optional<std::string> text =
        LabelOf({static_cast<int16_t>(table.first_column + 1), static_cast<int16_t>(row)});
    cells::CellRange r;
    if (!text || !ReadLocation(*text, r)) continue;
    if (pointer.column < r.first_column || pointer.column > r.last_column ||
        pointer.row < r.first_row || pointer.row > r.last_row) {
      continue;
    }
    const int64_t size =
        static_cast<int64_t>(r.last_column - r.first_column + 1) * (r.last_row - r.first_row + 1);
    // Strictly smaller, so of two ranges of equal size the upper row wins.
    if (best_row == 0 || size < best_size) {
      best_row = row;
      best_size = size;
    }
  }
  if (best_row == 0) return 0;
  if (!p_.store.FindCell(table.first_column, best_row)) return 0;
  const cells::CellRecord record = p_.store.FoundRecord();
  if (cells::IsTextKind(record.flags) ||
      cells::StateOf(record.flags) != cells::ValueState::kPlain) {
    return 0;
  }
  const double topic =
      cells::KindOf(record.flags) == cells::CellKind::kLong ? record.Long() : record.Number();
  // The bounds are checked before the cast; a fraction is cut off, so 12.7 gives 12, while -1 or
  // 40000 gives 0, as when no row matches.
  return topic >= 0 && topic <= 32767 ? static_cast<int>(topic) : 0;
}

}  // namespace sheetrun::macro
