#pragma once
// ResolveCellText: a text that begins with a backslash names a cell whose contents take its
// place, so that an application's panel texts, graph titles and legends can show what cells
// hold. Works on the current temporary string of the text builder.
#include "cells/TextBuilder.h"
#include "screen/DisplayCellSource.h"
#include "screen/DisplayInputs.h"
#include "screen/FormatCell.h"
#include "screen/WindowState.h"

namespace sheetrun::screen {

class CellTextResolver {
 public:
  // Numbers are shown in this many characters, as in the cell line.
  static constexpr int kNumberWidth = 12;

  CellTextResolver(cells::TextBuilder& text, DisplayCellSource& cells,
                   const CellFormatter& formatter, const WindowSet& windows,
                   const DisplayInputs& inputs)
      : text_(text), cells_(cells), formatter_(formatter), windows_(windows), inputs_(inputs) {}

  // When the worksheet is loaded and the top text begins with a backslash: the backslash goes,
  // and when the rest names a cell the text becomes that cell's contents: empty for a missing
  // or blank cell, "ERR" or "NA", a label without its prefix, a number in the cell's own format.
  void ResolveCellText();

 private:
  cells::TextBuilder& text_;
  DisplayCellSource& cells_;
  const CellFormatter& formatter_;
  const WindowSet& windows_;
  const DisplayInputs& inputs_;
};

}  // namespace sheetrun::screen
