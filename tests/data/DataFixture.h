/*
 * Lets a data command run against a real cell store while a script plays its user. A test fills
 * cells through the helpers, queues the answers on the screen, calls the command, then compares
 * Column or Shown with the wanted words and looks at what the screen recorded. Typed values go
 * through the entry rules, while FixedLabel, InputCells and Formula write to the cell store
 * directly. Formulas wait in a list until Load gives them to the engine, so Load must follow the
 * last Formula and come before the command that needs them.
 */
#pragma once
// A worksheet for the data commands: the cell store, the entry rules and the formula engine of a
// run over in-memory hosts, a scripted screen that answers the commands' menus and prompts, and
// the range commands' erase and copy as they are specified (a cell erased is stored empty and
// made blank; a copy takes the source's value, format, protection and value state).
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "cells/CellAddress.h"
#include "cells/StoreHarness.h"
#include "data/CellEditing.h"
#include "data/DataCells.h"
#include "data/DataScreen.h"
#include "data/QueryFind.h"
#include "entry/EntryCells.h"
#include "entry/ProtectionState.h"
#include "entry/StoreEntry.h"
#include "formula/FormulaEngine.h"

namespace sheetrun::data::testing {

// Answers in the order the command asks; what it shows is recorded.
class ScriptedScreen : public DataScreen, public FindScreen {
 public:
  // Each queue is used up from the front, one answer per prompt, so a test can refill it between
  // two commands.
  std::deque<int> menus;
  std::deque<std::optional<cells::CellRange>> ranges;  // nothing: Esc
  std::deque<std::optional<double>> numbers;
  std::deque<std::optional<std::string>> texts;
  std::deque<screen::KeyCode> keys;
  std::vector<int> messages;
  std::vector<std::string> message_texts;
  std::vector<int> range_prompts;  // the MsgNo of each range prompt, in order
  // Gets one entry per range prompt, before the answer is looked up, so a prompt left with Esc is
  // recorded too.
  std::vector<std::optional<cells::CellRange>> offered;
  int beeps = 0;
  int waits = 0;
  bool waiting = false;
  int mode = 0;
  cells::CellRef pointer{1, 1};
  std::optional<cells::CellRange> highlight;
  std::vector<int> highlighted_rows;
  bool break_pressed = false;
  int edits = 0;

  // A script that has run out answers 0, so a command that shows its menu again is not left
  // waiting.
  int Menu(int) override {
    if (menus.empty()) return 0;
    const int m = menus.front();
    menus.pop_front();
    return m;
  }
  // On false the caller's range is left as it was, both for a scripted Esc and for an empty queue.
  bool PointRange(int msg_no, const cells::CellRange* o, cells::CellRange& range) override {
    range_prompts.push_back(msg_no);
    offered.push_back(o ? std::optional<cells::CellRange>(*o) : std::nullopt);
    if (ranges.empty()) return false;
    // Copied before the pop, which destroys the queue's own element.
    const std::optional<cells::CellRange> r = ranges.front();
    ranges.pop_front();
    if (!r) return false;
    range = *r;
    return true;
  }
  bool PromptNumber(int, double& number) override {
    if (numbers.empty()) return false;
    const std::optional<double> n = numbers.front();
    numbers.pop_front();
    if (!n) return false;
    number = *n;
    return true;
  }
  bool PromptText(int, std::string& text) override {
    if (texts.empty()) return false;
    const std::optional<std::string> t = texts.front();
    texts.pop_front();
    if (!t) return false;
    text = *t;
    return true;
  }
  void ShowMessageNo(int msg_no) override { messages.push_back(msg_no); }
  void ShowMessageWith(int msg_no, std::string_view tail) override {
    messages.push_back(msg_no);
    message_texts.emplace_back(tail);
  }
  void ErrorBeep() override { ++beeps; }
  // Counts the times the wait sign is switched on; switching it off changes the flag alone.
  void ShowWait(bool w) override {
    waiting = w;
    if (w) ++waits;
  }
  void Redraw() override {}
  cells::CellRef Pointer() const override { return pointer; }
  void MovePointerTo(int column, int row) override {
    pointer = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
  }
  bool BreakPressed() override { return break_pressed; }

