/*
 * Joins the file commands, the data file and the file links to the rest of a run. The constructor
 * connects the parts and sets their callbacks; Plug then offers them to the command registry, the
 * menu and the loading steps, which call back into Save, Retrieve, LoadDataFile and RefreshLinks.
 * Two pieces of state tie these together: data_file_in_use_, which the read-only test uses, and
 * the link table, which row changes, link refreshes and the linked-cell test share.
 */
#include "app/FilesModule.h"

#include <vector>

#include "files/LinkRows.h"
#include "formula/ValueOps.h"
#include "program/StateImage.h"

namespace sheetrun::app {

namespace st = program::state_offset;

// Many of these callbacks capture this, so the module must stay at its address for as long as
// anything can call them.
FilesModule::FilesModule(const FilesParts& parts)
    : p_(parts),
      file_messages_(p_.run.text, p_.messages, p_.prompts, p_.run.bell, p_.run.file_errors),
      reservation_(p_.run.host.Files(), p_.run.opener, p_.run.file_errors, p_.run.program_file,
                   p_.run.paths.data_file),
      worksheet_cells_(p_.store, p_.run.text, p_.entry.cells, p_.entry.entry_store,
                       p_.entry.protection, &p_.entry.names),
      change_state_(p_.engine.Recalc()),
      worksheet_files_(p_.run.host.Files(), p_.run.opener, p_.run.file_errors, reservation_,
                       file_messages_, worksheet_cells_, p_.loaded.settings, change_state_),
      chooser_screen_(p_.run.keys, p_.run.video, p_.run.text, p_.run.video_services, p_.prompts,
                      p_.area, p_.display, p_.run.bell),
      chooser_(
          p_.run.host.Files(), chooser_screen_,
          [this](std::string_view name) { return p_.run.path_services.FullPathCheck(name); },
          [this] { return p_.run.path_services.CurrentDirectory().value_or("C:\\"); }),
      file_ui_(chooser_, chooser_screen_, p_.run.keys, p_.prompts, p_.area, p_.menus, p_.display,
               p_.entry, p_.store),
      file_commands_(worksheet_files_, reservation_, file_messages_, file_ui_, worksheet_cells_,
                     worksheet_cells_, p_.run.opener, p_.run.file_errors, p_.run.host.Files(),
                     p_.loaded.settings, change_state_),
      links_(p_.run.host.Files(), p_.run.opener, file_messages_, p_.loaded.settings,
             [this](std::string_view text, files::CellBlock& block) {
               return worksheet_cells_.ParseAddress(text, block);
             }),
      link_table_(p_.engine.Cells(), [this](std::string_view file) { return LinkFileName(file); }) {
  worksheet_files_.SetCriticalErrors(p_.run.critical_errors);
  // The worksheet is read-only when a data file is in use without its reservation being held. With
  // no data file in use it is not read-only, whatever the reservation says.
  p_.inputs.SetReadOnlySource([this] { return data_file_in_use_ && !reservation_.Held(); });
  p_.engine.Typed().SetLinkHook([this](std::string_view file, std::string_view reference) {
    return PushLinkValue(file, reference);
  });
  files::FileCommands::Hooks& h = file_commands_.GetHooks();
  h.recalculate_if_automatic = [this] { p_.engine.Recalc().RecalcIfAutomatic(); };
  // A stand-alone program file is this running executable, which Linux never opens for writing;
  // its parameters are saved beside it, so only a runner's program file is reopened for update.
  h.reserve_program_file = [this] {
    if (p_.run.build.runner_mode) p_.run.program_file.OpenForUpdate();
  };
  h.close_program_file = [this] { p_.run.program_file.Close(); };
  h.link_refresh = [this] { RefreshLinks(); };
  h.link_entries = [this] { return link_table_.Entries(); };
  h.current_directory = [this] { return p_.run.path_services.CurrentDirectory().value_or(""); };
  h.change_directory = [this](std::string_view path) { return ChangeDirectory(path); };
}

void FilesModule::Plug(RunPlugs& plugs) {
  using commands::Command;
  // A row change can alter the number of links, so the new count goes both to the table and to the
  // state word; updating only one would leave the two apart.
  link_rows_ = plugs.references.AddTable([this](const cells::RowShift& shift) {
    link_table_.count = files::AdjustLinkRows(p_.store, p_.run.text, link_table_.count, shift);
    p_.loaded.state.SetWord(program::state_offset::kFileLinkCount,
                            static_cast<int16_t>(link_table_.count));
  });
  commands::CommandRegistry& r = plugs.registry;
  r.Register(Command::kFileSave, [this](int) { return Save(true); });
  r.Register(Command::kXtract, [this](int) { return Save(false); });
  // Both directory commands share this handler, which reports 1 whatever happens in the dialogue.
  const auto directory = [this](int) {
    file_commands_.Directory();
    return static_cast<int16_t>(1);
  };
  r.Register(Command::kDefaultDirectory, directory);
  r.Register(Command::kDirectory, directory);
  r.Register(Command::kFileAdmin,
             [this](int) { return static_cast<int16_t>(file_commands_.ReservationMenu()); });
  r.Register(Command::kDif, [this](int) { return static_cast<int16_t>(file_commands_.Dif()); });
  r.Register(Command::kFileList,
             [this](int) { return static_cast<int16_t>(file_commands_.List()); });
  r.Register(Command::kFileErase,
             [this](int) { return static_cast<int16_t>(file_commands_.Erase()); });
  r.Register(Command::kImport,
             [this](int) { return static_cast<int16_t>(file_commands_.Import() ? 1 : 0); });

  start::CommandMenuHooks& m = plugs.menu;
  // An empty name stands for a cancelled choice. The caller's name is overwritten in that case
  // too.
  m.prompt_file = [this](int msg_no, const std::string& extension, std::string& name) {
    name = ChooseFile(msg_no, "", extension);
    return !name.empty();
  };
  m.data_extension = [this] { return p_.loaded.settings.DataExtension(); };
  m.retrieve = [this](const std::string& name, const start::RetrieveRequest& request) {
    return Retrieve(name, request);
  };
  m.note_changed = [this] { change_state_.Changed(); };

  start::LoadHooks& l = plugs.load;
  l.load_data_file = [this](const std::string& name) { return LoadDataFile(name); };
  l.refresh_links = [this] { RefreshLinks(); };
  l.ask_data_file_name = [this](const std::string& extension) {
    return ChooseFile(kDataFileMsg, "", extension);
  };
}

// The result of the save is passed on as it is, and the status line is redrawn whether or not
// anything was saved.
int16_t FilesModule::Save(bool whole) {
  // File Mode is the worksheet state's word, so that saved parameters carry it.
  file_commands_.save_mode = static_cast<files::SaveMode>(p_.loaded.state.Word(st::kSaveMode));
  const int saved = file_commands_.Save(whole ? 2 : 10);
  // Only a whole save that reports more than 0 puts a data file in use; an extract leaves the flag
  // alone, since the worksheet does not move to the extracted file.
  if (saved > 0 && whole) data_file_in_use_ = true;
  p_.display.DrawStatusLine();
  return static_cast<int16_t>(saved);
}

bool FilesModule::ChangeDirectory(std::string_view path) {
  host::DosFileSystem& fs = p_.run.host.Files();
  if (path.size() >= 2 && path[1] == ':') {
    // Clearing bit 0x20 turns a small letter into its capital, and A counts as drive 1: for c,
    // 0x63 becomes 0x43, which gives 3.
    const int drive = (path[0] & ~0x20) - 'A' + 1;
    if (fs.SetCurrentDrive(drive) != host::DosError::kNone) return false;
    // A bare drive such as C: is complete once the drive is switched. A longer path goes on to
    // ChangeDirectory whole, drive letter included.
    if (path.size() == 2) return true;
  }
  return fs.ChangeDirectory(path) == host::DosError::kNone;
}

bool FilesModule::LoadDataFile(const std::string& name) {
  // An application's first run has no data file yet: it starts with empty input cells, and the
  // first File Save makes the file.
  std::vector<host::DirectoryEntry> found;
  p_.run.host.Files().FindFiles(name, 0, found);
  // The flag is cleared before the search, so neither a missing file nor a failed load leaves an
  // earlier data file marked as in use.
  data_file_in_use_ = false;
  if (found.empty()) return true;
  // Only a result of 0 counts as loaded here, while Retrieve below also accepts positive results.
  data_file_in_use_ = worksheet_files_.Retrieve(name, files::LoadRequest{}) == 0;
  return data_file_in_use_;
}

// Serves both a plain retrieve and a combine, which takes the pointer's cell as its origin. A
// combine adds to the present worksheet, so it never changes which data file is in use.
bool FilesModule::Retrieve(const std::string& name, const start::RetrieveRequest& request) {
  files::LoadRequest load;
  load.combine = request.combine;
  load.mode = static_cast<files::CombineMode>(request.combine_mode);
  load.origin_column = p_.display.windows.pointer.column;
  load.origin_row = p_.display.windows.pointer.row;
  load.range_name = request.range_name;
  // The pointer's position is already taken, and the wait mode set here is undone by RestoreMode
  // below, after a failure as well as a success.
  file_ui_.ShowWait();
  // The hold goes however the retrieve ends.
  struct Hold {
    // The save is held only for a plain retrieve. The destructor releases it at the end of the
    // function, so the mode change and the redraw still run under the hold.
    StoreErrorMessages& errors;
    explicit Hold(StoreErrorMessages& e, bool held) : errors(e) { errors.HoldSave(held); }
    ~Hold() { errors.HoldSave(false); }
  } hold(p_.store_errors, !request.combine);
  const int result = worksheet_files_.Retrieve(name, load);
  if (!request.combine && result == 0) data_file_in_use_ = true;
  // A combined file is not recalculated by the command: CALC says that it needs to be.
  if (request.combine && result >= 0) p_.engine.Recalc().SetCalcPending(true);
  file_ui_.RestoreMode();
  p_.display.RedrawWindows();
  // Any result from 0 up is a success for the caller, but only exactly 0 marks the data file as in
  // use above.
  return result >= 0;
}

std::string FilesModule::LinkFileName(std::string_view file) {
  // A file named without an extension is a data file of this program's kind.
  const std::string name =
      files::FileChooser::WithExtension(file, p_.loaded.settings.DataExtension());
  // If no full path can be made, the name with its extension is used as it stands.
  return p_.run.path_services.FullPath(name).value_or(name);
}

bool FilesModule::IsLinkedCell(int column, int row) {
  // The returned entries are not needed; the call comes first for the sake of the table that
  // Linked() reads next.
  link_table_.Entries();
  for (const formula::LinkEntryText& entry : link_table_.Linked()) {
    if (entry.column == column && entry.row == row) return true;
  }
  return false;
}

void FilesModule::RefreshLinks() {
  formula::Recalculation& recalc = p_.engine.Recalc();
  if (links_.Refresh(link_table_)) {
    // The worksheet is marked as changed before the recalculation, and this happens only when the
    // refresh reports that links were read.
    change_state_.Changed();
    recalc.RecalcIfAutomatic();
  } else if (recalc.CalcPending()) {
    // Without links nothing was read, and only a pending recalculation runs.
    recalc.RecalcIfAutomatic();
  }
  // A refresh can also run while a file is being loaded, before the screen is set up, and then
  // nothing is drawn.
  if (p_.screen_set_up) p_.display.RedrawWindows();
}

// Every path leaves exactly one value on the stack and returns true, so a link that yields neither
// text, number nor NA reaches the formula as ERR.
bool FilesModule::PushLinkValue(std::string_view file, std::string_view reference) {
  const files::LinkValue link = links_.TypedLinkValue({LinkFileName(file), std::string(reference)});
  const files::LoadValue& v = link.value;
  if (v.kind == files::LoadValue::Kind::kText) {
    // PushText makes its own level, so this branch must return before the Push below, or the
    // formula would find two values.
    p_.run.text.PushText(v.text);
    return true;
  }
  cells::ValueLevel& level = p_.run.text.Stack().Push();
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
