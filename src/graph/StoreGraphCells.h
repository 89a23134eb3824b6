#pragma once
// The worksheet's cells as drawing reads them: through the display's cell source (one lookup a
// cell, nothing of the store's registers disturbed), formatted as the display formats them, and
// titles and legends resolved as the display resolves its panel texts.
#include "cells/TextBuilder.h"
#include "graph/GraphCells.h"
#include "screen/DisplayCellSource.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::graph {

class StoreGraphCells : public GraphCells {
 public:
  // Values are shown in this many positions, as in the cell line and the resolved texts.
  static constexpr int kShownWidth = 12;

  StoreGraphCells(screen::DisplayCellSource& cells, screen::WorksheetDisplay& display,
                  cells::TextBuilder& text)
      : cells_(cells), display_(display), text_(text) {}

  GraphCell Read(int column, int row) override;
  std::string ShownText(int column, int row) override;
  std::string FormatNumber(double value, const ScaleFormat& format) override;
  std::string Resolve(std::string_view text) override;

 private:
  screen::DecodedAttributes Decode(const screen::DisplayCell& cell) const;

  screen::DisplayCellSource& cells_;
  screen::WorksheetDisplay& display_;
  cells::TextBuilder& text_;
  screen::DisplayCell cell_{};
};

// The text without the blanks around it.
std::string TrimBlanks(std::string_view text);

}  // namespace sheetrun::graph
