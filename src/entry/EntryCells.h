#pragma once
// The cell store as entry sees it: a cell's flags with its attribute flags, and the writes that
// put a number or a text into a cell while keeping its attributes, splitting a run when one of
// its rows changes, and turning an inline-attribute cell into one with its own attribute entry.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "entry/EntryRules.h"
#include "entry/EntryValue.h"

namespace sheetrun::entry {

// The attribute words a new cell gets: the window's global format; a text cell also its label
// prefix code in bits 4-6.
inline constexpr uint16_t kDefaultFormatA = 0x0200;

// One stored record of a column: a cell, or a run standing for rows row..last_row.
struct RecordSpan {
  int row = 0;
  int last_row = 0;
  uint16_t flags = 0;
};

class EntryCells {
 public:
  EntryCells(cells::CellStore& store, cells::TextBuilder& builder)
      : store_(store), builder_(builder) {}

  cells::CellStore& Store() { return store_; }

  // The cell at (column, row) as the rules see it.
  EntryCell Inspect(int column, int row);
  // The attribute words of an existing cell of kind 0..2 (zeros for kind 3 and missing cells).
  cells::AttributeWords AttributesOf(int column, int row);
  // The text of a text cell, without its prefix; empty for other cells.
  std::string TextOf(int column, int row);
  char PrefixOf(int column, int row);

  // Writes the value into the cell (which is created when missing, protected, with the default
  // attributes). An inline-attribute cell becomes a kind 2 cell with its attributes kept. A text
  // that begins with a prefix character sets the label prefix; otherwise the prefix stays (0 for a
  // new cell). Extra flags (the override bit) are added. False when the store found no room.
  bool Write(int column, int row, const EntryValue& value, uint16_t add_flags = 0);
  // Makes the cell a record of its own when a run covers it; false when missing.
  bool SplitFromRun(int column, int row);
  // The records of a column that cover any of the rows first..last, in row order.
  std::vector<RecordSpan> RecordsIn(int column, int first_row, int last_row);
  // The last row of a column that a record stands for; 0 for an empty column.
  int LastStoredRow(int column);
  // Sets or clears flag bits on every existing cell of a column's rows: records wholly inside
  // change in place, runs reaching outside are cut at the rows' ends first.
  bool ChangeFlagsInRows(int column, int first_row, int last_row, uint16_t set, uint16_t clear);
  // Sets or clears flag bits of an existing cell (a run is split first).
  bool ChangeFlags(int column, int row, uint16_t set, uint16_t clear);

 private:
  // The attribute index for the cell's words with a new label prefix code; -1 on overflow.
  int IndexWithPrefix(cells::AttributeWords words, int prefix_code);
  cells::AttributeWords WordsOfInline(uint16_t flags) const;

  cells::CellStore& store_;
  cells::TextBuilder& builder_;
};

}  // namespace sheetrun::entry
