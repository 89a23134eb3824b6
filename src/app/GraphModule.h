#pragma once
// The graphs of a run: the current graph's settings (kept in the worksheet state so that saved
// parameters carry them), the named graphs in the cell store, the /Graph dialogue, the graph on
// the screen (View, F10 and the macros' {GRAPHON}/{GRAPHOFF}) and Save to a PIC file (with a PNG
// beside it when the run was asked for one). Every range of the current graph and of every named
// graph is registered with the stored references, so row insertion and deletion move them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/EntryModule.h"
#include "app/FilesModule.h"
#include "app/GraphMenuScreen.h"
#include "app/RunModule.h"
#include "app/SessionServices.h"
#include "graph/GraphMenu.h"
#include "graph/GraphScreen.h"
#include "graph/GraphSettings.h"
#include "graph/NamedGraphs.h"
#include "graph/StoreGraphCells.h"
#include "screen/DisplayCellSource.h"
#include "screen/Menu.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/WorksheetDisplay.h"
#include "start/CommandDispatch.h"
#include "start/LoadedProgram.h"

namespace sheetrun::app {

struct GraphParts {
  SessionServices& run;
  cells::CellStore& store;
  start::LoadedProgram& loaded;
  screen::WorksheetDisplay& display;
  screen::DisplayCellSource& display_cells;
  screen::Prompts& prompts;
  screen::MessageDisplay& messages;
  screen::Menus& menus;
  EntryModule& entry;
  FilesModule& files;
  // The graph dialogue leaves its request to draw here.
  start::CommandMenu& command_menu;
};

class GraphModule : public RunModule {
 public:
  static constexpr int kPicFileMsg = 271;  // "Name of PIC file to Save (.PIC)"
  static constexpr int kCantOpenErr = 33;  // "Can't open file"

  explicit GraphModule(const GraphParts& parts);
  GraphModule(const GraphModule&) = delete;
  GraphModule& operator=(const GraphModule&) = delete;

  void Plug(RunPlugs& plugs) override;
  void OnProgramLoaded(const start::LoadedProgram& loaded) override;
  void OnProgramReleased() override { GraphOff(); }

  // {GRAPHON [name[, NODISPLAY]]}: the named graph becomes current (false, nothing changed, when
  // there is none of that name); unless not to be shown, the graph is drawn and stays up while
  // the macro goes on.
  bool GraphOn(const std::optional<std::string>& name, bool display);
  // {GRAPHOFF}, and whatever else removes a shown graph: the worksheet screen again.
  void GraphOff();
  bool GraphShown() const { return screen_.Shown(); }

  // View and F10: the graph until a key, then the worksheet again.
  void DrawGraph();
  // Graph Save: the PIC file (and the PNG beside it when asked).
  void SavePic();

  // The format menu over a scale's three words (the range commands' format chooser).
  void SetFormatChooser(std::function<bool(graph::ScaleFormat&)> choose) {
    ui_.choose_format = std::move(choose);
  }

  graph::GraphSettings& Settings() { return settings_; }
  graph::NamedGraphs& Named() { return named_; }

 private:
  // The settings into the worksheet state and its string slots.
  void WriteBack();
  void RegisterNamedGraphs();
  bool ShowGraph();
  void ReportWriteError(host::DosError error, const std::string& name);

  GraphParts p_;
  graph::GraphSettings settings_;
  graph::NamedGraphs named_;
  graph::StoreGraphCells cells_;
  GraphMenuScreen ui_;
  graph::GraphMenu menu_;
  graph::GraphScreen screen_;
  commands::StoredReferences* references_ = nullptr;
  std::vector<commands::StoredReferences::Registration> current_ranges_;
  std::vector<commands::StoredReferences::Registration> named_ranges_;
};

}  // namespace sheetrun::app
