#include "app/Session.h"

#include "app/CellsDump.h"
#include "program/InternalError.h"
#include "screen/ProgramSettings.h"

namespace sheetrun::app {

namespace so = program::settings_offset;
namespace st = program::state_offset;

namespace {

formula::EvalEnvironment EnvironmentOf(host::Clock& clock, start::RandomGenerator& random) {
  formula::EvalEnvironment env;
  env.now = [&clock](int& year, int& month, int& day, int& hour, int& minute, int& second) {
    const host::DateTime now = clock.Now();
    year = now.year;
    month = now.month;
    day = now.day;
    hour = now.hour;
    minute = now.minute;
    second = now.second;
  };
  env.random = [&random] { return random.Next(); };
  return env;
}

// The layout of a window, not where it is scrolled to: scrolling is the display's own and is
// drawn as it happens.
bool SameWindow(const screen::WorksheetWindow& a, const screen::WorksheetWindow& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right &&
         a.title_first_row == b.title_first_row && a.title_last_row == b.title_last_row &&
         a.title_first_column == b.title_first_column &&
         a.title_last_column == b.title_last_column &&
         a.default_column_width == b.default_column_width;
}

}  // namespace

Session::Session(SessionServices services)
    : s_(std::move(services)),
      store_errors_(s_.error_texts, s_.text, s_.startup_messages, s_.end, s_.video_services),
      store_(s_.host.Files(), s_.host.Ems(), store_errors_, s_.text, s_.memory_budget),
      addresses_(store_, s_.text),
      engine_(store_, EnvironmentOf(s_.host.Time(), s_.random)),
      loader_(store_, s_.program_file, s_.host.Files(), s_.paths, loaded_),
      display_cells_(store_, addresses_, s_.text),
      inputs_(s_.keys),
      display_(s_.video, s_.text, s_.video_services, display_cells_, inputs_, format_settings_),
      panel_(display_, message_on_status_line_, screen_set_up_),
      area_(s_.video, s_.text, panel_),
      editor_(s_.keys, s_.video, s_.text, s_.bell, panel_, area_),
      prompts_(editor_, area_, s_.keys, s_.video, s_.text, s_.bell, panel_),
      messages_(s_.keys, s_.video, s_.video_services, s_.text, s_.bell, panel_),
      menu_source_(loaded_.menus, &loaded_.state),
      menus_(s_.keys, s_.video, s_.video_services, s_.text, s_.bell, panel_, menu_source_),
      in_cell_(display_, display_cells_),
      commands_(registry_),
      main_loop_(s_.keys, s_.text.Stack(), s_.video_services, s_.bell, commands_, s_.end),
      entry_(EntryParts{store_, s_.text, addresses_, s_.keys, s_.video, s_.bell, display_, editor_,
                        prompts_, area_, messages_, menus_, engine_.Typed(), engine_.Recalc(),
                        format_settings_, &in_cell_}),
      edit_evaluation_(entry_.evaluator),
      files_(FilesParts{s_, store_, engine_, loaded_, display_, prompts_, area_, messages_, menus_,
                        entry_, inputs_, screen_set_up_, store_errors_}),
      edit_(EditParts{store_, s_.text, engine_, loaded_, display_, s_.video, references_, entry_,
                      files_}),
      worksheet_(
          commands::WorksheetSettings::Parts{engine_.Recalc(), loaded_.settings, loaded_.state,
                                             loaded_.strings, format_settings_, display_,
                                             entry_.mover, store_},
          loaded_, engine_.Recalc()),
      settings_(SettingsParts{s_, store_, engine_, loaded_, display_, prompts_, area_, messages_,
                              menus_, format_settings_, entry_, files_}),
      data_(DataParts{s_, store_, engine_, loaded_, display_, prompts_, messages_, entry_}),
      print_(PrintParts{s_, store_, loaded_, display_, display_cells_, prompts_, area_, messages_,
                        menus_, entry_, files_, inputs_}),
      program_(ProgramParts{s_, store_, engine_, loaded_, loader_, display_, prompts_, messages_,
                            inputs_, files_, own_executable_,
                            [this] {
                              // What the old program left: the menus it went through, and each
                              // part's own (its data file's reservation, restricted movements).
                              menus_.history = screen::MenuHistory{};
                              for (RunModule* module : modules_) module->OnProgramReleased();
                            }}),
      graph_(GraphParts{s_, store_, loaded_, display_, display_cells_, prompts_, messages_, menus_,
                        entry_, files_, commands_}),
      macro_(MacroModuleParts{s_, store_, addresses_, engine_, loaded_, display_, display_cells_,
                              prompts_, editor_, menus_, menu_source_, messages_, entry_, files_,
                              graph_, registry_, commands_}),
      modules_{&entry_, &files_, &edit_,    &worksheet_, &settings_,
               &data_,  &print_, &program_, &graph_,     &macro_} {
  editor_.SetEvaluator(edit_evaluation_);
  s_.keys.SetStatusLine(panel_);
  menus_.SetCells(display_cells_);
  inputs_.Link(entry_.mover, commands_, engine_.Recalc());
  WireEngine();
  WireLoader();
  WireLoop();
  WireCommands();
  RunPlugs plugs{registry_, references_, main_loop_.Hooks(), commands_.Hooks(), loader_.Hooks()};
  for (RunModule* module : modules_) module->Plug(plugs);
  ConnectModules();
}

// What one module offers another: the routines of the editing commands that other parts use.
void Session::ConnectModules() {
  // The macro commands that do what a menu part does: {BLANK} erases with the one erase routine,
  // {SYSTEM text} runs through the system shell with its break rule, and F1 opens the page a
  // macro's {CONTEXT} or {HELPTABLE} names.
  macro::MacroHooks& macro_hooks = macro_.Hooks();
  macro_hooks.erase_range = [this](const cells::CellRange& range) {
    const commands::EraseResult erased = edit_.Eraser().EraseRange(range);
    if (erased.Refused()) messages_.ShowMessageNo(erased.refusal_msg);
    return !erased.Refused() && !erased.no_room;
  };
  macro_hooks.run_shell_command = [this](const std::string& command) {
    settings_.Shell().RunCommand(command);
    const int status = settings_.Shell().LastStatus();
    return status == host::CommandShell::kCouldNotStart ? -1 : status;
  };
  settings_.SetApplicationHelpTopic([this] { return macro_.HelpTopic(); });
  // The data commands erase and copy as the range commands do.
  data_.ConnectCellEditing(data::CellEditing{
      [this](int column, int row) { return edit_.Eraser().EraseCell(column, row); },
      [this](const cells::CellRange& range) {
        const commands::EraseResult erased = edit_.Eraser().EraseRange(range);
        if (erased.no_room) return entry::StoreOutcome::kNoRoom;
        if (erased.refusal_msg == entry::kMsgSecuredCell) return entry::StoreOutcome::kSecured;
        if (erased.refusal_msg == entry::kMsgProtectedCell) return entry::StoreOutcome::kProtected;
        return entry::StoreOutcome::kStored;
      },
      [this](cells::CellRef from, cells::CellRef to) {
        return edit_.Copier().CopyCell(from, to);
      }});
  // Worksheet Erase empties the worksheet with the one cell-erase routine.
  settings_.SetEraseCell([this](int column, int row) {
    return edit_.Eraser().EraseCell(column, row) == entry::StoreOutcome::kStored;
  });
  // The graph's scale format is chosen with the one format menu and applied as a cell's format
  // words are.
  graph_.SetFormatChooser([this](graph::ScaleFormat& format) {
    commands::FormatChoice choice;
    if (edit_.Formats().ChooseFormat(choice) != commands::Chosen::kChosen) return false;
    cells::AttributeWords words{format[0], format[1], format[2]};
    commands::ApplyFormatCode(choice, words, false);
    format = {words.w0, words.w1, words.w2};
    return true;
  });
}

void Session::WireEngine() {
  engine_.SetNameLookup(&entry_.names);
  formula::StoreCells::SheetFacts facts;
  facts.column_width = [this](int column) {
    return display_.columns.Width(column, display_.windows.Current().default_column_width);
  };
  facts.column_hidden = [this](int column) { return display_.columns.HiddenBit(column); };
  facts.cell_pointer = [this](int& column, int& row) {
    column = display_.windows.pointer.column;
    row = display_.windows.pointer.row;
  };
  facts.file_name = [this] { return s_.paths.data_file; };
  engine_.SetSheetFacts(std::move(facts));
  // @STRING writes its number as the display would, with the worksheet's decimal point.
  engine_.Eval().Environment().format_fixed = [this](double x, int decimals, std::string& out) {
    fixed_text_.Format(x, decimals, out);
  };

  formula::Recalculation::Hooks recalc;
  recalc.show_wait = [this, previous = 0](bool waiting) mutable {
    if (waiting) {
      previous = display_.ModeNo();
      display_.DrawModeIndicator(screen::kWaitMode);
    } else {
      display_.DrawModeIndicator(previous);
    }
  };
  recalc.redraw_status = [this] { display_.DrawStatusLine(); };
  recalc.redraw_windows = [this] { display_.RedrawWindows(); };
  // Unbalanced trap levels: shown and ended in order by start-up, as every internal error.
  recalc.internal_error = [](std::string_view routine) {
    throw program::InternalError("RECALC", routine);
  };
  engine_.Recalc().SetHooks(std::move(recalc));
}

// ---- Loading ----

void Session::WireLoader() {
  start::LoadHooks& h = loader_.Hooks();
  // A worksheet that is still loading is not one to save over the data file: running out of
  // memory meanwhile ends the run. The save is offered again once the worksheet is whole.
  h.starting = [this] { store_errors_.WithdrawSave(); };
  h.reset_run_state = [this] { ResetRunState(); };
  h.reset_windows = [this] {
    screen::ApplyWindowState(loaded_.state, store_.LastColumn(), display_);
    for (RunModule* module : modules_) module->OnWindowsLoaded(loaded_);
  };
  h.redraw = [this] { FinishLoading(); };
}

void Session::ResetRunState() {
  const program::SettingsBlock& settings = loaded_.settings;
  const program::StateImage& state = loaded_.state;
  s_.text.Stack().SetTop(0);
  s_.keys.repeat_count = 0;
  s_.keys.escape_off = state.Word(st::kEscapeOff);
  s_.keys.break_allowed = static_cast<int16_t>(settings.Flag(so::kBreakOff) ? 0 : -1);
  s_.bell.bell_on = static_cast<int16_t>(state.Word(st::kBellOff) != 0 ? 0 : -1);

  if (const int last = state.Word(st::kLastColumn); last >= 1 && last <= 256)
    store_.SetLastColumn(last);
  if (const int last = state.Word(st::kLastRow); last >= 1 && last <= cells::kMaxWorksheetRow)
    store_.SetLastRow(last);

  format_settings_ = screen::FormatSettingsOf(settings, state, loaded_.strings);
  formula::ReaderSettings readers;
  readers.decimal_point = format_settings_.decimal_point_char;
  readers.thousands = format_settings_.thousands_char;
  readers.currency = std::string(1, format_settings_.currency_symbol);
  readers.date_order = format_settings_.date_order;
  readers.time_style = format_settings_.time_style;
  readers.current_year = s_.host.Time().Now().year - 1900;
  engine_.SetReaderSettings(readers);

  formula::Recalculation& recalc = engine_.Recalc();
  recalc.SetRecalcMode(static_cast<int16_t>(state.Word(st::kRecalcMode) == 0 ? -1 : 0));
  recalc.SetIterationCount(state.Word(st::kIterationCount));
  recalc.SetCircularFlag(state.Word(st::kCircularFlag) != 0);
  recalc.SetChangedCellCount(formula::Recalculation::kLoaded);
  recalc.SetRecalculatedSinceSaved(false);
  recalc.SetStartupFinished(false);

  // The entry rules share the protection word with the display's settings and the security
  // word with its columns.
  display_.columns.security_flags = static_cast<uint16_t>(settings.Word(so::kSecurityFlags));
  display_.switches = {};
  display_.switches.boxed = static_cast<int16_t>(settings.Flag(so::kInterfaceStyle) ? -1 : 0);
  display_.switches.no_border = static_cast<int16_t>(settings.Flag(so::kBordersHidden) ? -1 : 0);

  commands_.save_mode = state.Word(st::kSaveMode);
  commands_.combine_mode = 0;
  commands_.slash_off = state.Word(st::kSlashOff);
  menus_.worksheet_menu.max_items = settings.Word(so::kWorksheetMenuItems);

  for (RunModule* module : modules_) module->OnProgramLoaded(loaded_);
}

void Session::FinishLoading() {
  // The cells come without their results: a fresh application computes them all once. Under
  // manual recalculation they wait for F9, and CALC says so.
  engine_.Recalc().SetStartupFinished(false);
  if (engine_.Recalc().RecalcMode()) {
    engine_.Recalc().Recalculate();
  } else {
    engine_.Recalc().SetCalcPending(!engine_.Code().Empty());
  }
  engine_.Recalc().SetStartupFinished(true);
  // A fresh start has nothing unsaved: the data file, the values read for the file links and
  // this first computation leave the worksheet as its files hold it.
  engine_.Recalc().MarkSaved();
  inputs_.worksheet_loaded = true;
  screen_set_up_ = true;
  s_.end.screen_drawn = true;
  display_.RedrawScreen();
  NoteWindowState();
  store_errors_.SetMessageDisplay(messages_);
  store_errors_.OfferSave(
      [this] { return commands_.RunCommand(commands::Command::kFileSave) > 0; });
  if (s_.use_panel_messages) s_.use_panel_messages(messages_);
  EnterBatchEntries();
}

void Session::EnterBatchEntries() {
  for (const std::string& set : batch_entries_) {
    const size_t equals = set.find('=');
    const std::string address = set.substr(0, equals), text = set.substr(equals + 1);
    s_.text.PushText(address);
    const bool parsed = addresses_.ParseLocation(false);
    s_.text.Pop();
    const cells::CellRange range = store_.CurrentRange();
    std::string why;
    if (!parsed || range.first_column != range.last_column || range.first_row != range.last_row) {
      why = "names no single cell of the worksheet";
    } else {
      const entry::TypedEntry typed =
          entry_.cell_entry.EnterText(range.first_column, range.first_row, text);
      if (typed.stored) continue;
      why = typed.refused_msg > 0 ? prompts_.MessageText(typed.refused_msg)
                                  : "is not an entry that cell takes";
    }
    batch_failure_ = "--set " + set + ": " + why;
    s_.end.End(start::kFailed);
  }
}

void Session::WriteCells(std::ostream& out, const std::optional<cells::CellRange>& range) {
  WriteCellsCsv(store_, display_cells_, display_, out, range);
}

// ---- The screen between keys ----

void Session::NoteWindowState() {
  drawn_windows_ = display_.windows.windows;
  drawn_window_count_ = display_.windows.window_count;
  drawn_current_window_ = display_.windows.current_window;
}

void Session::RefreshScreen() {
  const screen::WindowSet& w = display_.windows;
  bool changed = w.window_count != drawn_window_count_ || w.current_window != drawn_current_window_;
  for (int n = 0; n < 2 && !changed; ++n)
    changed =
        !SameWindow(w.windows[static_cast<size_t>(n)], drawn_windows_[static_cast<size_t>(n)]);
  if (changed) {
    display_.RedrawScreen();
    NoteWindowState();
    // Saved parameters carry the windows as a command left them (titles follow inserted rows).
    screen::StoreWindowState(display_.windows, loaded_.state);
  }
  display_.DrawControlPanel();
  // The indicators a command may have changed (File Mode, Combine, CALC).
  display_.DrawStatusLine();
}

// ---- The READY loop and the command menu: what the shared services answer ----

void Session::WireLoop() {
  start::ReadyHooks& h = main_loop_.Hooks();
  h.show_message_no = [this](int msg_no) { messages_.ShowMessageNo(msg_no); };
  h.refresh_screen = [this] { RefreshScreen(); };
  h.reset_menu_typeahead = [this] { menus_.history.Clear(); };
  h.draw_status_line = [this] { display_.DrawStatusLine(); };
  h.reset_window_layout = [this] { display_.RedrawScreen(); };
  h.recalc_request = [this] { return engine_.Recalc().RecalcRequest(); };
  h.recalc_as_mode_says = [this] { engine_.Recalc().RecalcIfAutomaticAfterCommand(); };
  h.recalc_now = [this] { engine_.Recalc().Recalculate(); };
}

bool Session::PromptText(int msg_no, std::string& text) {
  const int16_t result = prompts_.PromptText(msg_no, screen::edit_start::kEditDefault, text, text);
  display_.DrawControlPanel();
  return result != screen::kEditCancelled;
}

void Session::WireCommands() {
  start::CommandMenuHooks& h = commands_.Hooks();
  h.show_menu = [this](int menu_no) {
    menus_.current_menu_no = static_cast<int16_t>(menu_no);
    menus_.ShowMenu();
    return menus_.menu_choice;
  };
  h.ask_yes_no = [this](int msg_no) {
    int16_t word = 0;
    prompts_.PromptYesNo(msg_no, word);
    display_.DrawControlPanel();
    return word != 0;
  };
  h.show_message_no = [this](int msg_no) { messages_.ShowMessageNo(msg_no); };
  h.error_beep = [this] { s_.bell.ErrorBeep(); };
  h.restore_panel = [this] { display_.DrawControlPanel(); };
  h.redraw = [this] { display_.RedrawScreen(); };
  h.end_program = [this] { s_.end.End(); };
  h.redraw_status = [this] { display_.DrawStatusLine(); };
  h.recalc_if_automatic = [this] { engine_.Recalc().RecalcIfAutomatic(); };
  h.prompt_text = [this](int msg_no, std::string& text) { return PromptText(msg_no, text); };
  h.refresh_current_cell = [this] {
    display_.RedrawRow(display_.windows.pointer.row);
    display_.ShowCellPointer();
  };
}

}  // namespace sheetrun::app
