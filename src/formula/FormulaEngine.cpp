#include "formula/FormulaEngine.h"

#include "cells/TextBuilder.h"
#include "formula/Opcodes.h"

namespace sheetrun::formula {

FormulaEngine::FormulaEngine(cells::CellStore& store, EvalEnvironment env)
    : store_(store),
      cells_(store),
      settings_(env.readers),
      evaluator_(store.Builder().Stack(), cells_, code_, std::move(env)),
      compiler_(cells_, settings_),
      typed_(evaluator_, compiler_),
      recalc_(evaluator_, code_, cells_) {
  cells_.SetEvaluator(&evaluator_);
  recalc_.UseDependents(true);
}

bool FormulaEngine::LoadFormulas(std::span<const LoadedFormula> formulas) {
  // The formulas loaded before may have been bound: their operands' places would otherwise be
  // written back into the new code by the next unbinding.
  evaluator_.ForgetBinding();
  code_.Clear();
  recalc_.CodeChanged();
  for (const LoadedFormula& f : formulas) {
    const auto& c = f.code;
    // The code must start with the prologue of its own cell and end where its skip word says.
    if (c.size() < 7) return false;
    uint16_t o = static_cast<uint16_t>(c[0] | (c[1] << 8));
    uint16_t skip = static_cast<uint16_t>(c[5] | (c[6] << 8));
    int row = static_cast<int16_t>(c[3] | (c[4] << 8));
    bool ok = (o == op::Prologue || o == op::IntPrologue) &&
              c[2] + 1 + cells::kFormulaColumnBase == f.column && row == f.row &&
              7u + (skip & 0x3FFF) == c.size() && !(skip & 0x4000);
    // Stored code names cells by address only; every instruction must hold together.
    for (size_t pc = 0; ok && pc < c.size();) {
      if (pc + 2 > c.size()) {
        ok = false;
        break;
      }
      uint16_t op = static_cast<uint16_t>(c[pc] | (c[pc + 1] << 8));
      size_t n = OperandSize(op, c.data() + pc + 2, c.size() - pc - 2);
      if (n == SIZE_MAX || KindOf(op) == OperandKind::CellPosition || op == op::End ||
          op == op::Eof || (pc > 0 && KindOf(op) == OperandKind::Prologue))
        ok = false;
      pc += 2 + n;
    }
    CodePosition at;
    if (!ok || !code_.Append(c, at)) {
      code_.Clear();
      return false;
    }
    if (!store_.FindCell(f.column, f.row)) {
      code_.Clear();
      return false;
    }
    cells::CellRecord r = store_.FoundRecord();
    r.SetWord(0, static_cast<uint16_t>(c.size()));
    r.SetWord(2, at.offset);
    r.SetWord(3, at.page);
    store_.WriteRecordAt(store_.Found().Position(), r);
  }
  // The index of which formulas read which cells is taken while the code names cells by address;
  // the code is bound now rather than at the first recalculation, which then costs what every
  // later one does.
  recalc_.CodeChanged(true);
  evaluator_.BindCode();
  return true;
}

}  // namespace sheetrun::formula
