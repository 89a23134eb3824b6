#pragma once
// The program file of a run: loading it (the start screen, the loading message, the formulas and
// the cell every pass starts from, the opening pause), saving its parameters, and File Retr, which
// loads another one.
#include <functional>
#include <string>

#include "app/FileScreens.h"
#include "app/FilesModule.h"
#include "app/RunDisplayInputs.h"
#include "app/RunModule.h"
#include "app/SessionServices.h"
#include "cells/CellStore.h"
#include "formula/FormulaEngine.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/WorksheetDisplay.h"
#include "start/LoadedProgram.h"
#include "start/ParameterSaver.h"
#include "start/ProgramLoader.h"
#include "start/ProgramParameters.h"
#include "start/RetrieveProgram.h"

namespace sheetrun::app {

struct ProgramParts {
  SessionServices& run;
  cells::CellStore& store;
  formula::FormulaEngine& engine;
  start::LoadedProgram& loaded;
  start::ProgramLoader& loader;
  screen::WorksheetDisplay& display;
  screen::Prompts& prompts;
  screen::MessageDisplay& messages;
  RunDisplayInputs& inputs;
  FilesModule& files;
  // Where the host says this executable is: a stand-alone application's program data.
  const std::string& own_executable;
  // Every part lets go of what the old program left, before File Retr loads another.
  std::function<void()> release_worksheet;
};

class ProgramModule : public RunModule {
 public:
  explicit ProgramModule(const ProgramParts& parts);
  ProgramModule(const ProgramModule&) = delete;
  ProgramModule& operator=(const ProgramModule&) = delete;

  void Plug(RunPlugs& plugs) override;

 private:
  static constexpr int kUnexpectedError = 32;
  static constexpr int kNoticeMsg = 5;        // the run time's line under the start screen
  static constexpr int kPressAnyKeyMsg = 39;  // "Press any key to continue..."
  static constexpr int kLoadingMsg = 123;     // " Loading. Please Wait... "

  void LoadFormulas();
  // Where every pass starts computing: false when the state names a cell without a formula.
  bool LoadAlwaysComputeCell();
  void OpeningPause(int column, int row, int area_width);

  ProgramParts p_;
  PanelOvrMessages program_messages_;
  start::ProgramParameters parameters_;
  start::ParameterSaver parameter_saver_;
  start::RetrieveProgram retrieve_program_;
};

}  // namespace sheetrun::app
