/*
 * Typed text goes through Eval, which puts it on the value stack, lets the typed-text evaluator
 * replace it with its value and then empties the stack. Formulas that must live in a cell go
 * through AddFormula, which appends their code to the code area and stores its position in the
 * cell's record; RunAll then executes that area from its start. Both ways share one stack and one
 * map of cells, so a test fills its cells before it evaluates. The clock and the random source are
 * fixed, which keeps results repeatable.
 */
#pragma once
// A small worksheet for the formula tests: a value stack, cells over a map, a code area, the
// evaluator, the compiler and the typed-text evaluator, with helpers to evaluate typed text and
// to add compiled formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "cells/ValueStack.h"
#include "formula/Compiler.h"
#include "formula/Evaluator.h"
#include "formula/MapCells.h"
#include "formula/TextEvaluator.h"
#include "formula/ValueOps.h"

namespace sheetrun::formula::testing {

// A value as the tests compare it: its type and, by type, its number or text.
struct Shown {
  // Starts as ERR, so a value that nothing has filled in does not pass for a number.
  cells::ValueType type = cells::ValueType::kERR;
  double number = 0;
  std::string text;
};

// Used for failure messages; std::to_string prints six decimals, so two values that fail the finer
// comparison can still look alike.
inline std::string Describe(const Shown& s) {
  switch (s.type) {
    case cells::ValueType::kInteger:
      return "Integer " + std::to_string(s.number);
    case cells::ValueType::kLong:
      return "Long " + std::to_string(s.number);
    case cells::ValueType::kReal:
      return "Real " + std::to_string(s.number);
    case cells::ValueType::kText:
      return "Text \"" + s.text + "\"";
    case cells::ValueType::kNA:
      return "NA";
    case cells::ValueType::kERR:
      return "ERR";
    default:
      return "other";
  }
}

class FormulaFixture : public ::testing::Test {
 protected:
  FormulaFixture()
      : evaluator(stack, cells, code, Environment()),
        compiler(cells, settings),
        typed(evaluator, compiler) {}

  static EvalEnvironment Environment() {
    EvalEnvironment env;
    env.now = [](int& y, int& mo, int& d, int& h, int& mi, int& s) {
      y = 1995, mo = 6, d = 15, h = 12, mi = 30, s = 0;
    };
    env.random = [] { return 0.25; };
    return env;
  }

  // The value of typed text; the error position when it does not compile.
  Shown Eval(const std::string& text, int* error = nullptr) {
    stack.SetTop(0);
    // The level describes the text by offset and length, while the characters go to the start of
    // the stack's text area. Emptying the stack first is what makes offset 0 free to overwrite.
    // The length is cast to 16 bits, so the text must stay below 32768 characters.
    cells::ValueLevel& l = stack.Push();
    l.type = cells::ValueType::kText;
    l.start = 0;
    l.word = static_cast<int16_t>(text.size());
    std::copy(text.begin(), text.end(), stack.Area().data());
    int e = typed.EvaluateText();
    if (error) *error = e;
    // The text level must have been replaced by exactly one result, also when the text does not
    // compile, because Top reads that level next.
    EXPECT_EQ(stack.Top(), 1) << text;
    Shown s = Top();
    stack.SetTop(0);
    return s;
  }

  Shown Top() const {
    Shown s;
    const auto& l = stack.TopLevel();
    // Two stack types both count as a real here, so the tables need to name only kReal.
    s.type = l.type == cells::ValueType::kRealInRegister ? cells::ValueType::kReal : l.type;
    if (l.IsText())
      s.text = std::string(stack.TopText());
    else
      s.number = values::NumberOf(l);
    return s;
  }

  Shown Cell(int column, int row) {
    CellRecordView r;
    std::string text;
    Shown s;
    // A cell that does not exist reads as Integer 0. Existing cells never give Integer, so the
    // type tells the two apart.
    if (!cells.Get(column, row, r, &text)) {
      s.type = cells::ValueType::kInteger;
      return s;
    }
    // The state is looked at before the kind: an ERR or NA record is reported as such whatever
    // kind its flags carry.
    switch (r.State()) {
      case ValueState::Err:
        s.type = cells::ValueType::kERR;
        return s;
      case ValueState::NA:
        s.type = cells::ValueType::kNA;
        return s;
      default:
        break;
    }
    if (r.Kind() == CellKind::Number)
      s.type = cells::ValueType::kReal, s.number = r.Number();
    else if (r.Kind() == CellKind::LongInteger)
      s.type = cells::ValueType::kLong, s.number = r.LongValue();
    else
      s.type = cells::ValueType::kText, s.text = text;
    return s;
  }

  // Adds a formula for a cell at the end of the calculation order.
  void AddFormula(int column, int row, const std::string& text, bool integer = false) {
    std::vector<uint8_t> bytes;
    // On failure this returns before any cell is changed, but the calling test carries on.
    ASSERT_EQ(compiler.CompileFormula(text, column, row, integer, bytes), 0) << text;
    CodePosition at;
    ASSERT_TRUE(code.Append(bytes, at));
    cells.SetFlags(column, row, cellflag::Formula);
    // The formula record: code length, offset and page.
    uint8_t payload[8] = {static_cast<uint8_t>(bytes.size()),
                          static_cast<uint8_t>(bytes.size() >> 8),
                          0,
                          0,
                          static_cast<uint8_t>(at.offset),
                          static_cast<uint8_t>(at.offset >> 8),
                          static_cast<uint8_t>(at.page),
                          static_cast<uint8_t>(at.page >> 8)};
    // The record lies 536 columns to the right of its cell, so a formula in column 7 has it in
    // column 543. Each payload field is stored low byte first: a code length of 300 becomes 44, 1.
    cells.SetRecord(column + 536, row, 0x0400, payload);
    formulaAt[{column, row}] = at;
  }

  // Runs every formula (compute-all mode).
  void RunAll() {
    stack.SetTop(0);
    evaluator.BindCode();
    evaluator.RunCodeArea(code.Start(), EvalMode::ComputeAll);
    EXPECT_EQ(stack.Top(), 0);
  }

  // The order of these members matters: they are constructed as declared, so the stack, cells,
  // code and settings exist before the evaluator and compiler receive them, and typed follows
  // because it takes both.
  cells::ValueStack stack;
  MapCells cells;
  CodeArea code;
  ReaderSettings settings;
  Evaluator evaluator;
  Compiler compiler;
  TextEvaluator typed;
  std::map<std::pair<int, int>, CodePosition> formulaAt;
};

using cells::ValueLevel;
using VT = cells::ValueType;

// One row of a table. The type must match exactly, so Integer 7 and Real 7 differ; NA and ERR rows
// need neither number nor str.
struct Expect {
  const char* text;
  VT type;
  double number = 0;
  const char* str = "";
};

// Checks a table of typed formulas against their values.
#define EXPECT_FORMULAS(cases)                                                               \
  for (const auto& c : cases) {                                                              \
    Shown got = Eval(c.text);                                                                \
    Shown want{c.type, c.number, c.str};                                                     \
    bool same = got.type == want.type && (got.type == VT::kText ? got.text == want.text      \
                                          : got.type == VT::kNA || got.type == VT::kERR      \
                                              ? true                                         \
                                              : std::fabs(got.number - want.number) <=       \
                                                    1e-9 * std::fabs(want.number) + 1e-12);  \
    EXPECT_TRUE(same) << c.text << ": got " << Describe(got) << ", want " << Describe(want); \
  }

}  // namespace sheetrun::formula::testing
