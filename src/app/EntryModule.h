#pragma once
// Cell entry for one run: typing and editing cells, protection, the input range, drill-down,
// pointer movement, range pointing, range names, go-to and the range commands of this part, built
// once over the run's store, screen, key reader and formula engine. It answers the READY loop's
// keys for cells and the pointer and carries Range Input, Name, Prot and Unprot.
#include <memory>
#include <string>
#include <vector>

#include "app/RunModule.h"
#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "commands/ChooseName.h"
#include "commands/CommandScreen.h"
#include "commands/GotoAndInput.h"
#include "commands/ProtectRange.h"
#include "commands/RangeNameMenu.h"
#include "commands/RangeNames.h"
#include "entry/CellEntry.h"
#include "entry/DrillDown.h"
#include "entry/EntryCells.h"
#include "entry/FormulaEntryEvaluator.h"
#include "entry/InputMode.h"
#include "entry/LineEditorEntry.h"
#include "entry/ProtectionState.h"
#include "entry/StoreEntry.h"
#include "formula/Recalculation.h"
#include "formula/TextEvaluator.h"
#include "screen/LineEditor.h"
#include "screen/ListView.h"
#include "screen/Menu.h"
#include "screen/MessageDisplay.h"
#include "screen/MovePointer.h"
#include "screen/MovePointerCells.h"
#include "screen/MovePointerScreen.h"
#include "screen/PointRange.h"
#include "screen/PointRangeScreen.h"
#include "screen/Prompt.h"
#include "screen/PromptArea.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::app {

struct EntryParts {
  cells::CellStore& store;
  cells::TextBuilder& builder;
  cells::CellAddressReader& addresses;
  screen::KeyInput& keys;
  screen::Video& video;
  screen::ErrorBell& bell;
  screen::WorksheetDisplay& display;
  screen::LineEditor& editor;
  screen::Prompts& prompts;
  screen::PromptArea& area;
  screen::MessageDisplay& messages;
  screen::Menus& menus;
  formula::TextEvaluator& text_evaluator;
  formula::Recalculation& recalculation;
  // The display's settings: global protection is one word shared with the entry rules.
  screen::FormatSettings& format_settings;
  screen::InCellEditing* in_cell = nullptr;
};

class EntryModule : public RunModule {
 public:
  explicit EntryModule(const EntryParts& parts);
  ~EntryModule() override;
  EntryModule(const EntryModule&) = delete;
  EntryModule& operator=(const EntryModule&) = delete;

  void Plug(RunPlugs& plugs) override;
  void OnProgramLoaded(const start::LoadedProgram& loaded) override;
  void OnWindowsLoaded(const start::LoadedProgram& loaded) override;
  void OnProgramReleased() override;

  // ---- The main loop ----
  // A character 32..255 in READY mode starts an entry with it; F2 edits the current cell.
  bool TypeIntoCell(uint8_t character);
  bool EditCell();
  // Every other key goes to the pointer layer: false when it is not a pointer key. Ctrl+Break
  // counts as one while the input mode or drill-down is active: it ends them.
  bool PointerKey(screen::KeyCode key);
  // Esc and Enter in READY mode end the input mode (Esc also gives the movement area back).
  void LeaveInputMode(bool by_escape) { input.Leave(by_escape); }
  // Enter typed on a drill-down cell: its macro.
  bool StartDrillDownMacro();
  bool OnDrillDownCell();

  // ---- Commands ----
  void GotoCell() { goto_input.GotoCell(); }
  // The Range menu's commands: false when cancelled (back to menu 28), true when done.
  bool RangeInput() { return goto_input.RangeInput(); }
  bool RangeNameMenu() { return name_menu.Run(); }
  // Range Prot (msg 250) and Unprot (msg 251).
  bool ProtectCommand(commands::ProtectMode mode);
  // The plain range prompt for other commands: "Enter Range" or the given prompt.
  bool PointRange(int msg_no, const cells::CellRange* start = nullptr);

  // The last column and row bound the movement areas (after loading or row changes).
  void ResetMovementAreas() { mover.ResetAreas(parts_.store.LastColumn(), parts_.store.LastRow()); }

 private:
  class Screens;

 public:
  EntryParts parts_;
  entry::EntryCells cells;
  entry::ProtectionState protection;
  entry::EntryStore entry_store;
  entry::FormulaEntryEvaluator evaluator;
  entry::EntryLineEditor line_editor;

 private:
  std::unique_ptr<Screens> screens_;

 public:
  entry::CellEntry cell_entry;
  screen::StorePointerCells pointer_cells;
  screen::DisplayPointerScreen pointer_screen;
  screen::TypeaheadPointerKeys pointer_keys;
  screen::MovePointer mover;
  entry::InputMode input;
  entry::DrillDown drill;
  commands::RangeNames names;
  screen::ListView list;
  screen::DisplayPointRangeScreen point_screen;
  screen::RangePointer pointer;
  commands::CommandScreen command_screen;
  commands::RangeNameMenu name_menu;
  commands::RangeProtection protect;
  commands::GotoAndInput goto_input;

 private:
  // The input range and the drill-down table follow their rows when rows are inserted or
  // deleted.
  commands::StoredReferences::Registration input_range_;
  commands::StoredReferences::Registration drill_table_;
};

}  // namespace sheetrun::app
