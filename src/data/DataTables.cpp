#include "data/DataTables.h"

#include <vector>

#include "cells/TextBuilder.h"

namespace sheetrun::data {

namespace cf = cells::cell_flags;

namespace {

bool Inside(const cells::CellRange& r, cells::CellRef c) {
  return c.column >= r.first_column && c.column <= r.last_column && c.row >= r.first_row &&
         c.row <= r.last_row;
}

// What a cell's record holds by its kind, whatever its value state says: the text of a text
// cell, the number of a number.
entry::EntryValue PayloadOf(const CellContent& c) {
  if (c.IsText()) return entry::EntryValue::Text(std::string(1, c.prefix) + c.text);
  if (c.kind == cells::CellKind::kLong) return entry::EntryValue::Long(c.whole);
  return entry::EntryValue::Number(c.number);
}

// An input cell's contents while the table fills, given back however the filling ends.
class SavedInput {
 public:
  SavedInput(DataCells& cells, formula::Recalculation& recalc, cells::CellRef at)
      : cells_(cells), recalc_(recalc), at_(at) {
    entry::EntryCells& entry = cells_.Entry().Cells();
    // A run's row becomes a record of its own, so that it can take a value.
    if (cells_.Store().FindCell(at.column, at.row)) entry.SplitFromRun(at.column, at.row);
    saved_ = cells_.Read(at.column, at.row);
  }
  SavedInput(const SavedInput&) = delete;
  SavedInput& operator=(const SavedInput&) = delete;
  ~SavedInput() { Restore(); }

  // The value goes in as a plain value of the cell; a formula of the cell does not overwrite it.
  bool Put(const entry::EntryValue& value) {
    changed_ = true;
    const uint16_t add = saved_.exists && (saved_.flags & cf::kFormula) ? cf::kOverride : 0;
    if (!cells_.Entry().Cells().Write(at_.column, at_.row, value, add)) return false;
    recalc_.NoteChangedCell(at_.column, at_.row);
    return true;
  }

 private:
  void Restore() {
    if (!changed_) return;
    cells::CellStore& store = cells_.Store();
    if (!saved_.exists) {
      if (store.FindCell(at_.column, at_.row))
        store.DeleteCells(at_.column, at_.column, at_.row, at_.row);
    } else if (cells_.Entry().Cells().Write(at_.column, at_.row, PayloadOf(saved_)) &&
               store.FindCell(at_.column, at_.row)) {
      // Its own flags back (kind, format, protection, value state, override) over a payload of
      // its kind; an inline text's place is now the record's own.
      cells::CellRecord rec = store.FoundRecord();
      rec.flags = saved_.flags;
      if (cells::KindOf(saved_.flags) == cells::CellKind::kInlineText)
        rec.flags = static_cast<uint16_t>(rec.flags & ~(cf::kInlineResultText | cf::kInlineRun));
      store.WriteRecordAt(store.Found().Position(), rec);
    }
    recalc_.NoteChangedCell(at_.column, at_.row);
  }

  DataCells& cells_;
  formula::Recalculation& recalc_;
  cells::CellRef at_;
  CellContent saved_;
  bool changed_ = false;
};

// A table cell's value as it goes into an input cell: plain, a blank cell giving its empty
// value.
entry::EntryValue InputValueOf(const CellContent& c) {
  if (!c.exists) return entry::EntryValue::Number(0);
  if (c.IsErr()) return entry::EntryValue::Err();
  if (c.IsNA()) return entry::EntryValue::NA();
  if (c.IsText())
    return entry::EntryValue::Text(std::string(1, c.prefix) + (c.IsBlank() ? "" : c.text));
  if (c.IsBlank()) return entry::EntryValue::Number(0);
  if (c.kind == cells::CellKind::kLong) return entry::EntryValue::Long(c.whole);
  return entry::EntryValue::Number(c.number);
}

// The recalculations of one filling draw the worksheet once, at the end.
class HeldRedraw {
 public:
  HeldRedraw(formula::Recalculation& recalc, DataScreen& screen)
      : recalc_(recalc), screen_(screen) {
    screen_.ShowWait(true);
    recalc_.HoldRedraw(true);
  }
  ~HeldRedraw() {
    recalc_.HoldRedraw(false);
    screen_.ShowWait(false);
  }
  HeldRedraw(const HeldRedraw&) = delete;
  HeldRedraw& operator=(const HeldRedraw&) = delete;

