#pragma once
// The formula engine of one run, wired together over the cell store: the code area, the
// evaluator, the compiler, typed-text evaluation and recalculation. The program loader hands it
// the compiled formulas of the program file; cell entry, macros and commands use its parts.
#include <cstdint>
#include <span>
#include <vector>

#include "cells/CellStore.h"
#include "cells/RowShift.h"
#include "formula/CodeArea.h"
#include "formula/CodeRows.h"
#include "formula/Compiler.h"
#include "formula/Evaluator.h"
#include "formula/Recalculation.h"
#include "formula/StoreCells.h"
#include "formula/TextEvaluator.h"

namespace sheetrun::formula {

// One formula as the program file carries it: the key column of its formula record (worksheet
// key + 536), its row and its stored code (prologue and body).
struct LoadedFormula {
  int column = 0;
  int row = 0;
  std::span<const uint8_t> code;
};

class FormulaEngine {
 public:
  FormulaEngine(cells::CellStore& store, EvalEnvironment env = {});

  // Puts the formulas, in calculation order, into the code area and writes each formula
  // record's code length, offset and page. False (and an empty code area) when a formula does
  // not belong to its record or its code does not hold together.
  bool LoadFormulas(std::span<const LoadedFormula> formulas);

  // Rows inserted or deleted: the code goes back to its address form and every row reference in
  // it follows the rows.
  CodeRowsResult AdjustRows(const cells::RowShift& shift) {
    cells_.ReturnToAddressForm();
    recalc_.CodeChanged();
    return AdjustCodeRows(code_, shift);
  }
  // The formulas in their stored form, as a program file carries them.
  std::vector<StoredCode> StoredFormulas() {
    cells_.ReturnToAddressForm();
    return StoredCodeOf(code_);
  }

  CellAccess& Cells() { return cells_; }
  // The range-name table that names in typed formulas and in @@ and the like are looked up in.
  void SetNameLookup(cells::RangeNameLookup* names) { cells_.SetNameLookup(names); }
  // What @CELL and @CELLPOINTER read of the worksheet's display and files.
  void SetSheetFacts(StoreCells::SheetFacts facts) { cells_.SetSheetFacts(std::move(facts)); }
  CodeArea& Code() { return code_; }
  Evaluator& Eval() { return evaluator_; }
  Compiler& Compile() { return compiler_; }
  TextEvaluator& Typed() { return typed_; }
  Recalculation& Recalc() { return recalc_; }
  // The number, date and time settings that typed entries and @VALUE, @DATEVALUE and
  // @TIMEVALUE follow (from the worksheet settings).
  void SetReaderSettings(const ReaderSettings& s) {
    settings_ = s;
    evaluator_.Environment().readers = s;
  }
  const ReaderSettings& Readers() const { return settings_; }

 private:
  cells::CellStore& store_;
  StoreCells cells_;
  CodeArea code_;
  ReaderSettings settings_;
  Evaluator evaluator_;
  Compiler compiler_;
  TextEvaluator typed_;
  Recalculation recalc_;
};

}  // namespace sheetrun::formula
