/*
 * Inserting and deleting follow one pattern: put the two rows in order, describe the change as a
 * RowShift, let Check refuse it, then carry that same shift through formulas, records, names,
 * stored references and windows. The shift is built from the last row as it was before the change,
 * and the later steps take the new last row from it. Insertion also fills the opened rows with
 * blank cells. Finish ends both operations, and a refusal returns before anything has been
 * touched.
 */
#include "commands/WorksheetRows.h"

#include <algorithm>

#include "cells/CellRecord.h"

namespace sheetrun::commands {

using cells::RowChange;
using cells::RowShift;
namespace cf = cells::cell_flags;

template <typename F>
void WorksheetRows::ForEachRowColumn(F&& f) {
  for (int key = cells::kFirstWorksheetKey; key <= cells::kLastWorksheetKey; ++key) f(key);
  for (int key = cells::kFirstWorksheetKey; key <= cells::kLastWorksheetKey; ++key)
    f(key + cells::kShadowColumnBase);
  for (int key = cells::kFirstWorksheetKey; key <= cells::kLastWorksheetKey; ++key)
    f(key + cells::kFormulaColumnBase);
}

// With a boundary of 5, a block starting at row 5 is refused and one starting at row 6 passes.
// With 0, only a start below row 1 is refused. The upper limit matters for insertion alone, since
// deletion cannot lengthen the worksheet.
RowsResult WorksheetRows::Check(const RowShift& shift) const {
  if (shift.first <= insert_boundary_row) return RowsResult::kBelowBoundary;
  if (shift.change == RowChange::kInsert && shift.NewLastRow() > cells::kMaxWorksheetRow)
    return RowsResult::kTooManyRows;
  return RowsResult::kDone;
}

void WorksheetRows::AdjustWindows(const RowShift& shift) {
  const int last_row = shift.NewLastRow();
  for (screen::WorksheetWindow& w : p_.windows.windows) {
    // A last title row of 0 means the window has no titles, so there is nothing to adjust. Adjust
    // returns true when the pair vanishes with the deleted rows, and the titles are then switched
    // off.
    if (w.title_last_row > 0 && shift.Adjust(w.title_first_row, w.title_last_row)) {
      w.title_first_row = 0;
      w.title_last_row = 0;
    }
    if (w.first_row > last_row) w.first_row = static_cast<int16_t>(last_row);
    if (w.saved_pointer.row > last_row) w.saved_pointer.row = static_cast<int16_t>(last_row);
  }
  // The movement limits of each window (a macro may have restricted them): a pair that vanishes
  // gives the window the whole worksheet's rows again.
  for (screen::MovementArea& area : p_.areas) {
    if (shift.Adjust(area.first_row, area.last_row)) {
      area.first_row = 1;
      area.last_row = static_cast<int16_t>(last_row);
    }
    if (area.last_row > last_row) area.last_row = static_cast<int16_t>(last_row);
  }
  if (p_.windows.pointer.row > last_row) p_.windows.pointer.row = static_cast<int16_t>(last_row);
}

void WorksheetRows::AdjustKeptRows(const RowShift& shift) {
  p_.names.AdjustRows(shift);
  p_.references.AdjustRows(shift);
  AdjustWindows(shift);
}

bool WorksheetRows::MakeInsertedCells(int first, int last) {
  cells::CellStore& store = p_.store;
  // Each column's model is the cell just above the block, or, when that one is missing or a fixed
  // label or blank of a run, the cell just below it; the new cells are blank cells of its kind
  // and attributes.
  const auto model_flags = [&store](int column, int row, uint16_t& flags) {
    // Asking for row 0 happens when the block starts at row 1; the model is then sought below the
    // block.
    if (row < 1 || !store.FindCell(column, row)) return false;
    const uint16_t model = store.Found().flags;
    if (cells::KindOf(model) == cells::CellKind::kInlineText) return false;
    const cells::CellKind kind =
        cells::IsTextKind(model) ? cells::CellKind::kText : cells::CellKind::kNumber;
    // Only the attributes and the protection are inherited. The value state becomes blank, and a
    // model of either text kind yields an ordinary text cell.
    flags = cells::WithState(cells::WithKind(model & (cf::kAttributeMask | cf::kProtected), kind),
                             cells::ValueState::kBlank);
    return true;
  };
  // Neighbouring columns with equal flags are filled in one call; a group_first of 0 means no
  // group is open. If columns 1 to 3 share flags, column 4 has no model and column 5 has one, the
  // fills cover 1 to 3 and then start again at 5.
  int group_first = 0;
  uint16_t group_flags = 0;
  const auto make_group = [&](int group_last) {
    if (group_first == 0) return true;
    const bool made = store.FillRange(group_flags, group_first, group_last, first, last);
    group_first = 0;
    return made;
  };
  const int last_column = std::min(store.LastColumn(), cells::kLastWorksheetKey);
  for (int c = cells::kFirstWorksheetKey; c <= last_column; ++c) {
    uint16_t flags = 0;
    const bool has_model = model_flags(c, first - 1, flags) || model_flags(c, last + 1, flags);
    if (group_first != 0 && (!has_model || flags != group_flags)) {
      if (!make_group(c - 1)) return false;
    }
    if (has_model && group_first == 0) {
      group_first = c;
      group_flags = flags;
    }
  }
  // The group still open at the last column is filled here; without this call its cells would be
  // missing.
  return make_group(last_column);
}

void WorksheetRows::Finish() {
  if (p_.rows_changed) p_.rows_changed();
  p_.edit.Wait(false);
  p_.edit.NoteChanged();
  p_.edit.Redraw();
  p_.edit.RecalcIfAutomatic();
}

RowsResult WorksheetRows::InsertRows(int first, int last) {
  if (last < first) std::swap(first, last);
  const RowShift shift{RowChange::kInsert, first, last, p_.store.LastRow()};
  if (const RowsResult refused = Check(shift); refused != RowsResult::kDone) return refused;
  p_.edit.Wait(true);
  if (p_.adjust_formulas) p_.adjust_formulas(shift);
  ForEachRowColumn([&](int key) { p_.store.ShiftRowsDown(key, first, last); });
  p_.store.SetLastRow(shift.NewLastRow());
  AdjustKeptRows(shift);
  // The rows have already moved, so the row below the block holds what stood in row first. Running
  // out of room here does not undo the insertion: the rows stay inserted and Finish still runs.
  const bool made = MakeInsertedCells(first, last);
  Finish();
  return made ? RowsResult::kDone : RowsResult::kNoRoom;
}

RowsResult WorksheetRows::DeleteRows(int first, int last) {
  if (last < first) std::swap(first, last);
  const RowShift shift{RowChange::kDelete, first, last, p_.store.LastRow()};
  if (const RowsResult refused = Check(shift); refused != RowsResult::kDone) return refused;
  p_.edit.Wait(true);
  // The cells go with everything they own: their shadow and formula records, each group in one
  // pass over the records.
  cells::CellStore& store = p_.store;
  // The deleted rows are emptied in all three groups before the rows below move up, so that no
  // moved record meets an old one in its new place.
  const int k1 = cells::kFirstWorksheetKey, k2 = cells::kLastWorksheetKey;
  store.DeleteCells(k1, k2, first, last);
  store.DeleteCells(k1 + cells::kShadowColumnBase, k2 + cells::kShadowColumnBase, first, last);
  store.DeleteCells(k1 + cells::kFormulaColumnBase, k2 + cells::kFormulaColumnBase, first, last);
  if (p_.adjust_formulas) p_.adjust_formulas(shift);
  ForEachRowColumn([&](int key) { store.ShiftRowsUp(key, first, last); });
  store.SetLastRow(shift.NewLastRow());
  AdjustKeptRows(shift);
  Finish();
  return RowsResult::kDone;
}

}  // namespace sheetrun::commands
