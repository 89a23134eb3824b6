#pragma once
// Printing for one run: the Print command and Worksheet Global Default Printer over the run's
// screen, keys and files, with the print settings in the loaded program's state and the page
// position kept from one Print command to the next. The print range and the border rows and
// columns are registered as stored references, so that insert and delete move them.
#include "app/EntryModule.h"
#include "app/FilesModule.h"
#include "app/RunDisplayInputs.h"
#include "app/RunModule.h"
#include "app/SessionServices.h"
#include "cells/CellStore.h"
#include "print/Destinations.h"
#include "print/PrintCommand.h"
#include "print/PrintCommandUi.h"
#include "print/PrintSettings.h"
#include "print/PrinterDefaults.h"
#include "screen/DisplayCellSource.h"
#include "screen/Menu.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/PromptArea.h"
#include "screen/WorksheetDisplay.h"
#include "start/LoadedProgram.h"

namespace sheetrun::app {

struct PrintParts {
  SessionServices& run;
  cells::CellStore& store;
  start::LoadedProgram& loaded;
  screen::WorksheetDisplay& display;
  screen::DisplayCellSource& cells;
  screen::Prompts& prompts;
  screen::PromptArea& area;
  screen::MessageDisplay& messages;
  screen::Menus& menus;
  EntryModule& entry;
  FilesModule& files;
  RunDisplayInputs& inputs;
};

class PrintModule : public RunModule, private print::PrintCommandUi {
 public:
  explicit PrintModule(const PrintParts& parts);
  PrintModule(const PrintModule&) = delete;
  PrintModule& operator=(const PrintModule&) = delete;

  void Plug(RunPlugs& plugs) override;
  void OnProgramLoaded(const start::LoadedProgram&) override;

  const print::PrintState& State() const { return state_; }

 private:
  // ---- PrintUi ----
  void ShowMessageNo(int msg_no) override;
  void ReportError(int err_no) override { ReportErrorWith(err_no, {}); }
  std::string LayHeaderLine(std::string_view text, int page_number, int width) override;
  bool WaitForPaper() override;
  void ShowWait(bool waiting) override;
  bool BreakPressed() override;
  // ---- PrintCommandUi ----
  int ShowMenu(int menu_no) override;
  std::string MessageText(int msg_no) override { return p_.prompts.MessageText(msg_no); }
  int PromptText(std::string_view prompt, std::string& text) override;
  bool PromptNumber(std::string_view prompt, int lowest, int highest, int16_t& value) override;
  bool PromptYesNo(int msg_no, bool current) override;
  bool PointRange(int msg_no, const cells::CellRange* start, cells::CellRange& out) override;
  cells::CellRef CellPointer() override;
  std::string ChooseFile(int msg_no, std::string_view extension) override {
    return p_.files.ChooseFile(msg_no, "", extension);
  }
  bool ExistingFileCheck(std::string_view full_path) override {
    return p_.files.ExistingFileCheck(full_path);
  }
  void ShowMessageWith(int msg_no, std::string_view after) override;
  void ReportErrorWith(int err_no, std::string_view after) override;

  int16_t RunPrint();
  int16_t RunDefaults();
  print::SheetView View();

  PrintParts p_;
  print::PrintSettings settings_;
  print::PrintState state_;
  print::PrintWaits waits_;
  print::Destinations destinations_;
  print::PrintCommand command_;
  print::PrinterDefaults defaults_;
  int mode_before_wait_ = 0;
  commands::StoredReferences::Registration range_registration_;
  commands::StoredReferences::Registration borders_registration_;
};

}  // namespace sheetrun::app
