#pragma once
// Worksheet Insert and Worksheet Delete: menu 9 or 10, the range of rows, and what the user is
// told when the rows may not be inserted or deleted. The menus offer rows only: columns are never
// inserted or deleted, and a Column item of an older menu gets the bell.
#include <cstdint>

#include "commands/CommandScreen.h"
#include "commands/WorksheetRows.h"

namespace sheetrun::commands {

class InsertDeleteRows {
 public:
  static constexpr int kInsertMenu = 9;
  static constexpr int kDeleteMenu = 10;
  static constexpr int kRowItem = 2;
  static constexpr int kInsertMsg = 281;    // "Range to Insert"
  static constexpr int kDeleteMsg = 282;    // "Range to Delete"
  static constexpr int kBoundaryMsg = 283;  // "May Insert/Delete only below row "
  static constexpr int kMaxRowsMsg = 289;   // "Maximum 32000 Rows"

  InsertDeleteRows(WorksheetRows& rows, cells::CellStore& store, CommandScreen& screen)
      : rows_(rows), store_(store), screen_(screen) {}

  // The commands: 0 when menu 9 or 10 was escaped, 1 when they ran, -1 after Ctrl+Break.
  int16_t InsertCommand();
  int16_t DeleteCommand();

 private:
  int16_t Command(bool insert);

  WorksheetRows& rows_;
  cells::CellStore& store_;
  CommandScreen& screen_;
};

}  // namespace sheetrun::commands
