#pragma once
// The worksheet's frame: column letters above a window's cells and row numbers at its left,
// in the frame colour, with rows from 10000 on marked by a second colour on their leading
// characters (the border shows only the last four digits). The cell pointer lights up its own
// row number and letters through the colour operations here.
#include <cstdint>

#include "cells/TextBuilder.h"
#include "screen/DisplayLayout.h"
#include "screen/Video.h"
#include "screen/WindowState.h"

namespace sheetrun::screen {

// The letters of column 1..256 ("A".."Z", "AA".."IV") into out; returns how many (1 or 2).
int ColumnLetters(int column, char out[2]);

class WorksheetFrame {
 public:
  WorksheetFrame(Video& video, cells::TextBuilder& text, const LayoutSwitches& switches)
      : video_(video), text_(text), switches_(switches) {}

  // The window's letter line: a blank corner over the row numbers, each visible column's letters
  // centred in its field (a "*" after them for a hidden column shown), blanks to the right edge.
  void DrawColumnBorder(const WorksheetWindow& window);
  // The row number on a cell line of the window.
  void DrawRowNumber(const WorksheetWindow& window, int line, int row);

  // Puts the frame's colours back on a row number or on a column's letters, or the pointer's
  // mark (normal text) on them.
  void ColourRowNumber(const WorksheetWindow& window, int line, int row, bool pointer);
  void ColourColumnLetters(const WorksheetWindow& window, const VisibleColumn& column,
                           bool pointer);

 private:
  // The frame is blank in normal text without a border, and with the borderless panel.
  bool BlankBorder() const { return switches_.no_border != 0 || switches_.borderless_panel != 0; }
  uint8_t LetterAttribute() const;

  Video& video_;
  cells::TextBuilder& text_;
  const LayoutSwitches& switches_;
};

}  // namespace sheetrun::screen
