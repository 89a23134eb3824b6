// Any bytes as stored formula code, as a program file may carry them: binding, running in every
// mode, unbinding and listing must end, never read or write out of bounds. Code that pushes
// more levels than the value stack holds ends with the stack's internal error, which ends the
// program in order: that is an end too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cells/ValueStack.h"
#include "formula/Decompiler.h"
#include "formula/Evaluator.h"
#include "formula/MapCells.h"
#include "formula/Recalculation.h"
#include "program/InternalError.h"

using namespace sheetrun;
using namespace sheetrun::formula;

namespace {

void Run(const uint8_t* data, size_t size) {
  cells::ValueStack stack;
  MapCells cells;
  cells.SetNumber(1, 1, 2);
  cells.SetText(1, 2, "abc");
  cells.SetFlags(3, 3, cellflag::Formula);
  cells.SetFlags(1, 1, cellflag::Formula);
  CodeArea code;
  // The bytes are split into formulas at each prologue-sized chunk boundary the input names.
  size_t pos = 0;
  while (pos < size) {
    size_t n = 1 + data[pos] % 64;
    ++pos;
    if (pos + n > size) n = size - pos;
    CodePosition at;
    code.Append(std::vector<uint8_t>(data + pos, data + pos + n), at);
    pos += n;
  }
  Evaluator evaluator(stack, cells, code);
  Recalculation recalc(evaluator, code, cells);
  recalc.Recalculate();
  recalc.NoteChangedCell(1, 1);
  recalc.Recalculate();
  if (stack.Top() != 0) std::abort();
  evaluator.UnbindCode();
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0xFC);
  bytes.push_back(0x01);  // 508: leave
  evaluator.EvaluateExpression(bytes);
  if (stack.Top() != 1) std::abort();
  Decompiler lister;
  std::string text;
  lister.DecompileFormula(std::vector<uint8_t>(data, data + size), text);
  lister.DecompileBody(std::vector<uint8_t>(data, data + size), text);
  std::vector<FormulaReference> refs;
  Decompiler::References(std::vector<uint8_t>(data, data + size), refs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Run(data, size);
  } catch (const program::InternalError&) {
  }
  return 0;
}
