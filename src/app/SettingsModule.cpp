/*
 * Builds the command objects behind the settings, view, erase, status, video, help and system
 * commands and enters them in the command registry. Each object gets references and callbacks
 * instead of this class, so control runs from the registry into the object and back here for
 * menus, column ranges and redraws. They share the loaded worksheet state, the format settings and
 * the display held in p_. The load and release calls tell the help viewer whether the program
 * names a help file.
 */
#include "app/SettingsModule.h"

#include "cells/CellTypes.h"
#include "start/PathNames.h"

namespace sheetrun::app {

using commands::Command;

namespace {

constexpr int kNotImplementedMsg = 109;  // "Not currently implemented."
constexpr int kHelpNotFoundMsg = 7;      // "Help File Not Found"
constexpr int kNotValidInputErr = 26;    // "Not a valid input file"

}  // namespace

// p_ is declared first, so the initialisers after it can read from it. The callbacks keep this,
// which stays right because the class can't be copied.
SettingsModule::SettingsModule(const SettingsParts& parts)
    : p_(parts),
      shell_(start::SystemShell::Parts{p_.run.host.Shell(), p_.run.video, p_.run.video_services,
                                       p_.run.text, p_.run.end, p_.run.build.app_name}),
      widths_(commands::ColumnWidths::Parts{
          p_.prompts, p_.display.windows, p_.display.columns, p_.loaded.state,
          [this](int menu_no) { return ShowMenu(menu_no); },
          [this](int msg_no, int& first, int& last) { return PointColumns(msg_no, first, last); },
          [this] { p_.display.RedrawWindows(); }}),
      views_(commands::ViewCommands::Parts{
          p_.display.windows, p_.display.columns, p_.entry.mover, p_.loaded.state,
          [this](int menu_no) { return ShowMenu(menu_no); }, [this] { p_.run.bell.ErrorBeep(); },
          [this](int msg_no) { p_.messages.ShowMessageNo(msg_no); },
          [this] { p_.display.RedrawScreen(); }}),
      defaults_(commands::WorksheetDefaults::Parts{
          p_.loaded.settings, p_.loaded.state, p_.loaded.strings, p_.format_settings,
          p_.engine.Recalc(), p_.prompts, [this](int menu_no) { return ShowMenu(menu_no); },
          [this] { p_.run.bell.ErrorBeep(); }, [this] { InternationalChanged(); },
          [this] { p_.display.RedrawScreen(); }, p_.run.bell.bell_on}),
      status_(commands::StatusScreen::Parts{
          p_.run.video, p_.run.text, p_.run.keys, p_.run.video_services, p_.engine.Recalc(),
          p_.loaded.state, p_.loaded.strings, p_.format_settings, p_.display.windows,
          [this] { return commands::FiguresOf(p_.store.Memory(), p_.run.host.Files()); },
          [this] { p_.display.RedrawScreen(); }}),
      erase_(commands::WorksheetErase::Parts{
          p_.store,
          [this](int msg_no) {
            // PromptYesNo leaves its answer in word, where anything but 0 is a yes. The control
            // panel is drawn again before the answer goes back, whichever it was.
            int16_t word = 0;
            p_.prompts.PromptYesNo(msg_no, word);
            p_.display.DrawControlPanel();
            return word != 0;
          },
          [this](int column, int row) { return erase_cell_(column, row); },
          [this] { p_.engine.Recalc().RecalcIfAutomatic(); },
          [this] { p_.display.RedrawScreen(); }}),
      colour_list_(p_.run.keys, p_.run.video, p_.run.text, p_.run.bell),
      video_menu_(commands::VideoMenu::Parts{
          p_.run.video, p_.loaded.settings, p_.prompts, colour_list_, p_.run.host.Files(),
          [this](int menu_no) { return ShowMenu(menu_no); }, [this] { p_.run.bell.ErrorBeep(); },
          [this](int msg_no) { p_.messages.ShowMessageNo(msg_no); },
          [this](int err_no, const std::string& name) { p_.files.ShowError(err_no, name); },
          [this](host::DosError error) {
            // Record has to come first: ShowFileErrorText is given no error of its own.
            p_.run.file_errors.Record(error);
            p_.run.file_errors.ShowFileErrorText(p_.run.text, p_.messages);
          },
          [this](int msg_no, const std::string& extension) {
            return p_.files.ChooseFile(msg_no, "", extension);
          },
          [this](const std::string& path) { return p_.files.ExistingFileCheck(path); },
          [this] { p_.display.RedrawScreen(); }}),
      help_(p_.run.keys, p_.run.video, p_.run.text, p_.run.bell, p_.run.video_services) {
  shell_.SetMessages(p_.messages);
  shell_.SetRedraw([this] { p_.display.RedrawScreen(); });
  screen::HelpViewer::Hooks& h = help_.GetHooks();
  // A page from the application wins over the menu's. If it gives 12 while menu 5 is up, page 12
  // is used; if it gives 0, or no topic function is set, page 5 is.
  h.topic = [this](int menu_no) {
    const int page = application_topic_ ? application_topic_() : 0;
    return page != 0 ? page : menu_no;
  };
  h.redraw_cell_line = [this] { p_.display.DrawCellLine(); };
  h.redraw = [this] { p_.display.RedrawScreen(); };
  // help_path_ is read when the hook runs, so the message names the file OpenHelpFile found last.
  h.damaged = [this] { p_.files.ShowError(kNotValidInputErr, help_path_); };
  p_.run.keys.SetHelp(help_);
}

SettingsModule::~SettingsModule() = default;

// The menu number goes in and the choice comes out through fields of the shared menus object, so
// the number must be set before the call and the choice read straight after it, before another
// menu replaces it.
int16_t SettingsModule::ShowMenu(int menu_no) {
  p_.menus.current_menu_no = static_cast<int16_t>(menu_no);
  p_.menus.ShowMenu();
  return p_.menus.menu_choice;
}

// False leaves both columns as the caller had them. The pointed range comes back through the
// store's current range, of which only the columns are used.
bool SettingsModule::PointColumns(int msg_no, int& first_column, int& last_column) {
  if (!p_.entry.PointRange(msg_no)) return false;
  const cells::CellRange range = cells::NormalizeRange(p_.store.CurrentRange());
  first_column = range.first_column;
  last_column = range.last_column;
  return true;
}

// Starts from the engine's present reader settings, so the fields not set here keep their values.
// The copy is local and takes effect only through SetReaderSettings. Cell entry holds a currency
// symbol of its own, which must be changed along with the engine's.
void SettingsModule::InternationalChanged() {
  formula::ReaderSettings readers = p_.engine.Readers();
  readers.decimal_point = p_.format_settings.decimal_point_char;
  readers.thousands = p_.format_settings.thousands_char;
  readers.currency = std::string(1, p_.format_settings.currency_symbol);
  readers.date_order = p_.format_settings.date_order;
  readers.time_style = p_.format_settings.time_style;
  p_.engine.SetReaderSettings(readers);
  p_.entry.cell_entry.settings.currency_symbol = p_.format_settings.currency_symbol;
}

// The test must come before Run: the callback given to erase_ calls erase_cell_, and calling an
// empty std::function throws.
int16_t SettingsModule::EraseInputCells() {
  if (!erase_cell_) {
    p_.messages.ShowMessageNo(kNotImplementedMsg);
    return 0;
  }
  return erase_.Run();
}

// Nothing is opened here; the viewer only learns whether a name exists. The file itself comes
// through the open_help_file hook.
void SettingsModule::OnProgramLoaded(const start::LoadedProgram& loaded) {
  help_.SetNamed(!loaded.settings.HelpFileName().empty());
}

void SettingsModule::OnProgramReleased() {
  help_.Close();
  help_.SetNamed(false);
}

// The help file of before is closed first, so a search or an opening that fails doesn't leave the
// old one in use.
void SettingsModule::OpenHelpFile(const std::string& name) {
  help_.Close();
  start::Paths& paths = p_.run.path_services;
  std::string found;
  if (paths.FileExists(name)) {
    found = paths.MakeAbsolute(name);
  } else {
    // Only the file name is kept here. With the program in C:\APP, D:\HELP\A.HLP is looked for as
    // C:\APP\A.HLP, while the search along PATH gets the name as given.
    const std::string beside =
        start::PathNames::Join(start::PathNames::DirectoryPart(p_.run.paths.program_file),
                               start::PathNames::FileName(name));
    found = paths.FileExists(beside) ? beside : paths.FindOnPath(name);
  }
  if (found.empty()) {
    p_.messages.ShowMessageNo(kHelpNotFoundMsg);
    return;
  }
  // Set before the viewer opens the file, as the damaged hook takes the name from here.
  help_path_ = found;
  std::unique_ptr<host::DosFile> file = p_.run.opener.Open(start::OpenKind::kSharedRead, found);
  if (!file) {
    p_.run.file_errors.ShowFileErrorText(p_.run.text, p_.messages);
    return;
  }
  // A device or a pipe is no help file: reading one may never end.
  if (file->IsDevice() || !help_.Open(std::move(file))) {
    // A device gets here without the viewer touching it, since the second test is skipped once the
    // first is true.
    p_.files.ShowError(kNotValidInputErr, found);
  }
}

// The handlers keep this, so the module must live as long as they can be called. Only the column
// width command looks at the code it is given; the others ignore it.
void SettingsModule::Plug(RunPlugs& plugs) {
  plugs.load.open_help_file = [this](const std::string& name) { OpenHelpFile(name); };
  commands::CommandRegistry& r = plugs.registry;
  // Gives 1 however the shell session went. The cast makes the lambda return int16_t, as a bare 1
  // would make it int.
  r.Register(Command::kSystem, [this](int) {
    shell_.RunInteractive();
    return static_cast<int16_t>(1);
  });
  r.Register(Command::kColumnWidth, [this](int code) { return widths_.ColumnCommand(code); });
  r.Register(Command::kGlobalColumnWidth, [this](int) { return widths_.GlobalWidth(); });
  r.Register(Command::kTitles, [this](int) { return views_.Titles(); });
  r.Register(Command::kWindows, [this](int) { return views_.Windows(); });
  r.Register(Command::kIteration, [this](int) { return defaults_.IterationLimit(); });
  r.Register(Command::kOtherDefaults, [this](int) { return defaults_.OtherDefaults(); });
  r.Register(Command::kStatus, [this](int) { return status_.Show(); });
  r.Register(Command::kClearInputCells, [this](int) { return EraseInputCells(); });
  r.Register(Command::kVideo, [this](int) { return video_menu_.Run(); });
}

}  // namespace sheetrun::app
