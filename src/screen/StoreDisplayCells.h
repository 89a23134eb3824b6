#pragma once
// The display's cells read from the cell store: one FindCell per field, the attribute entry of
// kinds 0 to 2, and the text of text cells copied out so that it outlives the next lookup's
// paging. Locating a cell by name borrows the store's address reader but leaves the current
// range and the store's error code as they were: drawing must not disturb a command.
#include <string>

#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "screen/DisplayCellSource.h"

namespace sheetrun::screen {

class StoreDisplayCells : public DisplayCellSource {
 public:
  StoreDisplayCells(cells::CellStore& store, cells::CellAddressReader& addresses,
                    cells::TextBuilder& text)
      : store_(store), addresses_(addresses), text_(text) {
    text_buffer_.reserve(256);
  }

  bool ReadCell(int column, int row, DisplayCell& out) override;
  bool LocateCell(std::string_view name, CellPosition& out) override;

 private:
  cells::CellStore& store_;
  cells::CellAddressReader& addresses_;
  cells::TextBuilder& text_;
  std::string text_buffer_;
};

}  // namespace sheetrun::screen
