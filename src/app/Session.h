#pragma once
// The worksheet side of one run: everything start-up hands over to once the program file is
// open. It builds the shared services of the worksheet (the cell store, the formula engine, the
// worksheet display, the prompts and menus, the command registry, the command menu, the program
// loader and the READY loop), then the run's modules in order over them: cell entry, files,
// worksheet editing, worksheet settings, the program file. Each module plugs its own commands
// and hooks in; this object answers only what belongs to the shared services themselves. Nothing
// of it lives outside this object.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataModule.h"
#include "app/EditModule.h"
#include "app/EntryModule.h"
#include "app/FilesModule.h"
#include "app/FixedText.h"
#include "app/GraphModule.h"
#include "app/MacroModule.h"
#include "app/PrintModule.h"
#include "app/ProgramModule.h"
#include "app/RunDisplayInputs.h"
#include "app/RunModule.h"
#include "app/SessionServices.h"
#include "app/SettingsModule.h"
#include "app/StoreErrorMessages.h"
#include "app/WorksheetModule.h"
#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "commands/CommandRegistry.h"
#include "commands/StoredReferences.h"
#include "entry/LineEditorEntry.h"
#include "formula/FormulaEngine.h"
#include "screen/FormatSettings.h"
#include "screen/LineEditor.h"
#include "screen/LineEditorInCell.h"
#include "screen/Menu.h"
#include "screen/MenuSource.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/PromptArea.h"
#include "screen/PromptDisplayPanel.h"
#include "screen/StoreDisplayCells.h"
#include "screen/WorksheetDisplay.h"
#include "start/CommandDispatch.h"
#include "start/LoadedProgram.h"
#include "start/MainLoop.h"
#include "start/ProgramLoader.h"

namespace sheetrun::app {

class Session {
 public:
  explicit Session(SessionServices services);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The READY loop from LoadProgram on; it ends only through EndProgram.
  [[noreturn]] void Run() { main_loop_.Run(); }
  void SetOwnExecutable(std::string path) { own_executable_ = std::move(path); }

  // Every worksheet cell as CSV, for --cells-out; with a range only those in it.
  void WriteCells(std::ostream& out, const std::optional<cells::CellRange>& range = std::nullopt);
  // Entries of a batch run ("B4=2500"), typed into their cells once the program has loaded, in
  // order; a refused one ends the run as failed, and BatchFailure says which and why.
  void SetBatchEntries(std::vector<std::string> entries) { batch_entries_ = std::move(entries); }
  const std::string& BatchFailure() const { return batch_failure_; }

  cells::CellStore& Store() { return store_; }
  screen::WorksheetDisplay& Display() { return display_; }
  start::CommandMenu& Commands() { return commands_; }
  const commands::CommandRegistry& Registry() const { return registry_; }
  commands::StoredReferences& References() { return references_; }
  start::MainLoop& Loop() { return main_loop_; }
  formula::FormulaEngine& Engine() { return engine_; }
  start::LoadedProgram& Loaded() { return loaded_; }
  EntryModule& Entry() { return entry_; }
  DataModule& Data() { return data_; }
  // The last message the worksheet screen showed; empty before the screen exists.
  const std::string& LastMessage() const { return messages_.LastText(); }
  PrintModule& Print() { return print_; }
  GraphModule& Graph() { return graph_; }
  EditModule& Edit() { return edit_; }
  SettingsModule& Settings() { return settings_; }
  MacroModule& Macro() { return macro_; }

 private:
  void ConnectModules();
  void WireEngine();
  void WireLoader();
  void WireLoop();
  void WireCommands();
  // The shared services' words from the loaded settings and state, then every module's.
  void ResetRunState();
  void FinishLoading();
  void EnterBatchEntries();
  // Redraws when the windows were changed since they were last drawn.
  void RefreshScreen();
  void NoteWindowState();
  bool PromptText(int msg_no, std::string& text);

  SessionServices s_;
  std::string own_executable_;
  std::vector<std::string> batch_entries_;
  std::string batch_failure_;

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

  commands::CommandRegistry registry_;
  commands::StoredReferences references_;
  start::CommandMenu commands_;
  start::MainLoop main_loop_;

  // The modules, in the order they are built and hear of a loaded program.
  EntryModule entry_;
  entry::EntryEvaluation edit_evaluation_;
  FilesModule files_;
  EditModule edit_;
  WorksheetModule worksheet_;
  SettingsModule settings_;
  DataModule data_;
  PrintModule print_;
  ProgramModule program_;
  GraphModule graph_;
  MacroModule macro_;
  std::array<RunModule*, 10> modules_;

  // The window words as last drawn, to see whether a command changed them.
  std::array<screen::WorksheetWindow, 2> drawn_windows_{};
  int16_t drawn_window_count_ = 0;
  int16_t drawn_current_window_ = 0;
};

}  // namespace sheetrun::app