  // With no keys left the answer is Esc, so a loop that reads keys until Esc comes to its end.
  screen::KeyCode GetKey() override {
    if (keys.empty()) return screen::key::kEsc;
    const screen::KeyCode k = keys.front();
    keys.pop_front();
    return k;
  }
  int ModeNo() const override { return mode; }
  void SetMode(int m) override { mode = m; }
  // Null takes the highlight away but leaves the list of rows, so a test can still check the path
  // after the command has ended.
  void Highlight(const cells::CellRange* rect) override {
    if (rect) {
      highlight = *rect;
      highlighted_rows.push_back(rect->first_row);
    } else {
      highlight.reset();
    }
  }
  // The pointer keys the tests use: one row or column at a time.
  void MovePointer(screen::KeyCode key) override {
    if (key == screen::key::kDown) ++pointer.row;
    if (key == screen::key::kUp && pointer.row > 1) --pointer.row;
    if (key == screen::key::kRight) ++pointer.column;
    if (key == screen::key::kLeft && pointer.column > 1) --pointer.column;
  }
  void EditCell(screen::KeyCode) override { ++edits; }
};

inline cells::CellRange R(int c1, int r1, int c2, int r2) {
  return {static_cast<int16_t>(c1), static_cast<int16_t>(r1), static_cast<int16_t>(c2),
          static_cast<int16_t>(r2)};
}

class DataFixture : public ::testing::Test {
 protected:
  DataFixture() {
    engine.SetReaderSettings(formula::ReaderSettings{});
    entry_store.SetChangeNote(
        [this](int column, int row) { engine.Recalc().NoteChangedCell(column, row); });
    editing.erase_cell = [this](int column, int row) { return EraseCell(column, row); };
    editing.erase_range = [this](const cells::CellRange& r) {
      // An erase that fails does not stop the others; the last failure is what comes back, and
      // kStored if there was none.
      entry::StoreOutcome last = entry::StoreOutcome::kStored;
      for (int c = r.first_column; c <= r.last_column; ++c) {
        // EraseCell reads and writes the store, so the rows are listed first and the cursor's walk
        // is over before anything changes.
        std::vector<int> rows;
        store().PositionCursor(c, r.first_row);
        while (store().NextRecord() && store().CursorRow() <= r.last_row)
          if (!cells::IsRun(store().Found().flags)) rows.push_back(store().CursorRow());
        // The walk tests the lower end of the range; the upper end is tested here, so a record
        // above first_row is not erased.
        for (int row : rows)
          if (row >= r.first_row)
            if (const entry::StoreOutcome o = EraseCell(c, row); o != entry::StoreOutcome::kStored)
              last = o;
      }
      return last;
    };
    editing.copy_cell = [this](cells::CellRef from, cells::CellRef to) {
      // A missing source erases the target, so copying a gap does not leave the old value behind.
      const CellContent source = cells.Read(from.column, from.row);
      if (!source.exists) return EraseCell(to.column, to.row);
      // The value goes through the entry rules first; if they refuse it, the flags below are not
      // touched either. A fixed label hands over its text but not its flags.
      const entry::StoreOutcome out = cells.StoreEntry(to.column, to.row, source.AsEntry());
      if (out == entry::StoreOutcome::kStored && store().FindCell(to.column, to.row) &&
          !source.IsFixedLabel()) {
        cells::CellRecord rec = store().FoundRecord();
        // Bits under 0x38FF come from the source and the others stay the target's: target 0x0612
        // and source 0x3034 give 0x0600 | 0x3034 = 0x3634.
        rec.flags = static_cast<uint16_t>((rec.flags & ~0x38FF) | (source.flags & 0x38FF));
        store().WriteRecordAt(store().Found().Position(), rec);
      }
      return out;
    };
  }

  cells::CellStore& store() { return harness.store; }

  // A missing cell counts as erased and is not created. Text becomes an empty label and anything
  // else the number 0, so the cell keeps its kind. The flags change only once the store has
  // succeeded.
  entry::StoreOutcome EraseCell(int column, int row) {
    const CellContent c = cells.Read(column, row);
    if (!c.exists) return entry::StoreOutcome::kStored;
    const entry::StoreOutcome out = cells.StoreEntry(
        column, row, c.IsText() ? entry::EntryValue::Text("'") : entry::EntryValue::Number(0));
    if (out == entry::StoreOutcome::kStored) entry_cells.ChangeFlags(column, row, 0x1000, 0x2000);
    return out;
  }

