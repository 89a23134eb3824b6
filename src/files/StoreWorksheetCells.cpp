/*
 * Carries worksheet cells between the store and the file layers in both directions. VisitCells
 * turns stored records into SaveCell values; ParseAddress reads a block address and Target tells
 * what a cell holds; EntryValueOf turns a LoadValue into the entry that StoreLoaded writes
 * directly or StoreEntry passes to the entry store. Flags and texts come from entry_cells_,
 * numbers from the record that store_ finds, so the two must look at the same cells.
 */
#include "files/StoreWorksheetCells.h"

#include "cells/CellRecord.h"

namespace sheetrun::files {

namespace cf = cells::cell_flags;
using cells::CellKind;
using cells::ValueState;

std::vector<NamedBlock> StoreWorksheetCells::RangeNames() {
  std::vector<NamedBlock> out;
  if (!names_) return out;
  for (const commands::NameEntry& e : names_->AllNames()) {
    cells::CellRange r = cells::NormalizeRange(e.range);
    out.push_back({e.name, {r.first_column, r.first_row, r.last_column, r.last_row}});
  }
  return out;
}

void StoreWorksheetCells::VisitCells(const CellBlock& block,
                                     const std::function<void(const SaveCell&)>& visit) {
  // The block is clipped to the worksheet's columns, so a block starting at column 0 is visited
  // from column 1.
  const int last_column = std::min(block.last_column, cells::kLastWorksheetKey);
  for (int column = std::max(block.first_column, 1); column <= last_column; ++column) {
    for (const entry::RecordSpan& span :
         entry_cells_.RecordsIn(column, block.first_row, block.last_row)) {
      SaveCell cell;
      cell.column = column;
      cell.row = span.row;
      cell.rows = span.last_row - span.row + 1;
      const CellKind kind = cells::KindOf(span.flags);
      cell.fixed_label = kind == CellKind::kInlineText;
      cell.calculated = (span.flags & cf::kFormula) != 0;
      cell.overridden = (span.flags & cf::kOverride) != 0;
      const bool text = kind == CellKind::kText || kind == CellKind::kInlineText;
      // The state decides before the kind: a text cell in the ERR state is passed on as kErr, and
      // only a plain value is told apart as text or number.
      switch (cells::StateOf(span.flags)) {
        case ValueState::kBlank:
          cell.content = SaveCell::Content::kBlank;
          break;
        case ValueState::kErr:
          cell.content = SaveCell::Content::kErr;
          break;
        case ValueState::kNA:
          cell.content = SaveCell::Content::kNa;
          break;
        case ValueState::kPlain:
          cell.content = text ? SaveCell::Content::kText : SaveCell::Content::kNumber;
          break;
      }
      if (text) {
        cell.text = entry_cells_.TextOf(column, span.row);
        cell.prefix = entry_cells_.PrefixOf(column, span.row);
      } else if (store_.FindCell(column, span.row)) {
        cells::CellRecord record = store_.FoundRecord();
        cell.number = kind == CellKind::kLong ? record.Long() : record.Number();
      }
      visit(cell);
    }
  }
}

TargetCell StoreWorksheetCells::Target(int column, int row) {
  TargetCell target;
  entry::EntryCell cell = entry_cells_.Inspect(column, row);
  if (!cell.exists) return target;
  target.exists = true;
  target.calculated = cell.HasFormula();
  target.overridden = target.calculated && (cell.flags & cf::kOverride) != 0;
  const CellKind kind = cells::KindOf(cell.flags);
  target.text = cell.IsText();
  // The number is filled in only for a plain value, so a cell that holds ERR or NA gives the
  // caller no value to go by.
  if ((kind == CellKind::kNumber || kind == CellKind::kLong) &&
      cells::StateOf(cell.flags) == ValueState::kPlain && store_.FindCell(column, row)) {
    cells::CellRecord record = store_.FoundRecord();
    target.number = true;
    target.value = kind == CellKind::kLong ? record.Long() : record.Number();
  }
  // An empty inline text, or one that is a run, is not reported as a fixed label.
  if (kind == CellKind::kInlineText && !cells::IsRun(cell.flags)) {
    target.fixed_label = !entry_cells_.TextOf(column, row).empty();
  }
  return target;
}

void StoreWorksheetCells::EraseEntry(int column, int row) {
  entry::EntryCell cell = entry_cells_.Inspect(column, row);
  // Inline text is left as it is; a text cell is emptied by writing an empty text.
  if (!cell.exists || cell.IsInlineText()) return;
  if (cell.IsText()) {
    entry_cells_.Write(column, row, entry::EntryValue::Text(""));
  } else {
    // A value cell keeps its place and its attributes and reads as empty.
    entry_cells_.ChangeFlags(column, row, 0x1000, 0x2000);
  }
}

void StoreWorksheetCells::MarkOverridden(int column, int row) {
  // The value state is cleared along with raising the flag, so the state the cell had does not
  // stay.
  entry_cells_.ChangeFlags(column, row, cf::kOverride, cf::kValueStateMask);
}

entry::EntryValue StoreWorksheetCells::EntryValueOf(const LoadValue& value) {
  switch (value.kind) {
    case LoadValue::Kind::kNumber:
      return entry::EntryValue::Number(value.number);
    case LoadValue::Kind::kErr:
      return entry::EntryValue::Err();
    case LoadValue::Kind::kNa:
      return entry::EntryValue::NA();
    case LoadValue::Kind::kText:
      break;
  }
  // A prefix that came with the value goes back in front as the first character: the prefix ^ and
  // the text Total give ^Total.
  if (value.prefix != 0) return entry::EntryValue::Text(value.prefix + value.text);
  // A text without a prefix of its own that starts like one must not lose that character.
  if (entry::PrefixCode(value.text.empty() ? '\0' : value.text[0]) >= 0) {
    return entry::EntryValue::Text("'" + value.text);
  }
  return entry::EntryValue::Text(value.text);
}

bool StoreWorksheetCells::StoreLoaded(int column, int row, const LoadValue& value,
                                      bool override_formula) {
  // The cell is looked at only when its formula would be overridden: a plain load writes each
  // cell with one lookup fewer.
  uint16_t add = 0;
  if (override_formula) {
    const entry::EntryCell cell = entry_cells_.Inspect(column, row);
    if (cell.exists && cell.HasFormula()) add = cf::kOverride;
  }
  return entry_cells_.Write(column, row, EntryValueOf(value), add);
}

bool StoreWorksheetCells::ParseAddress(std::string_view text, CellBlock& block) {
  size_t pos = 0;
  cells::CellRef first, last;
  if (!addresses_.ParseCellAddress(text, pos, first, cells::AddressCheck::kAnything)) {
    return false;
  }
  last = first;
  // B3 alone is a block of one cell, and any number of points may part two addresses, so A1.C4
  // reads as A1..C4 does.
  if (pos < text.size() && text[pos] == '.') {
    while (pos < text.size() && text[pos] == '.') ++pos;
    if (!addresses_.ParseCellAddress(text, pos, last, cells::AddressCheck::kAnything)) {
      return false;
    }
  }
  if (pos != text.size()) return false;
  // The addresses are read with kAnything, so the limits are checked here, once the corners are in
  // order: C4..A1 gives the block A1..C4.
  cells::CellRange r = cells::NormalizeRange({first.column, first.row, last.column, last.row});
  if (r.first_column < 1 || r.first_row < 1 || r.last_column > cells::kLastWorksheetKey ||
      r.last_row > cells::kMaxWorksheetRow) {
    return false;
  }
  block = {r.first_column, r.first_row, r.last_column, r.last_row};
  return true;
}

int StoreWorksheetCells::StoreEntry(int column, int row, const LoadValue& value) {
  entry::StoreOutcome outcome = entry_store_.StoreEntry(column, row, EntryValueOf(value));
  // The -1 stands apart from the message number that every other outcome gives.
  if (outcome == entry::StoreOutcome::kNoRoom) return -1;
  return entry::MessageOf(outcome);
}

}  // namespace sheetrun::files
