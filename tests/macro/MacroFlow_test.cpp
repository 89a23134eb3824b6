// The flow of control: subroutines and the stack's limit, {ONERROR}, loops, conditions, the
// arguments a call passes, and the /X commands.
#include <gtest/gtest.h>

#include "macro/MacroRun.h"

namespace sheetrun::macro::testing {
namespace {

class MacroFlow : public MacroRunTest {};

constexpr const char* kRecursion =
    "name sub A60\nA60: '{LET B1,B1+1}{sub}\n"
    "name err A70\nA70: '{LET B2,99}\n";

TEST_F(MacroFlow, FiftyLevelsRunAndTheFiftyFirstOverflows) {
  // \0 is level 1: its subroutine runs at levels 2 to 50.
  MacroRunResult r = Run(std::string("name \\0 A50\nA50: '{sub}\n") + kRecursion, "");
  EXPECT_EQ(r.Stored("B1"), "49");
  EXPECT_EQ(r.Row(1), "Macro Stack Overflow");
  EXPECT_EQ(r.Stored("B2"), "<none>");
  // Caught by {ONERROR}: the branch runs at the level where the push was refused, no deeper.
  MacroRunResult caught =
      Run(std::string("name \\0 A50\nA50: '{ONERROR err,B3}{sub}\n") + kRecursion, "");
  EXPECT_EQ(caught.Stored("B1"), "49");
  EXPECT_EQ(caught.Stored("B2"), "99");
  EXPECT_EQ(caught.Stored("B3"), "Macro Stack Overflow");
  EXPECT_EQ(caught.Row(1).find("Overflow"), std::string::npos);
}

TEST_F(MacroFlow, OnErrorCatchesOneErrorOnly) {
  const std::string source =
      "name \\0 A50\nA50: '{ONERROR err,B1}{NOSUCH}\n"
      "name err A60\nA60: '{LET B2,1}{NOSUCHEITHER}{LET B3,1}\n";
  MacroRunResult r = Run(source, "");
  EXPECT_EQ(r.Stored("B1"), "Error in macro command: A50 {ONERROR err,B1}{NOSUCH}");
  EXPECT_EQ(r.Stored("B2"), "1");
  EXPECT_EQ(r.Row(1), "Error in macro command: A60 {LET B2,1}{NOSUCHEITHER}{LET B3,1}");
  EXPECT_EQ(r.Stored("B3"), "<none>");
  // Three arguments fail; none clears the branch.
  MacroRunResult three = Run("name \\0 A50\nA50: '{ONERROR A60,B1,B2}\n", "");
  EXPECT_EQ(three.Row(1), "Error in macro command: A50 {ONERROR A60,B1,B2}");
  MacroRunResult cleared =
      Run("name \\0 A50\nA50: '{ONERROR A60}{ONERROR}{NOSUCH}\nA60: '{LET B1,1}\n", "");
  EXPECT_EQ(cleared.Stored("B1"), "<none>");
}

TEST_F(MacroFlow, ForLoopsCountAsTheirStepsSay) {
  struct Case {
    const char* loop;
    const char* counter;  // B1 afterwards
    const char* trace;    // B2: the counter of each pass, one digit each
  };
  const Case cases[] = {
      {"{FOR B1,1,3,1,body}", "4", "123"}, {"{FOR B1,3,1,-1,body}", "0", "321"},
      {"{FOR B1,5,1,1,body}", "5", "0"},   {"{FOR B1,1,2,0.5,body}", "2.5", "<frac>"},
      {"{FOR B1,2,2,1,body}", "3", "2"},
  };
  for (const Case& c : cases) {
    const std::string source = std::string("name \\0 A50\nA50: '{LET B2,0}") + c.loop +
                               "{LET B3,1}\nname body A60\nA60: '{LET B2,B2*10+B1}\n";
    MacroRunResult r = Run(source, "");
    EXPECT_EQ(r.Stored("B1"), c.counter) << c.loop;
    if (std::string(c.trace) != "<frac>") {
      EXPECT_EQ(r.Stored("B2"), c.trace) << c.loop;
    }
    // The macro goes on after the loop.
    EXPECT_EQ(r.Stored("B3"), "1") << c.loop;
  }
}

TEST_F(MacroFlow, ForRefusesAZeroStepAndAFullStackOfLoopsOnlyBeeps) {
  MacroRunResult zero =
      Run("name \\0 A50\nA50: '{FOR B1,1,1,0,A60}{LET B3,1}\nA60: '{LET B2,1}\n", "");
  EXPECT_EQ(zero.Row(1), "Error in macro command: A50 {FOR B1,1,1,0,A60}{LET B3,1}");
  EXPECT_EQ(zero.Stored("B2"), "<none>");
  // Eleven loops, each in the body of the one before: the eleventh beeps and the body goes on.
  // The bodies stand a row apart, so that none reads on into the next.
  std::string nested = "name \\0 A50\nA50: '{FOR C1,1,1,1,A52}\n";
  for (int n = 1; n <= 10; ++n) {
    const std::string here = "A" + std::to_string(50 + 2 * n);
    const std::string next = "A" + std::to_string(52 + 2 * n);
    const std::string column(1, static_cast<char>('C' + n));
    nested +=
        here + ": '{LET B" + std::to_string(n) + ",1}{FOR " + column + "1,1,1,1," + next + "}\n";
  }
  nested += "A72: '{LET B20,1}\n";
  MacroRunResult r = Run(nested, "");
  EXPECT_EQ(r.Stored("B10"), "1");  // the tenth loop's body ran its {FOR}, which beeped
  EXPECT_EQ(r.Stored("B20"), "<none>");
  EXPECT_EQ(r.tones.size(), 1u);
}

TEST_F(MacroFlow, ForBreakLeavesTheLoopAndACounterMadeALabelIsAWrongTarget) {
  const std::string source =
      "name \\0 A50\nA50: '{FOR B1,1,9,1,A60}{LET B3,B1}\n"
      "A60: '{LET B2,B1}{IF B1=3}{FORBREAK}\n";
  MacroRunResult r = Run(source, "");
  EXPECT_EQ(r.Stored("B3"), "3");
  // Outside a loop's body it only beeps.
  MacroRunResult outside = Run("name \\0 A50\nA50: '{FORBREAK}{LET B3,1}\n", "");
  EXPECT_EQ(outside.Stored("B3"), "1");
  EXPECT_EQ(outside.tones.size(), 1u);
  MacroRunResult label =
      Run("name \\0 A50\nA50: '{FOR B1,1,3,1,A60}\nA60: '{LET B1,\"x\":s}\n", "");
  EXPECT_EQ(label.Row(1).substr(0, 30), "Target cell is of wrong type: ");
}

TEST_F(MacroFlow, IfGoesOnInTheCellOrAtTheNext) {
  struct Case {
    const char* condition;
    const char* b1;
  };
  const Case cases[] = {
      {"1", "yes"},  {"0", "no"},  {"2>1", "yes"},         {"\"x\"", "no"},       {"@ERR", "no"},
      {"@NA", "no"}, {"((", "no"}, {"\"a\"=\"a\"", "yes"}, {"@IF(1,2,0)", "yes"},
  };
  for (const Case& c : cases) {
    const std::string source = std::string("name \\0 A50\nA50: '{IF ") + c.condition +
                               "}{LET B1,yes}{QUIT}\nA51: '{LET B1,no}\n";
    EXPECT_EQ(Run(source, "").Stored("B1"), c.b1) << c.condition;
  }
}

TEST_F(MacroFlow, BranchDispatchRestartAndReturn) {
  MacroRunResult branch = Run("name \\0 A50\nA50: '{BRANCH A60}{LET B1,1}\nA60: '{LET B2,1}\n", "");
  EXPECT_EQ(branch.Stored("B1"), "<none>");
  EXPECT_EQ(branch.Stored("B2"), "1");
  MacroRunResult dispatch =
      Run("name \\0 A50\nA50: '{DISPATCH C1}\nC1: 'A60\nA60: '{LET B2,1}\n", "");
  EXPECT_EQ(dispatch.Stored("B2"), "1");
  MacroRunResult wrong = Run("name \\0 A50\nA50: '{DISPATCH C1}\nC1: 5\n", "");
  EXPECT_EQ(wrong.Row(1).substr(0, 30), "Target cell is of wrong type: ");
  // A return goes back after the call; {RESTART} forgets the caller.
  MacroRunResult ret =
      Run("name \\0 A50\nA50: '{A60}{LET B1,1}\nA60: '{LET B2,1}{RETURN}{LET B3,1}\n", "");
  EXPECT_EQ(ret.Stored("B1"), "1");
  EXPECT_EQ(ret.Stored("B3"), "<none>");
  MacroRunResult restart =
      Run("name \\0 A50\nA50: '{A60}{LET B1,1}\nA60: '{RESTART}{LET B2,1}\n", "");
  EXPECT_EQ(restart.Stored("B2"), "1");
  EXPECT_EQ(restart.Stored("B1"), "<none>");
}

TEST_F(MacroFlow, DefineBindsOnlyTheArgumentsOfItsOwnCall) {
  const std::string sub = "name sub A60\nA60: '{DEFINE B1,B2:v}\n";
  MacroRunResult bound = Run("name \\0 A50\nA50: '{sub \"hello, you\",2+3}\n" + sub, "");
  EXPECT_EQ(bound.Stored("B1"), "hello, you");
  EXPECT_EQ(bound.Kind("B1"), "label");
  EXPECT_EQ(bound.Stored("B2"), "5");
  // One argument for two: the command fails.
  MacroRunResult fewer = Run("name \\0 A50\nA50: '{sub 1}\n" + sub, "");
  EXPECT_EQ(fewer.Row(1), "Error in macro command: A60 {DEFINE B1,B2:v}");
  // A level started otherwise has no arguments, even when its caller had some.
  MacroRunResult nested =
      Run("name \\0 A50\nA50: '{outer x,y}\nname outer A55\nA55: '{MACSUB sub}\n" + sub, "");
  EXPECT_EQ(nested.Row(1), "Error in macro command: A60 {DEFINE B1,B2:v}");
  EXPECT_EQ(nested.Stored("B1"), "<none>");
  // A text that does not parse for :VALUE is a wrong target.
  MacroRunResult bad = Run("name \\0 A50\nA50: '{sub a,((}\n" + sub, "");
  EXPECT_EQ(bad.Row(1).substr(0, 30), "Target cell is of wrong type: ");
}

TEST_F(MacroFlow, SlashXCommands) {
  MacroRunResult go = Run("name \\0 A50\nA50: '/XGA60~{LET B1,1}\nA60: '{LET B2,1}\n", "");
  EXPECT_EQ(go.Stored("B1"), "<none>");
  EXPECT_EQ(go.Stored("B2"), "1");
  MacroRunResult call =
      Run("name \\0 A50\nA50: '/xcA60~{LET B1,1}\nA60: '{LET B2,1}/XR{LET B3,1}\n", "");
  EXPECT_EQ(call.Stored("B1"), "1");
  EXPECT_EQ(call.Stored("B2"), "1");
  EXPECT_EQ(call.Stored("B3"), "<none>");
  MacroRunResult test = Run("name \\0 A50\nA50: '/XI1>2~{LET B1,1}\nA51: '/XI2>1~{LET B2,1}\n", "");
  EXPECT_EQ(test.Stored("B1"), "<none>");
  EXPECT_EQ(test.Stored("B2"), "1");
  MacroRunResult quit = Run("name \\0 A50\nA50: '{LET B1,1}/XQ{LET B2,1}\n", "");
  EXPECT_EQ(quit.Stored("B2"), "<none>");
  MacroRunResult ask = Run("name \\0 A50\nA50: '/XNHow many, then?~B1~/XLName~~\n", "42~Ann~");
  EXPECT_EQ(ask.Stored("B1"), "42");
  EXPECT_EQ(ask.Stored("A1"), "Ann");  // an empty location is the pointer's cell
  MacroRunResult other = Run("name \\0 A50\nA50: '/XZ{LET B1,1}\n", "");
  EXPECT_EQ(other.Stored("B1"), "<none>");
  EXPECT_EQ(other.tones.size(), 1u);
}

TEST_F(MacroFlow, ACallerWhoseCellChangedGoesOnAtItsNextCell) {
  // The subroutine rewrites its caller's cell shorter than where the caller stood.
  const std::string source =
      "name \\0 A50\nA50: '{LET B9,0}{A60}{LET B1,1}\nA51: '{LET B2,1}\n"
      "A60: '{LET A50,\"x\":s}\n";
  MacroRunResult r = Run("unprotect A50\n" + source, "");
  EXPECT_EQ(r.Stored("B1"), "<none>");
  EXPECT_EQ(r.Stored("B2"), "1");
}

}  // namespace
}  // namespace sheetrun::macro::testing

