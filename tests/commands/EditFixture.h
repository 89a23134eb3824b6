#pragma once
// The editing commands over a cell store on the memory host: cells put in as the user or the
// program file would have them, and read back by value, text and state.
#include <string>

#include "cells/LabelPrefix.h"
#include "commands/CommandScreenFixture.h"
#include "commands/EditHooks.h"
#include "entry/EntryCells.h"
#include "entry/ProtectionState.h"
#include "entry/StoreEntry.h"

namespace sheetrun::commands::testing {

class EditFixture : public CommandScreenFixture {
 protected:
  EditFixture() {
    store.StoreInit("");
    hooks.redraw = [this] { ++redraws; };
    hooks.note_changed = [this] { ++wholesale; };
  }

  // Cells as entries make them: protected, with the default attributes.
  void Number(int c, int r, double v) {
    ASSERT_TRUE(cells.Write(c, r, entry::EntryValue::Number(v)));
  }
  void Label(int c, int r, const std::string& text) {
    ASSERT_TRUE(cells.Write(c, r, entry::EntryValue::Text("'" + text)));
  }
  // A fixed label of the program file: kind 3.
  void FixedLabel(int c, int r, const std::string& text) {
    store.SetInlineAttributes(c, r, 0);
    ASSERT_TRUE(store.FindCell(c, r));
    cells::CellRecord rec = store.FoundRecord();
    rec.flags = static_cast<uint16_t>(rec.flags & ~cells::cell_flags::kValueStateMask);
    store.WriteRecordAt(store.Found().Position(), rec);
    store.StoreCellText(text);
  }
  void Unprotect(int c, int r) {
    ASSERT_TRUE(cells.ChangeFlags(c, r, 0, cells::cell_flags::kProtected));
  }
  // An input cell: its attribute flags carry an input-field fill.
  void InputCell(int c, int r, double v) {
    Number(c, r, v);
    Unprotect(c, r);
    cells::AttributeWords w = cells.AttributesOf(c, r);
    w.w0 |= 0x4000;
    const int index = store.FindOrAddAttributes(w.w0, w.w1, w.w2);
    ASSERT_TRUE(store.FindCell(c, r));
    store.SetCellAttributes(index);
  }

  bool Exists(int c, int r) { return store.FindCell(c, r); }
  uint16_t Flags(int c, int r) { return store.FindCell(c, r) ? store.Found().flags : 0; }
  cells::ValueState State(int c, int r) { return cells::StateOf(Flags(c, r)); }
  double Value(int c, int r) {
    if (!store.FindCell(c, r)) return -1;
    const cells::CellRecord rec = store.FoundRecord();
    return cells::KindOf(rec.flags) == cells::CellKind::kLong ? rec.Long() : rec.Number();
  }
  std::string Text(int c, int r) { return cells.TextOf(c, r); }
  // What a cell reads as: its text, its number, or "-" for a missing cell, "" for a blank one.
  std::string Shown(int c, int r) {
    if (!Exists(c, r)) return "-";
    if (State(c, r) == cells::ValueState::kBlank) return "";
    if (cells::IsTextKind(Flags(c, r))) return Text(c, r);
    std::string s = std::to_string(Value(c, r));
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  entry::EntryCells cells{store, builder};
  entry::ProtectionState protection;
  entry::EntryStore entry{cells, protection};
  EditHooks hooks;
  int redraws = 0;
  int wholesale = 0;
};

}  // namespace sheetrun::commands::testing
