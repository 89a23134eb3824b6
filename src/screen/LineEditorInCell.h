#pragma once
// The in-cell edit field over the cell pointer: the pointer's column field, widened over the
// empty columns to its right (up to the window's right edge), and at least two positions longer
// than the text as far as the window allows. When the edit leaves the cell its row is drawn
// again.
#include "screen/DisplayCellSource.h"
#include "screen/LineEditorHooks.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::screen {

class DisplayInCellField : public InCellEditing {
 public:
  DisplayInCellField(WorksheetDisplay& display, DisplayCellSource& cells)
      : display_(display), cells_(cells) {}

  EditField Field(int text_length) override;
  void Leave() override;

 private:
  WorksheetDisplay& display_;
  DisplayCellSource& cells_;
};

}  // namespace sheetrun::screen
