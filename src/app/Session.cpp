#include "app/Session.h"

#include <algorithm>
#include <span>
#include <vector>

#include "app/CellsDump.h"
#include "app/ProgramSettings.h"
#include "commands/ProtectRange.h"
#include "formula/ValueOps.h"
#include "start/InternalError.h"
#include "start/ProgramScreen.h"
#include "start/ProgramSection.h"

namespace sheetrun::app {

namespace so = start::settings_offset;
namespace st = start::state_offset;

namespace {

constexpr int kUnexpectedError = 32;
constexpr int kNoticeMsg = 5;        // the run time's line under the start screen
constexpr int kPressAnyKeyMsg = 39;  // "Press any key to continue..."
constexpr int kLoadingMsg = 123;     // " Loading. Please Wait... "
constexpr int kDataFileMsg = 124;    // "Enter Data File Name"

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
      data_(entry::DataEntryParts{store_, s_.text, addresses_, s_.keys, s_.video, s_.bell, display_,
                                  editor_, prompts_, area_, messages_, menus_, engine_.Typed(),
                                  engine_.Recalc(), format_settings_, &in_cell_}),
      edit_evaluation_(data_.evaluator),
      file_messages_(s_.text, messages_, prompts_, s_.bell, s_.file_errors),
      reservation_(s_.host.Files(), s_.opener, s_.file_errors, s_.program_file, s_.paths.data_file),
      worksheet_cells_(store_, s_.text, data_.cells, data_.entry_store, data_.protection,
                       &data_.names),
      change_state_(engine_.Recalc()),
      worksheet_files_(s_.host.Files(), s_.opener, s_.file_errors, reservation_, file_messages_,
                       worksheet_cells_, loaded_.settings, change_state_),
      chooser_screen_(s_.keys, s_.video, s_.text, s_.video_services, prompts_, area_, display_,
                      s_.bell),
      chooser_(
          s_.host.Files(), chooser_screen_,
          [this](std::string_view name) { return s_.path_services.FullPathCheck(name); },
          [this] { return s_.path_services.CurrentDirectory().value_or("C:\\"); }),
      file_ui_(chooser_, chooser_screen_, s_.keys, prompts_, area_, menus_, display_, data_,
               store_),
      file_commands_(worksheet_files_, reservation_, file_messages_, file_ui_, worksheet_cells_,
                     worksheet_cells_, s_.opener, s_.file_errors, s_.host.Files(), loaded_.settings,
                     change_state_),
      links_(s_.host.Files(), s_.opener, file_messages_, loaded_.settings,
             [this](std::string_view text, files::CellBlock& block) {
               return worksheet_cells_.ParseAddress(text, block);
             }),
      link_table_(engine_.Cells(), [this](std::string_view file) { return LinkFileName(file); }),
      program_messages_(s_.text, s_.video, messages_, display_),
      parameters_(store_, loaded_),
      parameter_saver_(s_.host.Files(), s_.program_file, program_messages_),
      retrieve_program_(s_.program_file, s_.paths, s_.build.runner_mode),
      main_loop_(s_.keys, s_.text.Stack(), s_.video_services, s_.bell, commands_, s_.end) {
  editor_.SetEvaluator(edit_evaluation_);
  s_.keys.SetStatusLine(panel_);
  menus_.SetCells(display_cells_);
  inputs_.Link(data_.mover, commands_, engine_.Recalc());
  engine_.SetNameLookup(&data_.names);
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
  engine_.Eval().Environment().formatFixed = [this](double x, int decimals, std::string& out) {
    fixed_text_.Format(x, decimals, out);
  };

  formula::Recalculation::Hooks recalc;
  recalc.showWait = [this, previous = 0](bool waiting) mutable {
    if (waiting) {
      previous = display_.ModeNo();
      display_.DrawModeIndicator(screen::kWaitMode);
    } else {
      display_.DrawModeIndicator(previous);
    }
  };
  recalc.redrawStatus = [this] { display_.DrawStatusLine(); };
  recalc.redrawWindows = [this] { RedrawWindows(); };
  // Unbalanced trap levels: shown and ended in order by start-up, as every internal error.
  recalc.internalError = [](std::string_view routine) {
    throw start::InternalError("RECALC", routine);
  };
  engine_.Recalc().SetHooks(std::move(recalc));

  WireLoader();
  WireLoop();
  WireCommands();
  WireFiles();
}

// ---- Loading ----

void Session::WireLoader() {
  start::LoadHooks& h = loader_.Hooks();
  h.apply_display_settings = [this](const start::SettingsBlock& settings, bool keep_detected) {
    start::ApplyDisplaySettings(s_.video, settings, keep_detected);
  };
  h.show_start_screen = [this](const std::array<std::string, start::kStartScreenLines>& lines) {
    inputs_.worksheet_loaded = false;
    start::ShowStartScreen(s_.video, s_.text, lines, prompts_.MessageText(kNoticeMsg));
    s_.video.Flush();
  };
  h.show_loading_message = [this](int column, int row) {
    start::ShowLoadingMessage(s_.video, s_.text, column, row, prompts_.MessageText(kLoadingMsg));
    s_.video.Flush();
  };
  h.load_formulas = [this](const std::vector<start::StoredFormula>&) { LoadFormulas(); };
  h.reset_run_state = [this] { ResetRunState(); };
  h.reset_windows = [this] {
    ApplyWindowState(loaded_.state, store_.LastColumn(), display_);
    data_.ResetMovementAreas();
    data_.cell_entry.SetDefaultLabelPrefix(
        static_cast<char>(loaded_.state.Word(st::kDefaultLabelPrefix)));
  };
  h.full_path_check = [this](std::string_view name) {
    return s_.path_services.FullPathCheck(name);
  };
  h.opening_pause = [this](int column, int row, int width) { OpeningPause(column, row, width); };
  h.load_data_file = [this](const std::string& name) { return LoadDataFile(name); };
  h.refresh_links = [this] { RefreshLinks(); };
  h.ask_data_file_name = [this](const std::string& extension) {
    return file_ui_.ChooseFile(kDataFileMsg, "", extension);
  };
  h.redraw = [this] { FinishLoading(); };
  h.internal_error = [this](int line) {
    s_.start_up.ReportInternalError(kUnexpectedError, start::ProgramLoader::kSource, line);
  };
  h.end_program = [this] { s_.end.End(); };
}

void Session::LoadFormulas() {
  std::vector<formula::LoadedFormula> formulas;
  formulas.reserve(loaded_.formulas.size());
  for (const start::StoredFormula& f : loaded_.formulas)
    formulas.push_back({f.column, f.row, std::span<const uint8_t>(f.bytes)});
  link_table_.count = loaded_.state.Word(st::kFileLinkCount);
  if (!engine_.LoadFormulas(formulas) || !link_table_.Check() || !LoadAlwaysComputeCell()) {
    // The code, the link entries or the always-computed cell do not belong to the cells they
    // were stored with: the file is not what it says.
    s_.program_file.Report(start::OvrResult::Improper(), s_.program_file.Path());
    s_.end.End();
  }
}

bool Session::LoadAlwaysComputeCell() {
  const int column = loaded_.state.Word(st::kAlwaysComputeColumn);
  const int row = loaded_.state.Word(st::kAlwaysComputeRow);
  // The cell must be one whose formula came with the program: only that has a code position.
  const bool named = row != 0;
  const bool found = std::any_of(loaded_.formulas.begin(), loaded_.formulas.end(), [&](const auto& f) {
    return f.column == column + cells::kFormulaColumnBase && f.row == row;
  });
  if (named && (column < 1 || column > 256 || !found)) return false;
  engine_.Recalc().SetAlwaysComputeCell(column, named ? row : 0);
  return true;
}

void Session::ResetRunState() {
  const start::SettingsBlock& settings = loaded_.settings;
  const start::StateImage& state = loaded_.state;
  s_.text.Stack().SetTop(0);
  s_.keys.repeat_count = 0;
  s_.keys.escape_off = state.Word(st::kEscapeOff);
  s_.keys.break_allowed = static_cast<int16_t>(settings.Flag(so::kBreakOff) ? 0 : -1);
  s_.bell.bell_on = static_cast<int16_t>(state.Word(st::kBellOff) != 0 ? 0 : -1);

  if (const int last = state.Word(st::kLastColumn); last >= 1 && last <= 256)
    store_.SetLastColumn(last);
  if (const int last = state.Word(st::kLastRow); last >= 1 && last <= cells::kMaxWorksheetRow)
    store_.SetLastRow(last);
  data_.names.name_count = state.Word(st::kNameCount);
  data_.names.graph_count = state.Word(st::kGraphCount);

  format_settings_ = FormatSettingsOf(settings, state, loaded_.strings);
  formula::ReaderSettings readers;
  readers.decimalPoint = format_settings_.decimal_point_char;
  readers.thousands = format_settings_.thousands_char;
  readers.currency = std::string(1, format_settings_.currency_symbol);
  readers.dateOrder = format_settings_.date_order;
  readers.timeStyle = format_settings_.time_style;
  readers.currentYear = s_.host.Time().Now().year - 1900;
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
  data_.cell_entry.settings.in_cell_editing = settings.Flag(so::kInCellEditing);
  data_.cell_entry.settings.currency_symbol = format_settings_.currency_symbol;

  commands_.save_mode = state.Word(st::kSaveMode);
  commands_.combine_mode = 0;
  commands_.slash_off = state.Word(st::kSlashOff);
  menus_.worksheet_menu.max_items = settings.Word(so::kWorksheetMenuItems);
}

void Session::FinishLoading() {
  // The cells come without their results: a fresh application computes them all once.
  engine_.Recalc().SetStartupFinished(false);
  if (engine_.Recalc().RecalcMode()) engine_.Recalc().Recalculate();
  engine_.Recalc().SetStartupFinished(true);
  // A fresh start has nothing unsaved: the data file, the values read for the file links and
  // this first computation leave the worksheet as its files hold it.
  engine_.Recalc().SetChangedCellCount(formula::Recalculation::kLoaded);
  inputs_.worksheet_loaded = true;
  screen_set_up_ = true;
  s_.end.screen_drawn = true;
  display_.RedrawScreen();
  NoteWindowState();
  store_errors_.SetMessageDisplay(messages_);
  if (s_.use_panel_messages) s_.use_panel_messages(messages_);
}

void Session::OpeningPause(int column, int row, int area_width) {
  if (row != 0) {
    s_.text.PushEmptyText();
    s_.text.AppendMessage(kPressAnyKeyMsg);
    const int length = static_cast<int>(s_.text.TopText().size());
    const int width = area_width > 0 ? area_width : 80;
    if (column + length - 1 > width) column = width - length + 1;
    s_.video.state.row = static_cast<int16_t>(row);
    s_.video.state.column = static_cast<int16_t>(column < 1 ? 1 : column);
    s_.video.state.attribute = s_.video.colours[screen::kErrorMessage];
    s_.video.PutText();
    s_.bell.ErrorBeep();
  }
  s_.keys.GetKey();
  s_.video_services.PollBreak();
  s_.video_services.break_flag = 0;
}

void Session::WriteCells(std::ostream& out) {
  WriteCellsCsv(store_, display_cells_, display_, out);
}

// ---- The screen between keys ----

void Session::RedrawWindows() {
  display_.HideCellPointer();
  for (int n = 1; n <= display_.windows.window_count; ++n) {
    screen::WorksheetWindow& window = display_.windows.Window(n);
    screen::LayOutColumns(window, display_.columns);
    display_.DrawWindow(window);
  }
  display_.ShowCellPointer();
  display_.DrawStatusLine();
}

namespace {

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
  }
  display_.DrawControlPanel();
  // The indicators a command may have changed (File Mode, Combine, CALC).
  display_.DrawStatusLine();
}

// ---- The READY loop ----

void Session::WireLoop() {
  start::ReadyHooks& h = main_loop_.Hooks();
  h.load_program = [this] {
    // A worksheet that is still loading is not one to save over the data file: running out of
    // memory meanwhile ends the run.
    store_errors_.WithdrawSave();
    loader_.SetBuild(s_.build.app_name, s_.build.runner_mode, own_executable_);
    loader_.LoadProgram();
    store_errors_.OfferSave([this] { return RunCommand(start::Command::kFileSave, 0) > 0; });
  };
  h.show_message_no = [this](int msg_no) { messages_.ShowMessageNo(msg_no); };
  h.refresh_screen = [this] { RefreshScreen(); };
  h.reset_menu_typeahead = [this] { menus_.history.Clear(); };
  h.draw_status_line = [this] { display_.DrawStatusLine(); };
  h.enter_cell = [this](uint8_t c) { EnterCell(false, c); };
  h.edit_cell = [this] { EnterCell(true, 0); };
  h.reset_window_layout = [this] { display_.RedrawScreen(); };
  h.input_mode_active = [this] { return data_.input.Active(); };
  h.end_input_mode = [this](bool by_escape) { data_.LeaveInputMode(by_escape); };
  h.recalc_request = [this] { return engine_.Recalc().RecalcRequest(); };
  h.recalc_as_mode_says = [this] { engine_.Recalc().RecalcIfAutomaticAfterCommand(); };
  h.recalc_now = [this] { engine_.Recalc().Recalculate(); };
  h.on_drill_down_cell = [this] { return data_.drill.Active() && data_.OnDrillDownCell(); };
  h.start_drill_down_macro = [this] { data_.StartDrillDownMacro(); };
  // Graphs, data queries and tables and the macros come with their own parts of the program.
  h.draw_graph = [this] { NotImplemented(); };
  h.repeat_query = [this] { NotImplemented(); };
  h.repeat_table = [this] { NotImplemented(); };
  h.choose_macro = [this] { NotImplemented(); };
  h.go_to = [this] { data_.GotoCell(); };
  h.move_pointer = [this](screen::KeyCode code) { return data_.PointerKey(code); };
}

void Session::EnterCell(bool edit, uint8_t first_key) {
  if (edit) {
    data_.EditCell();
  } else {
    data_.TypeIntoCell(first_key);
  }
  display_.ShowCellPointer();
}

int16_t Session::NotImplemented() {
  messages_.ShowMessageNo(start::CommandMenu::kNotImplementedMsg);
  return 0;
}

void Session::ShowMessageWithName(int msg_no, const std::string& name) {
  s_.text.PushEmptyText();
  s_.text.AppendMessage(msg_no);
  s_.text.AppendColonBlank();
  s_.text.AppendBytes(name);
  messages_.ShowMessage();
}

// ---- The command menu ----

bool Session::PromptText(int msg_no, std::string& text) {
  const int16_t result = prompts_.PromptText(msg_no, screen::edit_start::kEditDefault, text, text);
  display_.DrawControlPanel();
  return result != screen::kEditCancelled;
}

int16_t Session::RunCommand(start::Command command, int) {
  using start::Command;
  switch (command) {
    case Command::kFileSave:
    case Command::kXtract: {
      file_commands_.save_mode = static_cast<files::SaveMode>(commands_.save_mode);
      const int saved = file_commands_.Save(command == Command::kFileSave ? 2 : 10);
      if (saved > 0 && command == Command::kFileSave) data_file_in_use_ = true;
      display_.DrawStatusLine();
      return static_cast<int16_t>(saved);
    }
    case Command::kRetrieveProgram:
      return retrieve_program_.Run();
    case Command::kDefaultDirectory:
      file_commands_.Directory();
      return 1;
    case Command::kFileAdmin:
      return static_cast<int16_t>(file_commands_.ReservationMenu());
    case Command::kDirectory:
      file_commands_.Directory();
      return 1;
    case Command::kDif:
      return static_cast<int16_t>(file_commands_.Dif());
    case Command::kFileList:
      return static_cast<int16_t>(file_commands_.List());
    case Command::kFileErase:
      return static_cast<int16_t>(file_commands_.Erase());
    case Command::kImport:
      return file_commands_.Import() ? 1 : 0;
    case Command::kRangeInput:
      return data_.RangeInput() ? 1 : 0;
    case Command::kRangeName:
      return data_.RangeNameMenu() ? 1 : 0;
    case Command::kProtectRange:
      return data_.ProtectCommand(commands::ProtectMode::kProtect) ? 1 : 0;
    case Command::kUnprotectRange:
      return data_.ProtectCommand(commands::ProtectMode::kUnprotect) ? 1 : 0;
    default:
      return NotImplemented();
  }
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
  h.run_command = [this](start::Command command, int code) { return RunCommand(command, code); };
  h.confirm_quit = [this] { return loaded_.settings.Flag(so::kConfirmQuit); };
  h.worksheet_changed = [this] {
    const int16_t count = engine_.Recalc().ChangedCellCount();
    return (count != 0 && count != formula::Recalculation::kLoaded) ||
           engine_.Recalc().RecalculatedSinceSaved();
  };
  h.set_recalc_automatic = [this](bool automatic) {
    engine_.Recalc().SetRecalcMode(static_cast<int16_t>(automatic ? -1 : 0));
    loaded_.state.SetWord(st::kRecalcMode, static_cast<int16_t>(automatic ? 0 : -1));
  };
  h.set_save_mode = [this](int16_t mode) { loaded_.state.SetWord(st::kSaveMode, mode); };
  h.redraw_status = [this] { display_.DrawStatusLine(); };
  h.recalc_if_automatic = [this] { engine_.Recalc().RecalcIfAutomatic(); };
  h.set_global_protection = [this](bool on) {
    format_settings_.global_protection = on ? 1 : 0;
    loaded_.state.SetWord(st::kGlobalProtection, static_cast<int16_t>(on ? -1 : 0));
    display_.RedrawScreen();
  };
  h.set_zero_display = [this](int mode, const std::string& label) {
    loaded_.state.SetWord(st::kZeroDisplay, static_cast<int16_t>(mode));
    loaded_.strings.SetSlot(start::StringSlots::kZeroLabel, mode == 2 ? label : std::string());
    const int16_t protection = format_settings_.global_protection;
    format_settings_ = FormatSettingsOf(loaded_.settings, loaded_.state, loaded_.strings);
    format_settings_.global_protection = protection;
  };
  h.zero_label = [this] { return loaded_.strings.Slot(start::StringSlots::kZeroLabel); };
  h.prompt_text = [this](int msg_no, std::string& text) { return PromptText(msg_no, text); };
  h.point_range = [this](int msg_no, cells::CellRange& range) {
    if (!data_.PointRange(msg_no)) return false;
    range = store_.CurrentRange();
    return true;
  };
  h.set_columns_hidden = [this](int first, int last, bool hidden) {
    for (int c = first; c <= last; ++c) {
      display_.columns.SetHidden(c, hidden);
      const int at = st::kColumnWidths + c - 1;
      const uint8_t b = loaded_.state.Byte(at);
      loaded_.state.SetByte(at, static_cast<uint8_t>(hidden ? b | 0x80 : b & 0x7F));
    }
    // The pointer does not stay in a column that is no longer shown: it steps right past the
    // hidden ones, or left when none is left on that side.
    screen::CellPosition& p = display_.windows.pointer;
    if (!data_.mover.Hidden(p.column)) return;
    for (int c = p.column + 1; c <= store_.LastColumn(); ++c) {
      if (!data_.mover.Hidden(c)) {
        p.column = static_cast<int16_t>(c);
        return;
      }
    }
    for (int c = p.column - 1; c >= 1; --c) {
      if (!data_.mover.Hidden(c)) {
        p.column = static_cast<int16_t>(c);
        return;
      }
    }
  };
  h.refresh_current_cell = [this] {
    display_.RedrawRow(display_.windows.pointer.row);
    display_.ShowCellPointer();
  };
  h.prompt_file = [this](int msg_no, const std::string& extension, std::string& name) {
    name = file_ui_.ChooseFile(msg_no, "", extension);
    return !name.empty();
  };
  h.data_extension = [this] { return loaded_.settings.DataExtension(); };
  h.retrieve = [this](const std::string& name, const start::RetrieveRequest& request) {
    return Retrieve(name, request);
  };
  h.note_changed = [this] { change_state_.Changed(); };
}

// ---- Worksheet files ----

void Session::WireFiles() {
  worksheet_files_.SetCriticalErrors(s_.critical_errors);
  // With parameters saved with the worksheet, File Save writes the program's settings back too.
  worksheet_files_.GetHooks().save_parameters = [this] {
    parameter_saver_.SaveParameters(parameters_);
  };
  inputs_.SetReadOnlySource([this] { return data_file_in_use_ && !reservation_.Held(); });
  engine_.Typed().SetLinkHook([this](std::string_view file, std::string_view reference) {
    return PushLinkValue(file, reference);
  });
  start::RetrieveProgramHooks& r = retrieve_program_.Hooks();
  r.choose_file = [this](int msg_no, const std::string& name, const std::string& extension) {
    return file_ui_.ChooseFile(msg_no, name, extension);
  };
  r.exists = [this](const std::string& name) {
    std::vector<host::DirectoryEntry> found;
    s_.host.Files().FindFiles(name, 0, found);
    return !found.empty();
  };
  r.show_error = [this](int err_no, const std::string& name) {
    file_messages_.ShowError(err_no, name);
  };
  r.show_message_no = [this](int msg_no) { messages_.ShowMessageNo(msg_no); };
  r.release_worksheet = [this] {
    // What the old program left: its data file's reservation, the menus it went through, its
    // restricted movements. The cell store starts afresh when the new program loads.
    reservation_.Release();
    menus_.history = screen::MenuHistory{};
    if (data_.input.Active()) data_.LeaveInputMode(true);
    data_.drill.EndMode();
    data_.drill.ClearTable();
  };
  files::FileCommands::Hooks& h = file_commands_.GetHooks();
  h.recalculate_if_automatic = [this] { engine_.Recalc().RecalcIfAutomatic(); };
  // A stand-alone program file is this running executable, which Linux never opens for writing;
  // its parameters are saved beside it, so only a runner's program file is reopened for update.
  h.reserve_program_file = [this] {
    if (s_.build.runner_mode) s_.program_file.OpenForUpdate();
  };
  h.close_program_file = [this] { s_.program_file.Close(); };
  h.link_refresh = [this] { RefreshLinks(); };
  h.link_entries = [this] { return link_table_.Entries(); };
  h.current_directory = [this] { return s_.path_services.CurrentDirectory().value_or(""); };
  h.change_directory = [this](std::string_view path) {
    host::DosFileSystem& fs = s_.host.Files();
    if (path.size() >= 2 && path[1] == ':') {
      const int drive = (path[0] & ~0x20) - 'A' + 1;
      if (fs.SetCurrentDrive(drive) != host::DosError::kNone) return false;
      if (path.size() == 2) return true;
    }
    return fs.ChangeDirectory(path) == host::DosError::kNone;
  };
}

bool Session::LoadDataFile(const std::string& name) {
  // An application's first run has no data file yet: it starts with empty input cells, and the
  // first File Save makes the file.
  std::vector<host::DirectoryEntry> found;
  s_.host.Files().FindFiles(name, 0, found);
  data_file_in_use_ = false;
  if (found.empty()) return true;
  data_file_in_use_ = worksheet_files_.Retrieve(name, files::LoadRequest{}) == 0;
  return data_file_in_use_;
}

bool Session::Retrieve(const std::string& name, const start::RetrieveRequest& request) {
  files::LoadRequest load;
  load.combine = request.combine;
  load.mode = static_cast<files::CombineMode>(request.combine_mode);
  load.origin_column = display_.windows.pointer.column;
  load.origin_row = display_.windows.pointer.row;
  load.range_name = request.range_name;
  file_ui_.ShowWait();
  const int result = worksheet_files_.Retrieve(name, load);
  if (!request.combine && result == 0) data_file_in_use_ = true;
  // A combined file is not recalculated by the command: CALC says that it needs to be.
  if (request.combine && result >= 0) engine_.Recalc().SetCalcPending(true);
  file_ui_.RestoreMode();
  RedrawWindows();
  return result >= 0;
}

std::string Session::LinkFileName(std::string_view file) {
  // A file named without an extension is a data file of this program's kind.
  const std::string name = files::FileChooser::WithExtension(file, loaded_.settings.DataExtension());
  return s_.path_services.FullPath(name).value_or(name);
}

void Session::RefreshLinks() {
  if (links_.Refresh(link_table_)) {
    change_state_.Changed();
    engine_.Recalc().RecalcIfAutomatic();
  } else if (engine_.Recalc().CalcPending()) {
    // Without links nothing was read, and only a pending recalculation runs.
    engine_.Recalc().RecalcIfAutomatic();
  }
  if (screen_set_up_) RedrawWindows();
}

bool Session::PushLinkValue(std::string_view file, std::string_view reference) {
  const files::LinkValue link = links_.TypedLinkValue({LinkFileName(file), std::string(reference)});
  const files::LoadValue& v = link.value;
  if (v.kind == files::LoadValue::Kind::kText) {
    s_.text.PushText(v.text);
    return true;
  }
  cells::ValueLevel& level = s_.text.Stack().Push();
  switch (v.kind) {
    case files::LoadValue::Kind::kNumber:
      formula::values::SetReal(level, v.number);
      break;
    case files::LoadValue::Kind::kNa:
      formula::values::SetNA(level);
      break;
    default:
      formula::values::SetErr(level);
      break;
  }
  return true;
}

}  // namespace sheetrun::app
