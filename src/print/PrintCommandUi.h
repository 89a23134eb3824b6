#pragma once
// What the Print command and the printer defaults ask of the screen beyond printing itself:
// menus, prompts, range pointing, the file chooser with its existing-file check, and messages
// with a name after them.
#include <cstdint>
#include <string>
#include <string_view>

#include "cells/CellTypes.h"
#include "print/PrintUi.h"

namespace sheetrun::print {

class PrintCommandUi : public PrintUi {
 public:
  // The menu's choice: the item code, 0 for Esc, below 0 for Ctrl+Break.
  virtual int ShowMenu(int menu_no) = 0;
  virtual std::string MessageText(int msg_no) = 0;
  // Edits `text` under the prompt: 0 accepted (text holds the answer), 1 accepted empty, -1
  // cancelled (text unchanged).
  virtual int PromptText(std::string_view prompt, std::string& text) = 0;
  // A number from lowest to highest; false when the prompt ended without one (Esc, an empty
  // answer).
  virtual bool PromptNumber(std::string_view prompt, int lowest, int highest, int16_t& value) = 0;
  // The yes/no question with the current setting as its default; the answer.
  virtual bool PromptYesNo(int msg_no, bool current) = 0;
  // A range, starting from `start` highlighted and anchored when given, else at the cell pointer.
  virtual bool PointRange(int msg_no, const cells::CellRange* start, cells::CellRange& out) = 0;
  // The cell pointer's column and row.
  virtual cells::CellRef CellPointer() = 0;
  // The file chooser with a default extension ("PRN"); empty when cancelled.
  virtual std::string ChooseFile(int msg_no, std::string_view extension) = 0;
  // Cancel, Replace or Backup when the file exists; true when it may be written.
  virtual bool ExistingFileCheck(std::string_view full_path) = 0;
  // A message-table or error-table text with ": " and `after`.
  virtual void ShowMessageWith(int msg_no, std::string_view after) = 0;
  virtual void ReportErrorWith(int err_no, std::string_view after) = 0;
};

}  // namespace sheetrun::print
