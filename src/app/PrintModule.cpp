/*
 * Connects the print code to a run: its commands, its devices and the screen it talks through.
 * Plug registers the two commands and the stored ranges; the print code then calls back into this
 * class for messages, menus, prompts, header lines and break tests. The page number lives in the
 * print state and is copied to the shared inputs, where layout reads it. Most dialogs redraw the
 * control panel when they end, whether or not they were accepted.
 */
#include "app/PrintModule.h"

#include "screen/KeyInputCodes.h"
#include "screen/LineEditor.h"
#include "screen/StatusLine.h"

namespace sheetrun::app {

namespace pw = print::print_word;

namespace {
constexpr int kPaperMsg = 233;  // "Press ENTER When Paper is Loaded"
}  // namespace

PrintModule::PrintModule(const PrintParts& parts)
    : p_(parts),
      settings_(p_.loaded.state, p_.loaded.strings),
      waits_(p_.run.host.Time(), [this] { return BreakPressed(); }),
      destinations_(print::PrintDevices{p_.run.host.Files(), p_.run.opener, p_.run.host.Printers(),
                                        p_.run.host.Serial(), waits_},
                    *this),
      command_(settings_, p_.loaded.settings, state_, *this, destinations_,
               [this] { return View(); }),
      defaults_(settings_, p_.loaded.settings, *this) {}

void PrintModule::Plug(RunPlugs& plugs) {
  plugs.registry.Register(commands::Command::kPrint, [this](int) { return RunPrint(); });
  plugs.registry.Register(commands::Command::kPrintDefaults, [this](int) { return RunDefaults(); });
  // Unset ranges are kept as they are: their words mean "none", not a place in the worksheet.
  auto range_at = [this](int offset, bool (print::PrintSettings::*set)() const) {
    // A range is four words, two bytes apart: first column, first row, last column and last row at
    // offset, +2, +4 and +6. Reading returns them even when the range is unset; only writing is
    // guarded.
    return commands::StoredReferences::Access{
        [this, offset] {
          return cells::CellRange{settings_.Word(offset), settings_.Word(offset + 2),
                                  settings_.Word(offset + 4), settings_.Word(offset + 6)};
        },
        [this, offset, set](const cells::CellRange& r) {
          // `set` is no setter but the test for whether the range is set.
          if (!(settings_.*set)()) return;
          settings_.SetWord(offset, r.first_column);
          settings_.SetWord(offset + 2, r.first_row);
          settings_.SetWord(offset + 4, r.last_column);
          settings_.SetWord(offset + 6, r.last_row);
        },
        {}};
  };
  range_registration_ =
      plugs.references.Add(range_at(pw::kRangeFirstColumn, &print::PrintSettings::RangeSet));
  borders_registration_ = plugs.references.Add(
      range_at(pw::kBorderFirstColumn, &print::PrintSettings::HasBorderRowsOrColumns));
}

void PrintModule::OnProgramLoaded(const start::LoadedProgram&) {
  state_ = print::PrintState{};
  // Keeps the shared copy equal to the fresh state, so no page number of the previous program
  // remains.
  p_.inputs.page_number = state_.page_number;
}

// Made anew at each call, so it follows the window and last column of that moment.
print::SheetView PrintModule::View() {
  return {p_.cells, p_.display.Formatter(), p_.display.columns, p_.display.windows.Current(),
          p_.store.LastColumn()};
}

int16_t PrintModule::RunPrint() {
  const int result = command_.Run();
  // LayHeaderLine has put the numbers of the printed pages into the inputs; this brings back the
  // one the print state ended with.
  p_.inputs.page_number = state_.page_number;
  p_.display.DrawControlPanel();
  return static_cast<int16_t>(result);
}

int16_t PrintModule::RunDefaults() {
  const int result = defaults_.Run();
  p_.display.DrawControlPanel();
  return static_cast<int16_t>(result);
}

// ---- The screen ----

void PrintModule::ShowMessageNo(int msg_no) {
  p_.messages.ShowMessageNo(msg_no);
}

void PrintModule::ShowMessageWith(int msg_no, std::string_view after) {
  cells::TextBuilder& text = p_.run.text;
  text.PushEmptyText();
  text.AppendMessage(msg_no);
  if (!after.empty()) {
    // The colon goes in only when something follows it.
    text.AppendColonBlank();
    text.AppendBytes(after);
  }
  p_.messages.ShowMessage();
}

void PrintModule::ReportErrorWith(int err_no, std::string_view after) {
  cells::TextBuilder& text = p_.run.text;
  text.PushEmptyText();
  text.AppendErrorText(err_no);
  if (!after.empty()) {
    text.AppendColonBlank();
    text.AppendBytes(after);
  }
  p_.messages.ShowMessage();
}

std::string PrintModule::LayHeaderLine(std::string_view text, int page_number, int width) {
  // Must be set before the layout, so that a page number in the header comes out as this page's.
  p_.inputs.page_number = page_number;
  p_.display.PanelLayout().Lay(text, width);
  // Copies the line before Pop takes it off the shared text stack.
  std::string line(p_.run.text.TopText());
  p_.run.text.Pop();
  return line;
}

// Returns true on Enter and false on an allowed break; other keys beep and the wait goes on.
bool PrintModule::WaitForPaper() {
  screen::KeyInput& keys = p_.run.keys;
  p_.area.Show(p_.prompts.MessageText(kPaperMsg));
  bool loaded = false;
  // The keyboard answers, also while a macro runs: the macro's own keys cannot load paper.
  for (;;) {
    // Tested on every round, so a break that ends WaitForKeyboard is seen before any key is read.
    if (BreakPressed()) break;
    if (!keys.KeyWaiting()) {
      keys.WaitForKeyboard();
      continue;
    }
    const screen::KeyCode code = keys.ReadBiosKey();
    if (code == screen::key::kEnter) {
      loaded = true;
      break;
    }
    if (code == screen::key::kBreak) continue;  // taken by the break test above
    if (code != screen::key::kNone) p_.run.bell.ErrorBeep();
  }
  p_.display.DrawControlPanel();
  return loaded;
}

void PrintModule::ShowWait(bool waiting) {
  if (waiting) {
    // There is room for one saved mode, so calls come in pairs, true and then false, and are not
    // nested.
    mode_before_wait_ = p_.display.ModeNo();
    p_.display.DrawModeIndicator(screen::kWaitMode);
  } else {
    p_.display.DrawModeIndicator(mode_before_wait_);
  }
}

// Tells whether printing should stop. Polling and reading the typed key come first, because
// BreakPending is only as fresh as they make it. An allowed break returns true without clearing
// break_flag here.
bool PrintModule::BreakPressed() {
  screen::KeyInput& keys = p_.run.keys;
  p_.run.video_services.PollBreak();
  keys.ReadTypedKey();
  if (!keys.BreakPending()) return false;
  if (keys.break_allowed == 0 || keys.break_off != 0) {
    // Ctrl+Break switched off: the bell, and printing goes on.
    p_.run.video_services.break_flag = 0;
    p_.run.bell.ErrorBeep();
    return false;
  }
  return true;
}

int PrintModule::ShowMenu(int menu_no) {
  p_.menus.current_menu_no = static_cast<int16_t>(menu_no);
  p_.menus.ShowMenu();
  return p_.menus.menu_choice;
}

int PrintModule::PromptText(std::string_view prompt, std::string& text) {
  // `text` is both the default and the result, so the default is copied to keep it unchanged while
  // the answer is written.
  const std::string start = text;
  const int16_t result =
      p_.prompts.PromptTextWith(prompt, screen::edit_start::kEditDefault, start, text);
  p_.display.DrawControlPanel();
  return result;
}

bool PrintModule::PromptNumber(std::string_view prompt, int lowest, int highest, int16_t& value) {
  const int16_t result = p_.prompts.PromptNumberInRangeWith(prompt, lowest, highest, value, true);
  p_.display.DrawControlPanel();
  // Only a finished edit counts as an answer; any other way out returns false.
  return result == screen::kEditDone;
}

bool PrintModule::PromptYesNo(int msg_no, bool current) {
  int16_t word = current ? 1 : -1;
  p_.prompts.PromptYesNo(msg_no, word);
  p_.display.DrawControlPanel();
  return word != 0;
}

bool PrintModule::PointRange(int msg_no, const cells::CellRange* start, cells::CellRange& out) {
  // Without a starting range, an anchor left from earlier pointing is dropped, so that the new
  // range does not grow from it.
  if (start == nullptr) p_.entry.pointer.range_anchored = false;
  const bool accepted = p_.entry.PointRange(msg_no, start);
  // `out` keeps its old value when the pointing is given up.
  if (accepted) out = p_.store.CurrentRange();
  p_.display.DrawControlPanel();
  return accepted;
}

cells::CellRef PrintModule::CellPointer() {
  return {p_.display.windows.pointer.column, p_.display.windows.pointer.row};
}

}  // namespace sheetrun::app
