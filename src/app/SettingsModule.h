#pragma once
// The worksheet's settings and views of one run: the Worksheet menu's column widths, global
// settings and international defaults, Erase and Status, Titles and Windows, the Video menu, help
// (the application's help file and F1), and System, the command interpreter.
#include <functional>
#include <memory>

#include "app/EntryModule.h"
#include "app/FilesModule.h"
#include "app/RunModule.h"
#include "app/SessionServices.h"
#include "cells/CellStore.h"
#include "commands/ColumnWidths.h"
#include "commands/StatusScreen.h"
#include "commands/VideoMenu.h"
#include "commands/ViewCommands.h"
#include "commands/WorksheetDefaults.h"
#include "commands/WorksheetErase.h"
#include "formula/FormulaEngine.h"
#include "screen/ColourList.h"
#include "screen/FormatSettings.h"
#include "screen/HelpViewer.h"
#include "screen/Menu.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/PromptArea.h"
#include "screen/WorksheetDisplay.h"
#include "start/LoadedProgram.h"
#include "start/SystemShell.h"

namespace sheetrun::app {

struct SettingsParts {
  SessionServices& run;
  cells::CellStore& store;
  formula::FormulaEngine& engine;
  start::LoadedProgram& loaded;
  screen::WorksheetDisplay& display;
  screen::Prompts& prompts;
  screen::PromptArea& area;
  screen::MessageDisplay& messages;
  screen::Menus& menus;
  screen::FormatSettings& format_settings;
  EntryModule& entry;
  FilesModule& files;
};

class SettingsModule : public RunModule {
 public:
  // The one cell-erase routine of the range commands: false when the entry check kept the cell.
  using EraseCell = std::function<bool(int column, int row)>;

  explicit SettingsModule(const SettingsParts& parts);
  ~SettingsModule() override;
  SettingsModule(const SettingsModule&) = delete;
  SettingsModule& operator=(const SettingsModule&) = delete;

  void Plug(RunPlugs& plugs) override;
  void OnProgramLoaded(const start::LoadedProgram& loaded) override;
  void OnProgramReleased() override;

  // The command interpreter: System, and the macro command that runs one command line.
  start::SystemShell& Shell() { return shell_; }
  // Worksheet Erase erases each input cell through this; until it is set, the command says it is
  // not there yet.
  void SetEraseCell(EraseCell erase) { erase_cell_ = std::move(erase); }
  // The argument separator of the punctuation setting (macro arguments take it besides ";").
  char ArgumentSeparator() const { return defaults_.ArgumentSeparator(); }
  // The page the application's help context or help table gives for the pointer's cell (the
  // macro commands {CONTEXT} and {HELPTABLE}), 0 for none: F1 opens it before the menu's page.
  void SetApplicationHelpTopic(std::function<int()> topic) {
    application_topic_ = std::move(topic);
  }
  screen::HelpViewer& Help() { return help_; }

 private:
  int16_t ShowMenu(int menu_no);
  bool PointColumns(int msg_no, int& first_column, int& last_column);
  void InternationalChanged();
  int16_t EraseInputCells();
  // The help file the program names: in the current directory, beside the program file, then
  // along PATH.
  void OpenHelpFile(const std::string& name);

  SettingsParts p_;
  start::SystemShell shell_;
  commands::ColumnWidths widths_;
  commands::ViewCommands views_;
  commands::WorksheetDefaults defaults_;
  commands::StatusScreen status_;
  commands::WorksheetErase erase_;
  EraseCell erase_cell_;
  screen::ColourList colour_list_;
  commands::VideoMenu video_menu_;
  std::function<int()> application_topic_;
  screen::HelpViewer help_;
  std::string help_path_;
};

}  // namespace sheetrun::app
