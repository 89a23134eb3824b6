#pragma once
// The data commands of a run: Fill, Sort, Table, Query, Distribution, Parse, Regression and
// Matrix of the Data menu, F7 (the last query again) and F8 (the data table at the pointer). It
// keeps their remembered settings in the worksheet state, so that a program can ship them and
// saved parameters carry them, and registers every range and input cell they keep with the
// stored-reference registry.
#include <memory>
#include <vector>

#include "app/EntryModule.h"
#include "app/RunModule.h"
#include "app/SessionServices.h"
#include "commands/StoredReferences.h"
#include "data/CellEditing.h"
#include "data/DataCells.h"
#include "data/DataFill.h"
#include "data/DataMatrix.h"
#include "data/DataParse.h"
#include "data/DataQuery.h"
#include "data/DataSettings.h"
#include "data/DataSort.h"
#include "data/DataTables.h"
#include "data/Distribution.h"
#include "data/Regression.h"
#include "formula/FormulaEngine.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/WorksheetDisplay.h"
#include "start/LoadedProgram.h"

namespace sheetrun::app {

struct DataParts {
  SessionServices& run;
  cells::CellStore& store;
  formula::FormulaEngine& engine;
  start::LoadedProgram& loaded;
  screen::WorksheetDisplay& display;
  screen::Prompts& prompts;
  screen::MessageDisplay& messages;
  EntryModule& entry;
};

class DataModule : public RunModule {
 public:
  explicit DataModule(const DataParts& parts);
  ~DataModule() override;
  DataModule(const DataModule&) = delete;
  DataModule& operator=(const DataModule&) = delete;

  void Plug(RunPlugs& plugs) override;
  void OnProgramLoaded(const start::LoadedProgram& loaded) override;

  // The range commands' erase and copy, which Fill, Query and Matrix Invert work with.
  void ConnectCellEditing(data::CellEditing editing) { editing_ = std::move(editing); }

  // The remembered settings; the worksheet state follows them after each command and each
  // insert or delete.
  data::DataSettings& Settings() { return settings_; }

 private:
  class Screens;
  // Runs a command and writes the settings it may have changed into the worksheet state.
  int16_t RunData(const std::function<bool()>& run);
  void KeepSettings();
  void Register(commands::StoredReferences& references);
  // The stored tables whose rows were deleted go from the list.
  void DropDeletedTables();

  DataParts p_;
  data::CellEditing editing_;
  data::DataSettings settings_;
  std::unique_ptr<Screens> screens_;
  data::DataCells cells_;
  data::DataFill fill_;
  data::DataSort sort_;
  data::DataQuery query_;
  data::DataTables tables_;
  data::DataMatrix matrix_;
  data::DataRegression regression_;
  data::DataParse parse_;
  data::DataDistribution distribution_;
  std::vector<commands::StoredReferences::Registration> registrations_;
};

}  // namespace sheetrun::app
