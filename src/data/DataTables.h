#pragma once
// Data tables: how formulas answer changing inputs. Each value of the table's first column
// (and, for a two-way table, each value of its first row) is put into an input cell, the
// worksheet is recalculated, and the formulas' results are written into the table. The single
// table keeps its input cells as settings; up to nine stored tables name theirs in label cells
// beside them (left of the second row, and above the second column for a two-way table).
#include <functional>
#include <optional>

#include "cells/CellAddress.h"
#include "data/DataCells.h"
#include "data/DataScreen.h"
#include "data/DataSettings.h"
#include "formula/Recalculation.h"
#include "formula/TextEvaluator.h"

namespace sheetrun::data {

class DataTables {
 public:
  static constexpr int kMenu = 23;
  static constexpr int kMsgMaximum = 184;      // "Maximum of 10 Data Tables"
  static constexpr int kMsgRange = 185;        // "Enter Range for the Table"
  static constexpr int kMsgTooSmall = 186;     // "Table is not large enough"
  static constexpr int kMsgLabelCell = 187;    // (a blank) and the cell's address
  static constexpr int kMsgNotInTable = 188;   // "Cell Pointer is not in a Data Table"
  static constexpr int kMsgInvalidCell = 189;  // "Table substitution cell Invalid "
  static constexpr int kMsgInput1 = 257;       // "Enter Input Cell 1"
  static constexpr int kMsgInput2 = 258;       // "Enter Input Cell 2"

  struct Parts {
    DataCells& cells;
    DataScreen& screen;
    TableList& tables;
    formula::Recalculation& recalc;
    formula::TextEvaluator& text_evaluator;
    cells::CellAddressReader& addresses;
  };
  explicit DataTables(const Parts& parts) : p_(parts) {}

  // Menu 23 until a choice is carried out (true) or Esc (false).
  bool Run();
  // F8: fills the table the cell pointer is in, else the single table.
  void Recompute();

  // The table F8 fills with the pointer on this cell: its index in the list, or none.
  std::optional<int> ChooseTable(cells::CellRef at) const;
  // Fills one table of the list; false when it could not (a message was shown).
  bool Fill(int index);

 private:
  bool Define(int choice);
  // Asks for the single table's input cells; false after Esc.
  bool AskInputCells(TableKind kind, cells::CellRef& input1, cells::CellRef& input2);
  // The input cell a stored table names in a label cell; false (MsgNo 189 shown) when it names
  // none.
  bool LabelledInput(int column, int row, cells::CellRef& input);
  // The result of a table's formula cell after the recalculation.
  entry::EntryValue FormulaResult(int column, int row);

  Parts p_;
};

}  // namespace sheetrun::data