  // Values as a user types them.
  void Number(int column, int row, double v) {
    // A failed ASSERT leaves this helper only; the test that called it goes on.
    ASSERT_EQ(cells.StoreEntry(column, row, entry::EntryValue::Number(v)),
              entry::StoreOutcome::kStored);
  }
  void Label(int column, int row, const std::string& text) {
    // The apostrophe is put in front here, so callers pass the bare text, and "12" goes in as a
    // label and not as a number.
    ASSERT_EQ(cells.StoreEntry(column, row, entry::EntryValue::Text("'" + text)),
              entry::StoreOutcome::kStored);
  }
  void Special(int column, int row, bool err) {
    ASSERT_EQ(
        cells.StoreEntry(column, row, err ? entry::EntryValue::Err() : entry::EntryValue::NA()),
        entry::StoreOutcome::kStored);
  }
  // Input cells of the program: empty, unprotected, with an input field.
  void InputCells(const cells::CellRange& r) {
    // The index of the attributes is merged into the flags word that the whole range is filled
    // with.
    const int index = store().FindOrAddAttributes(0x2000, 0x4200, 0);
    store().FillRange(static_cast<uint16_t>(0x0400 | 0x1000 | index), r.first_column, r.last_column,
                      r.first_row, r.last_row);
  }
  // A fixed label of the program (kind 3, protected).
  void FixedLabel(int column, int row, const std::string& text) {
    // The fill makes the cell and FindCell makes it the current one, which StoreCellText then
    // writes to. No entry rule is asked, so this also works once protection is switched on.
    store().FillRange(0x0E00, column, column, row, row);
    ASSERT_TRUE(store().FindCell(column, row));
    store().StoreCellText(text);
  }

  // Formulas as a program brings them, in calculation order; Load puts them in the code area.
  void Formula(int column, int row, const std::string& text) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(engine.Compile().CompileFormula(text, column, row, false, bytes), 0) << text;
    // A formula takes two cells: the one that shows the result, and a partner in the same row,
    // kFormulaColumnBase columns further on, under which Load hands over the code.
    store().FillRange(0x0800 | 0x8000, column, column, row, row);
    store().FillRange(0x0400, column + cells::kFormulaColumnBase,
                      column + cells::kFormulaColumnBase, row, row);
    formulas.push_back({column, row, std::move(bytes)});
  }
  void Load() {
    std::vector<formula::LoadedFormula> loaded;
    for (const auto& f : formulas)
      loaded.push_back({f.column + cells::kFormulaColumnBase, f.row, f.bytes});
    ASSERT_TRUE(engine.LoadFormulas(loaded));
    // Formula writes past entry_store, whose change note would report the cells, so the count is
    // set by hand before recalculating.
    engine.Recalc().SetChangedCellCount(formula::Recalculation::kChanged);
    engine.Recalc().Recalculate();
  }

  CellContent At(int column, int row) { return cells.Read(column, row); }
  double Value(int column, int row) {
    // A cell of another kind fails the test but still returns its number field, so the checks
    // after it run as well.
    const CellContent c = At(column, row);
    EXPECT_TRUE(c.IsNumber() && c.IsPlain()) << AddressText(column, row);
    return c.number;
  }
  std::string Text(int column, int row) {
    const CellContent c = At(column, row);
    EXPECT_TRUE(c.IsText()) << AddressText(column, row);
    return c.text;
  }
  // A cell as a short word: a number, 'text, blank, ERR, NA or - for a missing cell.
  std::string Shown(int column, int row) {
    const CellContent c = At(column, row);
    if (!c.exists) return "-";
    // Asked before the value, because an erased number is stored as 0 and would otherwise show as
    // "0".
    if (c.IsBlank()) return "blank";
    if (c.IsErr()) return "ERR";
    if (c.IsNA()) return "NA";
    if (c.IsText()) return "'" + c.text;
    // Six decimals are written and trailing zeros cut: 0.1 goes from "0.100000" to "0.1", and 10
    // from "10.000000" to "10." and then "10". The point stops the cutting, so the zero of 10
    // survives. Differences below the sixth decimal do not show; compare Value for those.
    std::string s = std::to_string(c.number);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  }
  std::vector<std::string> Column(int column, int first_row, int last_row) {
    std::vector<std::string> out;
    for (int r = first_row; r <= last_row; ++r) out.push_back(Shown(column, r));
    return out;
  }

  struct PendingFormula {
    int column, row;
    std::vector<uint8_t> bytes;
  };

  // Members are built in this order, and the engine, the entry cells, the data cells and the
  // address reader are all given the harness's store, so it has to come first. Likewise
  // entry_store needs entry_cells and protection, and cells needs entry_store and editing.
  cells::testing::StoreHarness harness;
  formula::FormulaEngine engine{harness.store};
  entry::EntryCells entry_cells{harness.store, harness.builder};
  entry::ProtectionState protection;
  entry::EntryStore entry_store{entry_cells, protection};
  CellEditing editing;
  DataCells cells{harness.store, entry_store, editing};
  cells::CellAddressReader addresses{harness.store, harness.builder};
  ScriptedScreen screen;
  std::vector<PendingFormula> formulas;
};

}  // namespace sheetrun::data::testing
