#pragma once
// The worksheet cells as the data commands read and change them: a cell's content in one piece,
// entries stored through the entry rules, and the erase and copy of the range commands.
#include <cstdint>
#include <string>

#include "cells/CellStore.h"
#include "data/CellEditing.h"
#include "entry/EntryRules.h"
#include "entry/StoreEntry.h"

namespace sheetrun::data {

struct CellContent {
  bool exists = false;
  uint16_t flags = 0;
  cells::CellKind kind = cells::CellKind::kNumber;
  cells::ValueState state = cells::ValueState::kPlain;
  double number = 0;  // numbers and long integers
  int32_t whole = 0;  // long integers
  std::string text;   // text cells, without the label prefix
  char prefix = '\'';

  bool IsText() const {
    return exists && (kind == cells::CellKind::kText || kind == cells::CellKind::kInlineText);
  }
  bool IsNumber() const {
    return exists && (kind == cells::CellKind::kNumber || kind == cells::CellKind::kLong);
  }
  bool IsBlank() const { return exists && state == cells::ValueState::kBlank; }
  bool IsErr() const { return exists && state == cells::ValueState::kErr; }
  bool IsNA() const { return exists && state == cells::ValueState::kNA; }
  // A plain value: a number, or a text that is no blank, ERR or NA.
  bool IsPlain() const { return exists && state == cells::ValueState::kPlain; }
  bool IsFixedLabel() const { return exists && kind == cells::CellKind::kInlineText; }
  // The value as an entry stores it again: a label with its prefix, a number, ERR or NA; a
  // blank cell as the empty text or 0 of its kind.
  entry::EntryValue AsEntry() const;
};

class DataCells {
 public:
  DataCells(cells::CellStore& store, entry::EntryStore& entry, const CellEditing& editing)
      : store_(store), entry_(entry), editing_(editing) {}

  cells::CellStore& Store() { return store_; }
  entry::EntryStore& Entry() { return entry_; }
  int LastColumn() const { return store_.LastColumn(); }
  int LastRow() const { return store_.LastRow(); }

  CellContent Read(int column, int row);
  // As typed: the entry check, the kind rule, the override of a formula cell, the change noted.
  entry::StoreOutcome StoreEntry(int column, int row, const entry::EntryValue& value) {
    return entry_.StoreEntry(column, row, value);
  }
  // May the cell be written at all?
  entry::EntryVerdict Check(int column, int row);
  // What storing a text (or a value) into the cell would meet: the entry check and the kind rule.
  entry::StoreOutcome WouldStore(int column, int row, bool text);
  // The first refusal of the entry check over every cell of a range, existing or not.
  entry::EntryVerdict CheckRange(const cells::CellRange& range);

  // Whether any cell of the range exists (only those have anything to erase).
  bool AnyCellIn(const cells::CellRange& range);

  // The range commands' erase and copy; false when the run has not connected them.
  bool CanErase() const { return static_cast<bool>(editing_.erase_cell); }
  bool CanEraseRange() const { return static_cast<bool>(editing_.erase_range); }
  bool CanCopy() const { return static_cast<bool>(editing_.copy_cell); }
  entry::StoreOutcome EraseCell(int column, int row) { return editing_.erase_cell(column, row); }
  entry::StoreOutcome EraseRange(const cells::CellRange& range) {
    return editing_.erase_range(range);
  }
  entry::StoreOutcome CopyCell(cells::CellRef from, cells::CellRef to) {
    return editing_.copy_cell(from, to);
  }

 private:
  cells::CellStore& store_;
  entry::EntryStore& entry_;
  const CellEditing& editing_;
};

// The text of a cell's address, as the worksheet writes it (A1, IV8192).
std::string AddressText(int column, int row);

// Two ranges that share a cell.
bool Overlap(const cells::CellRange& a, const cells::CellRange& b);

}  // namespace sheetrun::data
