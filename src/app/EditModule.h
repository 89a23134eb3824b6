#pragma once
// Worksheet editing for one run: the Range menu's commands that change cells (Erase, Format,
// Label, Just, taB, Mod, DeOvr, Srch, Val, Trans), Copy and Move, Worksheet Insert and Delete,
// and the global forms of Format and Label. Other parts reach two of its routines: the one
// cell-erase routine (Eraser) and the one format chooser (Formats).
#include <memory>

#include "app/EntryModule.h"
#include "app/FilesModule.h"
#include "app/RunModule.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "commands/BlockCopy.h"
#include "commands/CopyMove.h"
#include "commands/InsertDeleteRows.h"
#include "commands/JustifyRange.h"
#include "commands/RangeCommands.h"
#include "commands/RangeSearch.h"
#include "commands/StoredReferences.h"
#include "commands/WorksheetRows.h"
#include "formula/FormulaEngine.h"
#include "screen/Video.h"
#include "screen/WorksheetDisplay.h"
#include "start/LoadedProgram.h"

namespace sheetrun::app {

struct EditParts {
  cells::CellStore& store;
  cells::TextBuilder& builder;
  formula::FormulaEngine& engine;
  start::LoadedProgram& loaded;
  screen::WorksheetDisplay& display;
  screen::Video& video;
  commands::StoredReferences& references;
  EntryModule& entry;
  FilesModule& files;
};

class EditModule : public RunModule {
 public:
  explicit EditModule(const EditParts& parts);
  ~EditModule() override;
  EditModule(const EditModule&) = delete;
  EditModule& operator=(const EditModule&) = delete;

  void Plug(RunPlugs& plugs) override;
  void OnProgramLoaded(const start::LoadedProgram& loaded) override;

  // The one routine that erases cells (Move, {BLANK}, Data Query Extract, Data Fill, Worksheet
  // Erase, File Combine): EraseCell on one cell, EraseRange on a range without a prompt.
  commands::CellEraser& Eraser() { return range_.Eraser(); }
  // The one format menu (Worksheet Global Format, the graph scale format): ChooseFormat, then
  // commands::ApplyFormatCode on the words to change.
  commands::FormatChooser& Formats() { return range_.Formats(); }

  commands::RangeCommands& Range() { return range_; }
  commands::RangeSearch& Search() { return search_; }
  commands::BlockCopy& Copier() { return copier_; }
  commands::WorksheetRows& Rows() { return rows_; }

 private:
  class MatchScreen;
  commands::EditHooks Hooks();

  EditParts p_;
  int wait_mode_ = 0;
  std::unique_ptr<MatchScreen> match_screen_;
  commands::RangeCommands range_;
  commands::JustifyRange justify_;
  commands::RangeSearch search_;
  commands::BlockCopy copier_;
  commands::CopyMove copy_;
  commands::WorksheetRows rows_;
  commands::InsertDeleteRows insert_delete_;
  commands::StoredReferences::Registration search_range_;
  commands::StoredReferences::Registration always_compute_;
};

}  // namespace sheetrun::app
