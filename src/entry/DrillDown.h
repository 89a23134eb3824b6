#pragma once
// Drill-down: a table assigns macros to ranges of the worksheet; the cells of those ranges are
// marked (CellFlags bit 14). In drill-down mode the pointer keys jump between marked cells, and
// Enter on a marked cell runs the macro of the smallest table entry whose range holds the cell.
// Ctrl+Break ends the mode with the pointer where it stands.
#include <cstdint>
#include <functional>
#include <vector>

#include "cells/CellAddress.h"
#include "cells/CellTypes.h"
#include "entry/EntryCells.h"
#include "entry/GridSearch.h"
#include "entry/InputMode.h"
#include "screen/MovePointer.h"

namespace sheetrun::entry {

// One usable row of the table: its row, and the range its text names.
struct DrillDownEntry {
  int row = 0;
  cells::CellRange range;
};

class DrillDown : public screen::RestrictedMovement {
 public:
  static constexpr int kMsgNoDrillDownCells = 229;
  static constexpr int16_t kOff = 0;
  static constexpr int16_t kSearching = 1;
  static constexpr int16_t kUnderMacro = 99;
  static constexpr int16_t kOnCell = -1;

  // Runs the macro that starts in the cell, as if started from the keyboard.
  using MacroStart = std::function<void(int column, int row)>;
  // The movement area of the current window.
  using AreaSource = std::function<screen::MovementArea()>;

  DrillDown(EntryCells& cells, cells::CellAddressReader& addresses, cells::TextBuilder& builder,
            screen::WindowSet& windows, screen::WorksheetColumns& columns, ModeScreen& screen)
      : cells_(cells),
        addresses_(addresses),
        builder_(builder),
        windows_(windows),
        columns_(columns),
        screen_(screen) {}

  void SetMacroStart(MacroStart start) { macro_start_ = std::move(start); }
  void SetAreaSource(AreaSource area) { area_ = std::move(area); }

  // DrillDownTable: all 0 when none (a loaded worksheet clears it).
  cells::CellRange table{};
  int16_t mode = kOff;

  bool Active() const override { return mode != kOff; }
  Result Move(screen::KeyCode key, bool& end_mode) override;

  // The internal command that sets the table: the old marks go, the new ones are set. nullptr
  // (an empty argument) only removes the marks and ends the mode.
  void SetTable(const cells::CellRange* range);
  // The internal commands that start the mode (under macro control: 99) and end it.
  void StartMode(bool under_macro);
  void EndMode() { mode = kOff; }
  // Forgets the table without touching cells (a worksheet was loaded).
  void ClearTable() { table = {}; }

  // The table's entries: text cells of value state 0 in its first column that name a range.
  std::vector<DrillDownEntry> Entries();
  // The entry for a cell: the smallest range holding it, the upper of equal ones; row 0 if none.
  DrillDownEntry ChooseEntry(int column, int row);
  // Enter on a marked cell: runs the chosen entry's macro when the cell right of it is a text of
  // value state 0. True when a macro was started.
  bool StartMacro(int column, int row);
  bool IsDrillDownCell(int column, int row);

 private:
  struct Probe : GridProbe {
    DrillDown& d;
    explicit Probe(DrillDown& dd) : d(dd) {}
    bool Accepts(int c, int r) override { return d.IsDrillDownCell(c, r); }
    bool SkipsColumn(int c) override { return d.columns_.Show(c) == screen::ColumnShow::kHidden; }
    int LastStoredRow(int c) override { return d.cells_.LastStoredRow(c); }
  };
  void Mark(bool on);
  GridArea Area() const;
  Result Search(GridCell start, int dc, int dr, bool start_counts);

  EntryCells& cells_;
  cells::CellAddressReader& addresses_;
  cells::TextBuilder& builder_;
  screen::WindowSet& windows_;
  screen::WorksheetColumns& columns_;
  ModeScreen& screen_;
  MacroStart macro_start_;
  AreaSource area_;
};

}  // namespace sheetrun::entry
