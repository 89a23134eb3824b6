#pragma once
// Which help page F1 opens. The application may set a help context ({CONTEXT n}: while it is not
// 0, F1 opens page n) and a help table ({HELPTABLE location}): when F1 is pressed without a
// context, the table's second column is searched from the top for labels naming a range that
// holds the cell pointer; the smallest such range wins (the first one on a tie), and the number
// in the first column of its row is the page (a row without a number gives 0). Without either,
// the menu on screen is the page in MENU mode, and 0 (the first page) otherwise.
#include <optional>

#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"

namespace sheetrun::commands {

class HelpTopics {
 public:
  HelpTopics(cells::CellStore& store, cells::CellAddressReader& addresses,
             cells::TextBuilder& text)
      : store_(store), addresses_(addresses), text_(text) {}

  // Set by the macro commands; a new program starts without them.
  int help_context = 0;
  std::optional<cells::CellRange> help_table;

  // The page for F1 with the pointer on (column, row); menu_no: the menu on screen, 0 for none.
  int Topic(int menu_no, int column, int row);
  // The help table's page for the cell, or nothing when no row of the table names it.
  std::optional<int> TableTopic(int column, int row);

 private:
  std::optional<cells::CellRange> RangeNamedBy(int column, int row);
  int NumberIn(int column, int row);

  cells::CellStore& store_;
  cells::CellAddressReader& addresses_;
  cells::TextBuilder& text_;
};

}  // namespace sheetrun::commands
