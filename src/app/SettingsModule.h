#pragma once
// The worksheet's settings and views of one run: the Worksheet menu's column widths, global
// settings and international defaults, Erase and Status, Titles and Windows, the Video menu, help
// (the application's help file and F1), and System, the command interpreter.
#include <memory>

#include "app/EntryModule.h"
#include "app/FilesModule.h"
#include "app/RunModule.h"
#include "app/SessionServices.h"
#include "cells/CellStore.h"
#include "formula/FormulaEngine.h"
#include "screen/FormatSettings.h"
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
  explicit SettingsModule(const SettingsParts& parts);
  ~SettingsModule() override;
  SettingsModule(const SettingsModule&) = delete;
  SettingsModule& operator=(const SettingsModule&) = delete;

  void Plug(RunPlugs& plugs) override;

  // The command interpreter: System, and the macro command that runs one command line.
  start::SystemShell& Shell() { return shell_; }

 private:
  SettingsParts p_;
  start::SystemShell shell_;
};

}  // namespace sheetrun::app
