#include "macro/MacroInterpreter.h"

#include <cmath>

#include "macro/CommandTable.h"

namespace sheetrun::macro {

namespace key = screen::key;

MacroInterpreter::MacroInterpreter(const MacroParts& parts, MacroHooks hooks)
    : file(parts.opener, parts.files), p_(parts), hooks_(std::move(hooks)) {}

// ---- Reading through cells ----

bool MacroInterpreter::RoomFor(size_t length) const {
  const cells::ValueStack& stack = p_.builder.Stack();
  // Two levels: the text, and what evaluating it may push above it.
  return stack.Top() + 2 <= cells::ValueStack::kMaxLevel &&
         static_cast<size_t>(stack.FreeStart()) + length <= cells::ValueStack::kTextAreaSize;
}

std::optional<std::string> MacroInterpreter::LabelOf(cells::CellRef cell, bool* too_long) {
  if (!p_.store.FindCell(cell.column, cell.row)) return std::nullopt;
  const uint16_t flags = p_.store.Found().flags;
  if (!cells::IsTextKind(flags) || cells::StateOf(flags) != cells::ValueState::kPlain) {
    return std::nullopt;
  }
  const cells::CellRecord record = p_.store.FoundRecord();
  if (!RoomFor(record.Word(0))) {
    if (too_long != nullptr) *too_long = true;
    return std::nullopt;
  }
  p_.builder.PushEmptyText();
  p_.store.ReadCellText();
  std::string text(p_.builder.TopText());
  p_.builder.Pop();
  return text;
}

MacroInterpreter::Load MacroInterpreter::LoadFrameText() {
  MacroFrame& f = stack_.Current();
  if (text_valid_ && text_cell_ == f.cell) return Load::kLoaded;
  for (;;) {
    bool too_long = false;
    std::optional<std::string> label = LabelOf(f.cell, &too_long);
    if (!label) {
      text_valid_ = false;
      if (too_long) {
        // A macro cell that cannot be read whole is an error of the macro, not its end.
        command_cell_ = f.cell;
        command_text_.clear();
        ShowCommandError(kMsgCommandError);
        return Load::kFailed;
      }
      return Load::kNoLabel;
    }
    if (!label->empty()) {
      text_ = std::move(*label);
      text_cell_ = f.cell;
      text_valid_ = true;
      return Load::kLoaded;
    }
    // An empty label is stepped over.
    if (f.cell.row >= cells::kMaxWorksheetRow) {
      text_valid_ = false;
      return Load::kNoLabel;
    }
    ++f.cell.row;
    f.position = 0;
  }
}

void MacroInterpreter::EndLevel() {
  stack_.Pop();
  if (stack_.Level() == 0) Ended();
}

void MacroInterpreter::ReturnFromLevel() {
  EndLevel();
}

void MacroInterpreter::EndMacro() {
  if (stack_.Level() == 0) return;
  stack_.Clear();
  Ended();
}

void MacroInterpreter::Ended() {
  stack_.Clear();
  pause_flags = 0;
  on_error = {};
  macro_menu_showing = false;
  text_valid_ = false;
  if (hooks_.remove_graph) hooks_.remove_graph();
  FlushRequests();
  const bool frozen = p_.video.panel_frozen != 0 || p_.display.window_frozen != 0;
  p_.video.panel_frozen = 0;
  p_.display.window_frozen = 0;
  if (frozen) {
    p_.display.RedrawScreen();
  }
  DrawStatus();
}

void MacroInterpreter::DrawStatus() {
  cmd_shown_ = stack_.Level() > 0;
  p_.display.DrawStatusLine();
}

void MacroInterpreter::GoOnAtNextCell() {
  MacroFrame& f = stack_.Current();
  if (text_valid_ && text_cell_ == f.cell) {
    f.position = text_.size();
  } else {
    // Not the text read last (a call changed it): the next character is the next cell's first.
    f.position = static_cast<size_t>(-1) / 2;
  }
}

std::optional<char> MacroInterpreter::ReadChar() {
  for (;;) {
    if (stack_.Level() == 0) return std::nullopt;
    if (ForFrame* loop = stack_.LoopOfCurrentLevel()) {
      if (LoopStep(*loop)) return std::nullopt;
      continue;
    }
    MacroFrame& f = stack_.Current();
    Load load = LoadFrameText();
    // A position past the end (the cell was read last before a subroutine changed it) and the
    // end of the text both go on at the next cell.
    if (load == Load::kLoaded && f.position >= text_.size()) {
      if (f.cell.row >= cells::kMaxWorksheetRow) {
        load = Load::kNoLabel;
      } else {
        ++f.cell.row;
        f.position = 0;
        load = LoadFrameText();
      }
    }
    if (load == Load::kFailed) return std::nullopt;
    if (load == Load::kNoLabel) {
      EndLevel();
      continue;
    }
    return text_[f.position++];
  }
}

bool MacroInterpreter::LoopStep(ForFrame& loop) {
  const cells::CellRef counter = loop.counter;
  if (!p_.store.FindCell(counter.column, counter.row) ||
      cells::IsTextKind(p_.store.Found().flags) ||
      cells::StateOf(p_.store.Found().flags) != cells::ValueState::kPlain) {
    // The body turned the counter into something that is no number: the {FOR} meets a wrong
    // target in its own cell.
    stack_.PopLoop();
    command_cell_ = stack_.Current().cell;
    command_text_ = text_valid_ && text_cell_ == command_cell_ ? text_ : std::string();
    ShowCommandError(kMsgWrongTarget);
    return true;
  }
  const cells::CellRecord record = p_.store.FoundRecord();
  double value =
      cells::KindOf(record.flags) == cells::CellKind::kLong ? record.Long() : record.Number();
  if (loop.first_pass) {
    loop.first_pass = false;
  } else {
    value += loop.step;
    if (!StoreValue(counter, entry::EntryValue::Number(value))) {
      stack_.PopLoop();
      return true;
    }
  }
  const bool done = loop.step_positive ? value > loop.stop : value < loop.stop;
  if (done) {
    stack_.PopLoop();
    RequestRecalc();
    return false;
  }
  // The body is a subroutine of its own: it takes no arguments.
  if (!Call(loop.body)) return true;
  return true;
}

// ---- Keys and brace items ----

screen::KeyCode MacroInterpreter::Deliver(screen::KeyCode code) {
  FlushRequests();
  return code;
}

void MacroInterpreter::FlushRequests() {
  if (!recalc_wanted_) return;
  recalc_wanted_ = false;
  formula::Recalculation& recalc = p_.recalculation;
  if (recalc.RecalcMode()) {
    recalc.Recalculate();
  } else {
    recalc.RecalcIfAutomatic();
    p_.display.RedrawWindows();
  }
}

screen::KeyCode MacroInterpreter::NextMacroKey() {
  if (!cmd_shown_ && stack_.Level() > 0) DrawStatus();
  // An error the error branch took marked the break word as handled; the branch has it in hand
  // now, and a message it meets waits for its key again.
  if (p_.services.break_flag == 2) p_.services.break_flag = 0;
  // The key reader shows the screen when it waits; a macro that never waits shows it here.
  if (const int64_t now = p_.clock.MonotonicMilliseconds(); now - shown_at_ms_ >= kShowEveryMs) {
    shown_at_ms_ = now;
    p_.video.Flush();
  }
  const std::optional<char> c = ReadChar();
  if (!c) return key::kNone;
  const auto ch = static_cast<unsigned char>(*c);
  if (ch == '~') return Deliver(key::kEnter);
  if (ch == '{') return BraceItemAt(stack_.Current().position - 1);
  if (ch == '/' && !p_.editor.editing) {
    MacroFrame& f = stack_.Current();
    if (f.position < text_.size() && (text_[f.position] == 'X' || text_[f.position] == 'x')) {
      const char letter = f.position + 1 < text_.size() ? text_[f.position + 1] : '\0';
      f.position += letter != '\0' ? 2 : 1;
      SlashCommand(letter);
      return key::kNone;
    }
  }
  if (ch < 32) {
    p_.bell.ErrorBeep();
    return key::kNone;
  }
  return Deliver(ch);
}

screen::KeyCode MacroInterpreter::BraceItemAt(size_t open) {
  MacroFrame& f = stack_.Current();
  const BraceItem item = ReadBraceItem(text_, open);
  command_cell_ = f.cell;
  command_text_ = text_;
  f.position = item.end;
  switch (item.shape) {
    case BraceItem::Shape::kEmpty:
      return key::kNone;
    case BraceItem::Shape::kLiteral:
      return Deliver(static_cast<unsigned char>(item.literal));
    case BraceItem::Shape::kPause:
      FlushRequests();
      pause_flags |= pause::kForEnter;
      return key::kNone;
    case BraceItem::Shape::kUnterminated:
      ShowCommandError(kMsgCommandError);
      return key::kNone;
    case BraceItem::Shape::kNamed:
      break;
  }
  const KeyNameEntry* entry = FindKeyName(item.name);
  if (entry == nullptr) entry = FindExtraCommandName(item.name);
  if (entry == nullptr) {
    SubroutineCall(item);
    return key::kNone;
  }
  if (entry->IsCommand()) {
    RunCommand(entry->Command(), item);
    return key::kNone;
  }
  return KeyName(*entry, item);
}

screen::KeyCode MacroInterpreter::KeyName(const KeyNameEntry& entry, const BraceItem& item) {
  if (entry.code == key::kBell) {
    Beep(item);
    return key::kNone;
  }
  if (entry.code == key::kBreak) {
    p_.services.break_flag = 1;
    return key::kNone;
  }
  int count = 1;
  if (entry.takes_count && item.has_arguments) {
    double value = 0;
    if (!EvaluateNumber(item.argument_text, value) || !(value <= kMaxRepeat)) {
      count = 1;  // an error, NaN or a count above 32000
    } else if (value < 1) {
      count = 0;
    } else {
      count = static_cast<int>(value);
    }
  }
  if (count == 0) return key::kNone;
  if (count > 1) p_.keys.PushBackKey(entry.code, count - 1);
  return Deliver(entry.code);
}

void MacroInterpreter::Beep(const BraceItem& item) {
  double value = 1;
  if (item.has_arguments && !EvaluateNumber(item.argument_text, value)) value = 0;
  // The remainder of the value divided by 4, with the value's sign, taken on the double so that
  // no size of number overflows.
  const double remainder = std::isfinite(value) ? std::trunc(std::fmod(std::trunc(value), 4.0)) : 0;
  int frequency = 3600;
  if (remainder == 0) {
    frequency = 520;
  } else if (remainder == 1) {
    frequency = 1040;
  } else if (remainder == 2) {
    frequency = 3350;
  }
  if (p_.bell.bell_on == 0) return;
  p_.speaker.Tone(frequency, 85);
  p_.clock.Sleep(85);
}

void MacroInterpreter::RunCommand(MacroCommand command, const BraceItem& item) {
  // What the command sets of the store's range registers is its own: a command waiting in the
  // key reader reads them as it left them.
  const cells::CellRange saved = p_.store.CurrentRange();
  RunTableCommand(*this, command, item);
  p_.store.CurrentRange() = saved;
}

void MacroInterpreter::SubroutineCall(const BraceItem& item) {
  cells::CellRange range;
  if (!ReadLocation(item.name, range)) {
    ShowCommandError(kMsgCommandError);
    return;
  }
  Call({range.first_column, range.first_row}, item.argument_text);
}

bool MacroInterpreter::Call(cells::CellRef cell, std::string arguments) {
  if (!stack_.Push(cell, std::move(arguments))) {
    ShowMessageNo(kMsgStackOverflow);
    return false;
  }
  return true;
}

void MacroInterpreter::Branch(cells::CellRef cell) {
  MacroFrame& f = stack_.Current();
  f.cell = cell;
  f.position = 0;
  // The cell may be the one read last, changed since.
  text_valid_ = false;
}

// ---- Errors ----

void MacroInterpreter::ShowMessageText(std::string_view text) {
  // A message is not shown over a graph: the macro's own go where the user sees them.
  if (hooks_.remove_graph) hooks_.remove_graph();
  std::string shown(text.substr(0, 240));
  if (!RoomFor(shown.size())) {
    EndMacro();
    return;
  }
  p_.builder.PushText(shown);
  p_.messages.ShowMessage();
}

void MacroInterpreter::ShowMessageNo(int msg_no) {
  ShowMessageText(p_.prompts.MessageText(msg_no));
}

void MacroInterpreter::ShowCommandError(int msg_no) {
  std::string text = p_.prompts.MessageText(msg_no);
  text += AddressText(
      {command_cell_.column, command_cell_.row, command_cell_.column, command_cell_.row});
  text += ' ';
  text += command_text_;
  ShowMessageText(text);
}

bool MacroInterpreter::TakeErrorMessage(std::string_view text) {
  if (stack_.Level() == 0) return false;
  ++interruptions_;
  if (!on_error.Set()) return false;
  const OnErrorTarget target = on_error;
  // It catches one error only, and is gone before the message is stored, so that a failing
  // store cannot come back here.
  on_error = {};
  pause_flags = 0;
  if (target.message.column != 0 && !StoreLabel(target.message, text)) return true;
  Branch(target.branch);
  return true;
}

void MacroInterpreter::SettleError() {
  EndMacro();
}

void MacroInterpreter::StopForBreak() {
  if (stack_.Level() == 0) return;
  pause_flags = 0;
  if (TakeErrorMessage("Break")) {
    // The branch has the break in hand: it is not taken again on the next pass.
    p_.services.break_flag = 0;
    return;
  }
  EndMacro();
  // "Break" waits on the panel as any message does; the break itself stays for the callers that
  // leave on it.
  const int16_t flag = p_.services.break_flag;
  p_.services.break_flag = 0;
  p_.builder.PushText("Break");
  p_.messages.ShowMessage();
  p_.services.break_flag = flag;
}

// ---- Pauses, Alt+letter and function keys ----

bool MacroInterpreter::TypedKeyInPause(screen::KeyCode code) {
  if (code != key::kEnter) return false;
  if ((pause_flags & pause::kForEnter) != 0) {
    pause_flags = static_cast<uint16_t>(pause_flags & ~pause::kForEnter);
    return true;
  }
  if ((pause_flags & pause::kUserAnswers) != 0 && !p_.editor.editing) {
    pause_flags = static_cast<uint16_t>(pause_flags & ~pause::kUserAnswers);
  }
  return false;
}

bool MacroInterpreter::StartAltMacro(char letter) {
  const std::string name = std::string("\\") + letter;
  cells::CellRange range;
  if (!p_.names.LookupName(name, range)) return false;
  StartLevelOne({range.first_column, range.first_row});
  return true;
}

screen::MacroKeySide::FunctionKeyUse MacroInterpreter::FunctionKey(screen::KeyCode code,
                                                                   bool typed) {
  const int n = FunctionKeyTable::EntryOf(code);
  if (n == 0 || !typed) return FunctionKeyUse::kDeliver;
  FunctionKeyTable::Entry& entry = function_keys.At(n);
  if (entry.state == FunctionKeyTable::kOff) {
    p_.bell.ErrorBeep();
    return FunctionKeyUse::kConsumed;
  }
  if (entry.state == FunctionKeyTable::kRunsMacro) {
    cells::CellRange range;
    if (!ReadLocation(entry.text, range)) {
      p_.bell.ErrorBeep();
      return FunctionKeyUse::kConsumed;
    }
    const bool was_running = stack_.Level() > 0;
    if (Call({range.first_column, range.first_row}) && !was_running) DrawStatus();
    return FunctionKeyUse::kConsumed;
  }
  return FunctionKeyUse::kDeliver;
}

}  // namespace sheetrun::macro
