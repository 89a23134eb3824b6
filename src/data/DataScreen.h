#pragma once
// What the data commands ask of the screen: menus, range and number prompts, messages, the
// WAIT indicator and the cell pointer. A run answers with its prompts, menus and worksheet
// display; tests answer with a script.
#include <cstdint>
#include <string>
#include <string_view>

#include "cells/CellTypes.h"

namespace sheetrun::data {

class DataScreen {
 public:
  virtual ~DataScreen() = default;

  // A menu by number: the chosen item's code, 0 after Esc, below 0 after Ctrl+Break.
  virtual int Menu(int menu_no) = 0;
  // A range pointed at or typed under the prompt, offering `offered` (anchored) when given;
  // false when cancelled.
  virtual bool PointRange(int msg_no, const cells::CellRange* offered, cells::CellRange& range) = 0;
  // A number with the current one as the default answer; false when cancelled (the number is
  // left as it was).
  virtual bool PromptNumber(int msg_no, double& number) = 0;
  // A line of text with a default answer; false when cancelled.
  virtual bool PromptText(int msg_no, std::string& text) = 0;

  virtual void ShowMessageNo(int msg_no) = 0;
  // A message-table text with more text after it (a cell's address).
  virtual void ShowMessageWith(int msg_no, std::string_view tail) = 0;
  virtual void ErrorBeep() = 0;

  // WAIT on the status line while a long command works; false gives the mode back.
  virtual void ShowWait(bool waiting) = 0;
  // The worksheet windows and the panel drawn again after cells changed.
  virtual void Redraw() = 0;

  virtual cells::CellRef Pointer() const = 0;
  // Puts the cell pointer on a cell, scrolling the window when it must.
  virtual void MovePointerTo(int column, int row) = 0;
  // Ctrl+Break was pressed since the last ask (long commands look between their steps).
  virtual bool BreakPressed() = 0;
};

}  // namespace sheetrun::data
