#pragma once
// The macros of a run: the interpreter on the key reader's macro side, the start-up macros of
// loading, "\1" on Esc, Alt+letter and the function-key macros, Run Macro (Alt+F3) and the
// drill-down macros; the macro stack's cells kept through insert and delete.
#include <vector>

#include "app/EntryModule.h"
#include "app/FilesModule.h"
#include "app/GraphModule.h"
#include "app/RunModule.h"
#include "app/SessionServices.h"
#include "cells/CellStore.h"
#include "commands/StoredReferences.h"
#include "formula/FormulaEngine.h"
#include "macro/MacroInterpreter.h"
#include "screen/Menu.h"
#include "screen/MenuSource.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/WorksheetDisplay.h"
#include "start/CommandDispatch.h"
#include "start/LoadedProgram.h"

namespace sheetrun::app {

struct MacroModuleParts {
  SessionServices& run;
  cells::CellStore& store;
  cells::CellAddressReader& addresses;
  formula::FormulaEngine& engine;
  start::LoadedProgram& loaded;
  screen::WorksheetDisplay& display;
  screen::DisplayCellSource& display_cells;
  screen::Prompts& prompts;
  screen::LineEditor& editor;
  screen::Menus& menus;
  const screen::MenuSource& menu_source;
  screen::MessageDisplay& messages;
  EntryModule& entry;
  FilesModule& files;
  GraphModule& graph;
  commands::CommandRegistry& registry;
  start::CommandMenu& command_menu;
};

class MacroModule : public RunModule {
 public:
  explicit MacroModule(const MacroModuleParts& parts);
  MacroModule(const MacroModule&) = delete;
  MacroModule& operator=(const MacroModule&) = delete;

  void Plug(RunPlugs& plugs) override;
  void OnProgramLoaded(const start::LoadedProgram& loaded) override;
  void OnProgramReleased() override { interpreter_.Reset(); }

  macro::MacroInterpreter& Interpreter() { return interpreter_; }
  // The hooks of routines other parts carry ({BLANK}'s erase, {SYSTEM}'s shell).
  macro::MacroHooks& Hooks() { return interpreter_.Hooks(); }
  // F1 under macros: the topic {CONTEXT} or {HELPTABLE} gives for the pointer's cell, 0 for none
  // (also keys.Macro().HelpTopic() for the parts below the app).
  int HelpTopic() { return interpreter_.HelpTopic(); }

 private:
  void StartStartupMacros();
  void KeepReferences(commands::StoredReferences& references);

  MacroModuleParts p_;
  macro::MacroInterpreter interpreter_;
  std::vector<commands::StoredReferences::Registration> kept_;
};

}  // namespace sheetrun::app
