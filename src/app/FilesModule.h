#pragma once
// The worksheet data files of a run: saving and retrieving them with their reservations, the file
// chooser, the File menu's commands, file links and typed links. It carries File Save, Xtract,
// Erase, Import, #, List, Admin and Dir, File Get and Combine for the command menu, and the data
// file and link refresh of program loading.
#include <functional>
#include <string>
#include <string_view>

#include "app/EntryModule.h"
#include "app/FileScreens.h"
#include "app/RunDisplayInputs.h"
#include "app/RunModule.h"
#include "app/SessionServices.h"
#include "app/StoreErrorMessages.h"
#include "cells/CellStore.h"
#include "files/FileChooser.h"
#include "files/FileCommands.h"
#include "files/FileLinks.h"
#include "files/Reservation.h"
#include "files/StoreLinkTable.h"
#include "files/StoreWorksheetCells.h"
#include "files/WorksheetFiles.h"
#include "formula/FormulaEngine.h"
#include "screen/Menu.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/PromptArea.h"
#include "screen/WorksheetDisplay.h"
#include "start/LoadedProgram.h"

namespace sheetrun::app {

struct FilesParts {
  SessionServices& run;
  cells::CellStore& store;
  formula::FormulaEngine& engine;
  start::LoadedProgram& loaded;
  screen::WorksheetDisplay& display;
  screen::Prompts& prompts;
  screen::PromptArea& area;
  screen::MessageDisplay& messages;
  screen::Menus& menus;
  EntryModule& entry;
  RunDisplayInputs& inputs;
  // The worksheet screen is drawn (link refreshes before it redraw nothing).
  const bool& screen_set_up;
  StoreErrorMessages& store_errors;
};

class FilesModule : public RunModule {
 public:
  explicit FilesModule(const FilesParts& parts);
  FilesModule(const FilesModule&) = delete;
  FilesModule& operator=(const FilesModule&) = delete;

  void Plug(RunPlugs& plugs) override;
  void OnProgramReleased() override { reservation_.Release(); }

  // The file chooser under a prompt; empty when cancelled.
  std::string ChooseFile(int msg_no, std::string_view default_name, std::string_view extension) {
    return file_ui_.ChooseFile(msg_no, default_name, extension);
  }
  // The same over a directory's files of one extension ({GETFILE}).
  std::string ChooseFileIn(int msg_no, std::string_view directory, std::string_view extension) {
    return file_ui_.ChooseFileIn(msg_no, directory, extension);
  }
  // The loaded program's link entries: false when they do not belong to its cells.
  bool LoadLinkTable(int count) {
    link_table_.count = count;
    return link_table_.Check();
  }
  // File Save with parameters saved with the worksheet writes the program's settings back too.
  void SetSaveParameters(std::function<void()> save) {
    worksheet_files_.GetHooks().save_parameters = std::move(save);
  }
  void ShowError(int err_no, std::string_view name) { file_messages_.ShowError(err_no, name); }
  // Before another part writes a file of its own (print files, pictures, colour files): menu 75
  // (Cancel, Replace, Backup) when it exists; false when the file is not to be written.
  bool ExistingFileCheck(std::string_view full_path) {
    return worksheet_files_.ExistingFileCheck(full_path);
  }
  // Link-Refresh: after start-up loading, from File Admin and from Range DeOvr.
  void RefreshLinks();
  // The cell takes its value from a file link.
  bool IsLinkedCell(int column, int row);

 private:
  static constexpr int kDataFileMsg = 124;  // "Enter Data File Name"

  int16_t Save(bool whole);
  // The data file of loading; true when the worksheet may go on with it.
  bool LoadDataFile(const std::string& name);
  bool Retrieve(const std::string& name, const start::RetrieveRequest& request);
  // A typed link's value (+<<FILE>>A1) onto the value stack.
  bool PushLinkValue(std::string_view file, std::string_view reference);
  // The name of a file an application names (a typed link or a link entry), with the data
  // extension when it has none and the current directory in front when it has no path.
  std::string LinkFileName(std::string_view file);
  bool ChangeDirectory(std::string_view path);

  FilesParts p_;
  PanelFileMessages file_messages_;
  files::Reservation reservation_;
  files::StoreWorksheetCells worksheet_cells_;
  RecalcChangeState change_state_;
  files::WorksheetFiles worksheet_files_;
  PanelChooserScreen chooser_screen_;
  files::FileChooser chooser_;
  PanelFileCommandUi file_ui_;
  files::FileCommands file_commands_;
  files::LinkFiles links_;
  files::StoreLinkTable link_table_;
  // The link entries follow the rows of their linked cells.
  commands::StoredReferences::Registration link_rows_;
  // The worksheet came from its data file (or went to it): without a reservation it is read-only.
  bool data_file_in_use_ = false;
};

}  // namespace sheetrun::app
