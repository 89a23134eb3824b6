#include "app/FixedText.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"
#include "formula/FormulaEngine.h"

namespace sheetrun::app {
namespace {

// @STRING evaluated by the engine with the run's formatting hook, as Session wires it.
class StringThroughTheDisplay : public ::testing::Test {
 protected:
  StringThroughTheDisplay() {
    engine.Eval().Environment().format_fixed = [this](double x, int decimals, std::string& out) {
      fixed.Format(x, decimals, out);
    };
  }
  std::string Evaluate(const std::string& formula) {
    harness.builder.PushText(formula);
    EXPECT_EQ(engine.Typed().EvaluateText(), 0) << formula;
    std::string text(harness.stack.TopText());
    harness.stack.Pop();
    return text;
  }

  cells::testing::StoreHarness harness;
  formula::FormulaEngine engine{harness.store};
  screen::FormatSettings settings;
  FixedText fixed{settings};
};

TEST_F(StringThroughTheDisplay, FixedDecimalsWithoutLeadingBlanks) {
  const struct {
    const char* formula;
    const char* text;
  } cases[] = {
      {"@STRING(1234.567,2)", "1234.57"},
      {"@STRING(1234.567,0)", "1235"},
      {"@STRING(-0.5,3)", "-0.500"},
      {"@STRING(0,1)", "0.0"},
      {"@STRING(2/3,15)", "0.666666666666667"},
      // Rounded from the number's 15 digits as the display rounds, not from its binary form.
      {"@STRING(2.675,2)", "2.68"},
  };
  for (const auto& c : cases) EXPECT_EQ(Evaluate(c.formula), c.text) << c.formula;
}

TEST_F(StringThroughTheDisplay, TheWorksheetsDecimalPointAndNoThousands) {
  settings.decimal_point_char = ',';
  settings.thousands_char = '.';
  EXPECT_EQ(Evaluate("@STRING(1234567.891,2)"), "1234567,89");
}

TEST_F(StringThroughTheDisplay, ANumberWiderThanTheFieldIsStillWritten) {
  // 2^150 has 46 digits, more than the 40 positions: its exact digits rather than stars.
  EXPECT_EQ(Evaluate("@STRING(2^150,0)"), "1427247692705959881058285969449495136382746624");
}

}  // namespace
}  // namespace sheetrun::app
