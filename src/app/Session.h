#pragma once
// The worksheet side of one run: everything start-up hands over to once the program file is
// open. It builds the cell store, the formula engine, the worksheet display, the prompts and
// menus, cell entry and pointer movement, the program loader and the READY loop, and wires
// each to what it calls. Nothing of it lives outside this object.
#include <memory>
#include <string>

#include "app/FileScreens.h"
#include "app/FixedText.h"
#include "app/RunDisplayInputs.h"
#include "app/StoreErrorMessages.h"
#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "entry/DataEntry.h"
#include "files/FileChooser.h"
#include "files/FileCommands.h"
#include "files/FileLinks.h"
#include "files/Reservation.h"
#include "files/StoreLinkTable.h"
#include "files/StoreWorksheetCells.h"
#include "files/WorksheetFiles.h"
#include "formula/FormulaEngine.h"
#include "host/Host.h"
#include "program/ErrorTextTable.h"
#include "screen/FormatSettings.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputBell.h"
#include "screen/LineEditor.h"
#include "entry/LineEditorEntry.h"
#include "screen/LineEditorInCell.h"
#include "screen/Menu.h"
#include "screen/MenuSource.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/PromptArea.h"
#include "screen/PromptDisplayPanel.h"
#include "screen/StoreDisplayCells.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "screen/WorksheetDisplay.h"
#include "program/BuildSettings.h"
#include "start/CommandDispatch.h"
#include "start/CriticalErrors.h"
#include "start/EndProgram.h"
#include "start/FileErrorText.h"
#include "start/FileOpen.h"
#include "start/LoadedProgram.h"
#include "start/MainLoop.h"
#include "screen/MessageSink.h"
#include "start/OvrMessages.h"
#include "start/ParameterSaver.h"
#include "start/ProgramFileAccess.h"
#include "start/ProgramLoader.h"
#include "start/ProgramParameters.h"
#include "start/ProgramPaths.h"
#include "start/RandomGenerator.h"
#include "start/RetrieveProgram.h"
#include "start/StartUp.h"

namespace sheetrun::app {

// What start-up built and the worksheet side uses.
struct SessionServices {
  host::Host& host;
  const program::BuildSettings& build;
  cells::TextBuilder& text;
  const program::ErrorTextTable& error_texts;
  screen::Video& video;
  screen::VideoServices& video_services;
  screen::KeyInput& keys;
  screen::SpeakerBell& bell;
  start::EndProgram& end;
  start::StartUp& start_up;
  start::Paths& path_services;
  start::ProgramPaths& paths;
  start::ProgramFileAccess& program_file;
  start::FileOpener& opener;
  start::FileErrors& file_errors;
  start::CriticalErrors& critical_errors;
  start::RandomGenerator& random;
  // Where messages go before the worksheet screen exists.
  screen::MessageSink& startup_messages;
  // Called once the worksheet screen is drawn: the start-up parts show their messages on the
  // panel from then on.
  std::function<void(screen::MessageSink& panel_messages)> use_panel_messages;
  cells::VmBudget memory_budget;
};

class Session {
 public:
  explicit Session(SessionServices services);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The READY loop from LoadProgram on; it ends only through EndProgram.
  [[noreturn]] void Run() { main_loop_.Run(); }
  void SetOwnExecutable(std::string path) { own_executable_ = std::move(path); }

  // Every worksheet cell as CSV, for --cells-out.
  void WriteCells(std::ostream& out);

  cells::CellStore& Store() { return store_; }
  screen::WorksheetDisplay& Display() { return display_; }
  start::CommandMenu& Commands() { return commands_; }
  const commands::CommandRegistry& Registry() const { return registry_; }
  start::MainLoop& Loop() { return main_loop_; }
  formula::FormulaEngine& Engine() { return engine_; }
  start::LoadedProgram& Loaded() { return loaded_; }
  entry::DataEntry& Data() { return data_; }

 private:
  void WireLoader();
  void WireLoop();
  void WireCommands();
  void WireFiles();
  // The data file of step 15 of loading; true when the worksheet may go on with it.
  bool LoadDataFile(const std::string& name);
  bool Retrieve(const std::string& name, const start::RetrieveRequest& request);
  // A typed link's value (+<<FILE>>A1) onto the value stack.
  bool PushLinkValue(std::string_view file, std::string_view reference);
  // The name of a file an application names (a typed link or a link entry), with the data
  // extension when it has none and the current directory in front when it has no path.
  std::string LinkFileName(std::string_view file);
  // Link-Refresh: after start-up loading and from File Admin.
  void RefreshLinks();
  // The words of the other parts from the loaded settings and state.
  void ResetRunState();
  void LoadFormulas();
  // Where every pass starts computing: false when the state names a cell without a formula.
  bool LoadAlwaysComputeCell();
  void FinishLoading();
  void RedrawWindows();
  // Redraws when the windows were changed since they were last drawn.
  void RefreshScreen();
  void NoteWindowState();
  void EnterCell(bool edit, uint8_t first_key);
  bool PromptText(int msg_no, std::string& text);
  void OpeningPause(int column, int row, int area_width);
  void ShowMessageWithName(int msg_no, const std::string& name);
  // The commands this run's parts carry, into the registry.
  void RegisterCommands();

  SessionServices s_;
  std::string own_executable_;

  StoreErrorMessages store_errors_;
  cells::CellStore store_;
  cells::CellAddressReader addresses_;
  formula::FormulaEngine engine_;
  start::LoadedProgram loaded_;
  start::ProgramLoader loader_;

  screen::FormatSettings format_settings_;
  FixedText fixed_text_{format_settings_};
  screen::StoreDisplayCells display_cells_;
  RunDisplayInputs inputs_;
  screen::WorksheetDisplay display_;
  int16_t message_on_status_line_ = 0;
  bool screen_set_up_ = false;
  screen::PromptDisplayPanel panel_;
  screen::PromptArea area_;
  screen::LineEditor editor_;
  screen::Prompts prompts_;
  screen::MessageDisplay messages_;
  screen::MenuSectionSource menu_source_;
  screen::Menus menus_;

  screen::DisplayInCellField in_cell_;
  entry::DataEntry data_;
  entry::EntryEvaluation edit_evaluation_;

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

  PanelOvrMessages program_messages_;
  start::ProgramParameters parameters_;
  start::ParameterSaver parameter_saver_;
  start::RetrieveProgram retrieve_program_;
  commands::CommandRegistry registry_;
  start::CommandMenu commands_;
  start::MainLoop main_loop_;

  // The worksheet came from its data file (or went to it): without a reservation it is read-only.
  bool data_file_in_use_ = false;
  // The window words as last drawn, to see whether a command changed them.
  std::array<screen::WorksheetWindow, 2> drawn_windows_{};
  int16_t drawn_window_count_ = 0;
  int16_t drawn_current_window_ = 0;
};

}  // namespace sheetrun::app