namespace sheetrun::macro::testing {
namespace {

class MacroReferences : public MacroRunTest {};

// Rows inserted above a running macro move the cell it reads: its frame is a stored reference,
// adjusted with every other kept address. (The shell command of {SYSTEM} does the adjusting here,
// as an insert of one row above row 50 would.)
TEST_F(MacroReferences, AnInsertAboveARunningMacroMovesItsFrame) {
  const Setup insert = [](app::Runtime& runtime, host::MemoryHost&) {
    app::Session& session = runtime.Worksheet();
    session.Macro().Hooks().run_shell_command = [&session](const std::string&) {
      session.References().Adjust([](cells::CellRange& r) {
        if (r.first_row >= 50) ++r.first_row;
        if (r.last_row >= 50) ++r.last_row;
      });
      return 0;
    };
  };
  // After the command the macro reads on at the same place of the moved cell.
  MacroRunResult r =
      Run("name \\0 A50\nA50: '{SYSTEM x}{LET B2,1}\nA51: '{LET B4,1}{LET B3,1}\n"
          "A70: '{LET B5,1}\n",
          "", insert);
  EXPECT_EQ(r.Stored("B2"), "<none>");
  EXPECT_EQ(r.Stored("B4"), "<none>");
  EXPECT_EQ(r.Stored("B3"), "1");
  // The error branch moves too.
  MacroRunResult branch =
      Run("name \\0 A50\nA50: '{ONERROR A69}{SYSTEM x}\nA51: '{ONERROR A69}{SYSTEM x}{NOSUCH}\n"
          "A69: '{LET B6,1}\nA70: '{LET B5,1}\n",
          "", insert);
  EXPECT_EQ(branch.Stored("B5"), "1");
  EXPECT_EQ(branch.Stored("B6"), "<none>");
}

}  // namespace
}  // namespace sheetrun::macro::testing
