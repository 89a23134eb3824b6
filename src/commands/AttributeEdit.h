#pragma once
// Changing the attributes of every existing cell of a range: the three attribute words of cells
// of kinds 0 to 2 (through the shared attribute table) and the inline attributes of kind 3 cells
// (fixed labels and blank runs, changed in the record itself; a run is cut where the range cuts
// it). The words every changed cell will need are found or added to the table before the first
// cell changes, so a full table refuses the whole change.
#include <cstdint>
#include <functional>

#include "cells/AttributeTable.h"
#include "cells/CellTypes.h"
#include "entry/EntryCells.h"

namespace sheetrun::commands {

struct AttributeEdit {
  // A cell of kind 0 to 2: changes its words; false leaves the cell as it is.
  std::function<bool(uint16_t flags, cells::AttributeWords& words)> words;
  // A kind 3 cell: changes its inline attributes (the run and result-text bits stay the store's);
  // false leaves the cell.
  std::function<bool(uint16_t flags, uint8_t& attributes)> inline_attributes;
};

// False when the attribute table had no room ("Attribute Table overflow" has been shown by the
// store) or the store found no memory; without room in the table nothing has changed.
bool EditAttributes(entry::EntryCells& cells, const cells::CellRange& range,
                    const AttributeEdit& edit);

}  // namespace sheetrun::commands
