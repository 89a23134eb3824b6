// Any text typed as an entry: compiling and evaluating it must end with a value or an error
// position, never a crash or a write past the value stack or the text area; compiled text must
// list back to text that compiles to the same code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cells/ValueStack.h"
#include "formula/Compiler.h"
#include "formula/Decompiler.h"
#include "formula/Evaluator.h"
#include "formula/MapCells.h"
#include "formula/TextEvaluator.h"

using namespace sheetrun;
using namespace sheetrun::formula;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 240) return 0;  // typed entries are at most 240 characters
  static cells::ValueStack stack;
  static MapCells cells = [] {
    MapCells c;
    c.SetNumber(1, 1, 2);
    c.SetText(1, 2, "abc");
    c.SetLong(2, 1, 7);
    c.SetState(2, 2, ValueState::NA);
    c.SetName("TAB", 1, 1, 2, 3);
    return c;
  }();
  static CodeArea code;
  static ReaderSettings settings;
  static Evaluator evaluator(stack, cells, code);
  static Compiler compiler(cells, settings);
  static TextEvaluator typed(evaluator, compiler);
  std::string text(reinterpret_cast<const char*>(data), size);

  stack.SetTop(0);
  auto& l = stack.Push();
  l.type = cells::ValueType::kText;
  l.start = 0;
  l.word = static_cast<int16_t>(text.size());
  std::copy(text.begin(), text.end(), stack.Area().data());
  typed.EvaluateText();
  if (stack.Top() != 1) std::abort();

  std::vector<uint8_t> first, second;
  if (compiler.CompileFormula(text, 3, 3, false, first) == 0) {
    Decompiler lister;
    std::string listed;
    if (lister.DecompileFormula(first, listed)) {
      if (compiler.CompileFormula(listed, 3, 3, false, second) != 0) std::abort();
      if (first != second) std::abort();
    }
  }
  return 0;
}
