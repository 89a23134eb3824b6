/*
 * Takes the opened program file to a running application in one fixed sequence, reading its
 * sections into the shared LoadedProgram and handing each finished part to a hook. The order
 * matters: the cell store must exist before cells go in, the state must be read before the menus
 * change it, and the cells must be in the store before the formulas are handed over. The data
 * file's name and the working directory are settled before that file is loaded. Failures do not
 * return to the caller; they leave as a thrown ProgramEnd.
 */
#include "start/ProgramLoader.h"

#include "program/ProgramSectionReader.h"
#include "start/EndProgram.h"
#include "start/ProgramStore.h"

namespace sheetrun::start {

namespace so = program::settings_offset;
namespace st = program::state_offset;

// The hook gets the first chance to end the run. The throw after it keeps the no-return promise
// when the hook is not set or comes back, so no caller continues with a half-loaded program.
void ProgramLoader::End(int exit_code) {
  if (hooks_.end_program) hooks_.end_program(exit_code);
  throw ProgramEnd{exit_code};
}

void ProgramLoader::Fail(const program::OvrResult& result, std::string_view name) {
  program_.Report(result, name);
  End();
}

void ProgramLoader::LoadProgram() {
  if (hooks_.starting) hooks_.starting();
  // 1. A fresh cell store.
  if (!store_.StoreInit(paths_.vm_path)) End();
  if (!program_.IsOpen()) Fail({program::OvrFault::kCantOpen}, paths_.program_file);
  program::CodecFile& file = program_.File();
  program::ProgramSectionReader reader(file, program_.Section());
  const std::string& name = program_.Path();

  // 2-4. The settings, the display they ask for.
  program::SettingsBlock& settings = loaded_.settings;
  if (program::OvrResult r = reader.ReadSettings(settings); !r) Fail(r, name);
  // Kept apart from the settings word, which SaveOvrOn and SaveOvrOff change while the program
  // runs; the saver's snapshot carries both.
  loaded_.loaded_save_switch = settings.Word(so::kSaveParametersOff);
  loaded_.display_flags_were_zero = settings.DisplayFlagsAllZero();
  if (hooks_.apply_display_settings)
    hooks_.apply_display_settings(settings, loaded_.display_flags_were_zero);

  // 5. The start screen, then the loading message where the settings place it.
  if (program::OvrResult r = reader.ReadStartScreen(loaded_.start_screen); !r) Fail(r, name);
  if (hooks_.show_start_screen) hooks_.show_start_screen(loaded_.start_screen);
  // A position outside 80 by 25, such as column 0, means that no loading message is shown. The
  // same two values go to the opening pause later, without this range check.
  int column = settings.Word(so::kStartMessageColumn), row = settings.Word(so::kStartMessageRow);
  if (hooks_.show_loading_message && column >= 1 && column <= 80 && row >= 1 && row <= 25)
    hooks_.show_loading_message(column, row);

  // 6. The state image and the string slots.
  if (program::OvrResult r = reader.ReadState(loaded_.state, loaded_.strings); !r) Fail(r, name);

  // 7. The menus.
  ReadMenus();

  // 8. The cells, their texts and the formulas.
  std::vector<program::StoredCellHead> heads;
  std::vector<program::StoredCellText> texts;
  if (program::OvrResult r = reader.ReadCellRecords(loaded_.state, heads); !r) Fail(r, name);
  if (program::OvrResult r = reader.ReadCellContents(loaded_.state, heads, texts); !r)
    Fail(r, name);
  // Ends without Fail because the store has already reported the memory it could not get.
  if (!LoadCellsIntoStore(store_, loaded_.state, heads, texts)) End();
  if (program::OvrResult r = reader.ReadFormulas(loaded_.state, heads, loaded_.formulas); !r)
    Fail(r, name);
  if (hooks_.load_formulas) hooks_.load_formulas(loaded_.formulas);
  if (hooks_.reset_run_state) hooks_.reset_run_state();

  // 9. Without parameter saving the program file is not needed any more.
  if (settings.Word(so::kSaveParametersOff) != 0) program_.Close();

  // 10. Only the three label prefixes are defaults.
  int prefix = loaded_.state.Word(st::kDefaultLabelPrefix);
  // A stored prefix other than these three becomes the apostrophe in the loaded state, so a later
  // save writes the corrected value.
  if (prefix != '\'' && prefix != '^' && prefix != '"')
    loaded_.state.SetWord(st::kDefaultLabelPrefix, '\'');

  // 11-12.
  if (hooks_.reset_windows) hooks_.reset_windows();
  SettleDataFile();

  // 13. The opening pause.
  if (settings.Word(so::kStartMode) == 2 && hooks_.opening_pause)
    hooks_.opening_pause(column, row, settings.Word(so::kWorkAreaWidth));

  // 14-17.
  if (std::string help = settings.HelpFileName(); !help.empty() && hooks_.open_help_file)
    hooks_.open_help_file(help);
  LoadDataFile();
  if (hooks_.redraw) hooks_.redraw();
  if (hooks_.start_macros) hooks_.start_macros();
}

// Runs between the state and the cells, because it marks items in the loaded state. A stand-alone
// application reads from the program file that LoadProgram is in the middle of reading; a runner
// opens its own executable separately and leaves that file's position alone.
void ProgramLoader::ReadMenus() {
  program::CodecFile& file = program_.File();
  program::MenuSection& menus = loaded_.menus;
  program::OvrResult r;
  // The position is remembered here and restored after the menus, since the cell records are read
  // next from the same file. Without the seek back they would be read from the wrong place.
  if (!runner_mode_) {
    // The menu section lies right before the program section in the same file.
    int64_t back = file.Tell();
    program::LocatedSection at;
    if (!file.Seek(program_.Section().start))
      Fail({program::OvrFault::kSeekError}, program_.Path());
    r = program::LocateSection(file, program::SectionKind::kMenu, at);
    if (r) r = program::ReadMenuSection(file, menus);
    if (r && !file.Seek(back)) r = {program::OvrFault::kSeekError};
  } else {
    std::unique_ptr<program::CodecFile> exe =
        own_executable_.empty() ? nullptr : program_.OpenForReading(own_executable_);
    // Without its menus the run cannot go on; the user is told which file it could not read.
    if (!exe) {
      Fail({program::OvrFault::kCantOpen},
           own_executable_.empty() ? app_name_ + ".EXE" : own_executable_);
    }
    program::LocatedSection at;
    r = program::LocateSection(*exe, program::SectionKind::kMenu, at);
    if (r) r = program::ReadMenuSection(*exe, menus);
  }
  // A failed seek is reported under the program file's path, other menu faults under the
  // application's name.
  if (r.fault == program::OvrFault::kSeekError) Fail(r, program_.Path());
  if (!r) Fail(r, app_name_);

  // Items this application lacks stay in the table, unavailable and without text.
  if (hooks_.menu_texts) hooks_.menu_texts->OpenMenuTextStore();
  // Item numbers start at 1. Availability 2 takes an item out of use; a text is stored just for
  // values below 2, so an item that the state already had at 2 gets none either.
  for (int item = 1; item <= menus.ItemCount(); ++item) {
    const program::MenuItem& m = menus.Item(item);
    if (m.submenu == program::MenuItem::kUnavailable || m.text.empty())
      loaded_.state.SetAvailability(item, 2);
    if (loaded_.state.Availability(item) < 2 && hooks_.menu_texts)
      hooks_.menu_texts->StoreMenuText(item, m.text);
  }
  if (hooks_.menu_texts) hooks_.menu_texts->CloseMenuTextStore();
}

namespace {

// Looks for a dot after the last separator, so the dot in "C:\DATA.OLD\BUDGET" does not count as
// an extension.
bool HasExtension(std::string_view name) {
  size_t slash = name.find_last_of("\\/:");
  return name.find('.', slash == std::string_view::npos ? 0 : slash + 1) != std::string_view::npos;
}

// Cuts at the first dot of the file name: "C:\APP\A.B.C" gives "C:\APP\A". Without a dot the whole
// name comes back.
std::string WithoutExtension(std::string_view name) {
  size_t slash = name.find_last_of("\\/:");
  size_t dot = name.find('.', slash == std::string_view::npos ? 0 : slash + 1);
  return std::string(name.substr(0, dot));
}

}  // namespace

std::string ProgramLoader::SettleDataFileName(std::string_view data_file,
                                              std::string_view program_file,
                                              std::string_view app_name, bool runner_mode,
                                              std::string_view extension) {
  // With extension ".WKS" and no data file given, a runner turns "C:\APP\BUDGET.OVR" into
  // "C:\APP\BUDGET.WKS", while a stand-alone application gets its name plus ".WKS", without a
  // directory.
  if (data_file.empty())
    return (runner_mode ? WithoutExtension(program_file) : std::string(app_name)) +
           std::string(extension);
  if (!HasExtension(data_file)) return std::string(data_file) + std::string(extension);
  return std::string(data_file);
}

std::string ProgramLoader::DirectoryOf(std::string_view path) {
  size_t slash = path.find_last_of('\\');
  std::string dir;
  if (slash == std::string_view::npos) {
    // Without a backslash, "C:BUDGET" gives "C:\" and a bare name gives "\".
    dir = path.size() >= 2 && path[1] == ':' ? std::string(path.substr(0, 2)) + "\\" : "\\";
  } else {
    dir = std::string(path.substr(0, slash + 1));
  }
  // "C:\APP\" loses its backslash, but "C:\" keeps it, because "C:" alone would mean the current
  // directory of that drive and not its root.
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  return dir;
}

void ProgramLoader::SettleDataFile() {
  const std::string extension = loaded_.settings.DataExtension();
  std::string name =
      SettleDataFileName(paths_.data_file, paths_.program_file, app_name_, runner_mode_, extension);
  // Without the hook the name is taken as it is; an empty result means that the check refused it.
  std::optional<std::string> full = hooks_.full_path_check ? hooks_.full_path_check(name) : name;
  if (!full) {
    if (hooks_.internal_error) hooks_.internal_error(kPathLine);
    End();
  }
  paths_.data_file = *full;
  std::string dir = DirectoryOf(*full);
  bool changed = true;
  if (dir.size() >= 2 && dir[1] == ':') {
    // Clearing bit 0x20 makes the letter upper case, so both "c" and "C" give drive 3, counting A
    // as 1.
    int drive = (dir[0] & ~0x20) - 'A' + 1;
    changed = files_.SetCurrentDrive(drive) == host::DosError::kNone;
  }
  // The drive goes first, and when it cannot be selected the directory change is not tried.
  if (!changed || files_.ChangeDirectory(dir) != host::DosError::kNone) {
    if (hooks_.internal_error) hooks_.internal_error(kDirectoryLine);
    End();
  }
  if (hooks_.register_return_to_start) hooks_.register_return_to_start();
}

void ProgramLoader::LoadDataFile() {
  if (!hooks_.load_data_file) return;  // no worksheet files yet: an empty worksheet
  const std::string extension = loaded_.settings.DataExtension();
  // Repeats until a file loads or the user gives up. Each answer replaces the stored path, so the
  // name that finally loads is the one the rest of the run sees.
  while (!hooks_.load_data_file(paths_.data_file)) {
    if (hooks_.redraw) hooks_.redraw();
    std::string answer = hooks_.ask_data_file_name ? hooks_.ask_data_file_name(extension) : "";
    // An empty answer is the user's way out.
    if (answer.empty()) End(0);
    paths_.data_file = HasExtension(answer) ? answer : answer + extension;
  }
  if (hooks_.refresh_links) hooks_.refresh_links();
}

}  // namespace sheetrun::start