 private:
  formula::Recalculation& recalc_;
  DataScreen& screen_;
};

}  // namespace

bool DataTables::Run() {
  for (;;) {
    const int code = p_.screen.Menu(kMenu);
    if (code <= 0) return false;
    switch (code) {
      case 1:
      case 2:
      case 3:
      case 4:
        if (Define(code)) return true;
        break;
      case 5: {
        const std::optional<int> chosen = ChooseTable(p_.screen.Pointer());
        if (!chosen) {
          p_.screen.ShowMessageNo(kMsgNotInTable);
          break;
        }
        if (*chosen > 0) {
          TableList& t = p_.tables;
          for (int i = *chosen; i + 1 < t.count; ++i)
            t.entries[static_cast<size_t>(i)] = t.entries[static_cast<size_t>(i + 1)];
          t.entries[static_cast<size_t>(--t.count)] = TableEntry{};
        }
        return true;
      }
      case 6:
        p_.tables.Single().kind = TableKind::kNone;
        p_.tables.input1 = p_.tables.input2 = cells::CellRef{};
        return true;
      default:
        break;
    }
  }
}

bool DataTables::Define(int choice) {
  TableList& t = p_.tables;
  const bool stored = choice >= 3;
  const TableKind kind = choice == 1 || choice == 3 ? TableKind::kOneWay : TableKind::kTwoWay;
  if (stored && t.count >= TableList::kMaxTables) {
    p_.screen.ShowMessageNo(kMsgMaximum);
    return false;
  }
  for (;;) {
    cells::CellRange range;
    const cells::CellRange* offered =
        !stored && IsSet(t.Single().range) ? &t.Single().range : nullptr;
    if (!p_.screen.PointRange(kMsgRange, offered, range)) return false;
    range = cells::NormalizeRange(range);
    if (range.last_row - range.first_row < 1 || range.last_column - range.first_column < 1) {
      p_.screen.ShowMessageNo(kMsgTooSmall);
      return false;
    }
    if (stored) {
      // The label cells that name the input cells: left of the second row, and above the second
      // column for a two-way table. A table at the worksheet's edge has no room for them.
      std::vector<cells::CellRef> labels;
      labels.push_back({static_cast<int16_t>(range.first_column - 1),
                        static_cast<int16_t>(range.first_row + 1)});
      if (kind == TableKind::kTwoWay)
        labels.push_back({static_cast<int16_t>(range.first_column + 1),
                          static_cast<int16_t>(range.first_row - 1)});
      for (const cells::CellRef& label : labels) {
        const bool on_sheet = label.column >= 1 && label.row >= 1;
        if (!on_sheet || !p_.cells.Read(label.column, label.row).IsText()) {
          const cells::CellRef shown =
              on_sheet ? label : cells::CellRef{range.first_column, range.first_row};
          p_.screen.ShowMessageWith(kMsgLabelCell, " " + AddressText(shown.column, shown.row));
          return false;
        }
      }
      t.entries[static_cast<size_t>(t.count++)] = TableEntry{range, kind};
      Fill(t.count - 1);
      return true;
    }
    cells::CellRef input1 = t.input1, input2 = t.input2;
    // Esc at an input cell goes back to the range; the settings change only when all is given.
    if (!AskInputCells(kind, input1, input2)) continue;
    t.Single() = TableEntry{range, kind};
    t.input1 = input1;
    if (kind == TableKind::kTwoWay) t.input2 = input2;
    Fill(0);
    return true;
  }
}

bool DataTables::AskInputCells(TableKind kind, cells::CellRef& input1, cells::CellRef& input2) {
  auto ask = [&](int msg_no, cells::CellRef& cell) {
    const cells::CellRange offered{cell.column, cell.row, cell.column, cell.row};
    cells::CellRange range;
    if (!p_.screen.PointRange(msg_no, cell.column != 0 ? &offered : nullptr, range)) return false;
    cell = {range.first_column, range.first_row};
    return true;
  };
  if (!ask(kMsgInput1, input1)) return false;
  return kind != TableKind::kTwoWay || ask(kMsgInput2, input2);
}

std::optional<int> DataTables::ChooseTable(cells::CellRef at) const {
  const TableList& t = p_.tables;
  std::optional<int> chosen;
  for (int i = 1; i < t.count; ++i) {
    const TableEntry& e = t.entries[static_cast<size_t>(i)];
    const cells::CellRange& r = e.range;
    const cells::CellRef label1{static_cast<int16_t>(r.first_column - 1),
                                static_cast<int16_t>(r.first_row + 1)};
    const cells::CellRef label2{static_cast<int16_t>(r.first_column + 1),
                                static_cast<int16_t>(r.first_row - 1)};
    if (Inside(r, at) || at == label1 || (e.kind == TableKind::kTwoWay && at == label2)) chosen = i;
  }
  if (!chosen && t.Single().kind != TableKind::kNone) chosen = 0;
  return chosen;
}

void DataTables::Recompute() {
  const std::optional<int> chosen = ChooseTable(p_.screen.Pointer());
  if (!chosen) {
    p_.screen.ShowMessageNo(kMsgNotInTable);
    return;
  }
  Fill(*chosen);
}

bool DataTables::LabelledInput(int column, int row, cells::CellRef& input) {
  const CellContent label = p_.cells.Read(column, row);
  bool ok = false;
  if (label.IsText() && label.IsPlain()) {
    std::string text = label.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t pos = 0;
    ok = p_.addresses.ParseCellAddress(text, pos, input) && pos == text.size();
    p_.cells.Store().SetStoreErrorCode(cells::StoreError::kNone);
  }
  if (!ok) p_.screen.ShowMessageWith(kMsgInvalidCell, AddressText(column, row));
  return ok;
}

entry::EntryValue DataTables::FormulaResult(int column, int row) {
  const CellContent c = p_.cells.Read(column, row);
  const bool computed = c.exists && (c.flags & cf::kFormula) && !(c.flags & cf::kOverride);
  if (!computed && c.IsText() && c.IsPlain()) {
    // A label in a formula's place is a formula of its own, evaluated on the spot.
    cells::ValueStack& stack = p_.cells.Store().Builder().Stack();
    const int level = stack.Top();
    p_.cells.Store().Builder().PushText(c.text);
    const bool read = p_.text_evaluator.EvaluateText() == 0;
    entry::EntryValue v = read ? entry::EntryStore::FromLevel(stack) : entry::EntryValue::Err();
    stack.SetTop(level);
    if (v.IsText()) v.text = "'" + v.text;
    return v;
  }
  if (!c.exists) return entry::EntryValue::Number(0);
  return c.AsEntry();
}

bool DataTables::Fill(int index) {
  const TableEntry entry = p_.tables.entries[static_cast<size_t>(index)];
  const cells::CellRange r = cells::NormalizeRange(entry.range);
  const bool two_way = entry.kind == TableKind::kTwoWay;
  cells::CellRef input1, input2;
  if (index == 0) {
    input1 = p_.tables.input1;
    input2 = p_.tables.input2;
    if (input1.column == 0 || (two_way && input2.column == 0)) {
      p_.screen.ErrorBeep();
      return false;
    }
  } else if (!LabelledInput(r.first_column - 1, r.first_row + 1, input1) ||
             (two_way && !LabelledInput(r.first_column + 1, r.first_row - 1, input2))) {
    return false;
  }
  entry::StoreOutcome refused = entry::StoreOutcome::kStored;
  bool complete = true;
  {
    HeldRedraw held(p_.recalc, p_.screen);
    // Declared after the held redraw: the input cells are given back before the last
    // recalculation, on every way out.
    SavedInput first(p_.cells, p_.recalc, input1);
    std::optional<SavedInput> second;
    if (two_way && !(input2 == input1)) second.emplace(p_.cells, p_.recalc, input2);
    auto store = [&](int column, int row, const entry::EntryValue& v) {
      refused = p_.cells.StoreEntry(column, row, v);
      return refused == entry::StoreOutcome::kStored;
    };
    for (int row = r.first_row + 1; row <= r.last_row && complete; ++row) {
      if (!first.Put(InputValueOf(p_.cells.Read(r.first_column, row)))) {
        complete = false;
        break;
      }
      if (!two_way) {
        p_.recalc.Recalculate();
        for (int c = r.first_column + 1; c <= r.last_column && complete; ++c)
          complete = store(c, row, FormulaResult(c, r.first_row));
      } else {
        for (int c = r.first_column + 1; c <= r.last_column && complete; ++c) {
          SavedInput& target = second ? *second : first;
          if (!target.Put(InputValueOf(p_.cells.Read(c, r.first_row)))) {
            complete = false;
            break;
          }
          p_.recalc.Recalculate();
          complete = store(c, row, FormulaResult(r.first_column, r.first_row));
        }
      }
      if (complete && p_.screen.BreakPressed()) complete = false;
    }
  }
  p_.recalc.Recalculate();
  p_.screen.Redraw();
  if (const int msg = entry::MessageOf(refused); msg != 0) p_.screen.ShowMessageNo(msg);
  return complete;
}

}  // namespace sheetrun::data
