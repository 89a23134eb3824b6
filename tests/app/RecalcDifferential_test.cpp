// Recalculation by the dependents index against the check-mode pass that walks every formula:
// random applications (chains, ranges read by @functions, circles that iterate, volatile
// functions, a link to the application's own data file, a macro) are run twice through the whole
// program with the same random keys (entries in automatic and manual mode, F9, rows inserted and
// deleted, Copy, Move, Range Erase, Value, DeOvr, Data Fill, saves and Link-Refresh), once each
// way, and every cell must hold the same after every step.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/HostOptions.h"
#include "app/KeyScript.h"
#include "app/Runtime.h"
#include "host/memory/MemoryHost.h"
#include "maker/AppSource.h"
#include "maker/ProgramBuilder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/MenuSection.h"
#include "program/ProgramSectionWriter.h"

namespace sheetrun::app {
namespace {

constexpr int kRows = 18;                   // the formulas' rows
constexpr const char* kColumns = "BCDEFG";  // the formulas' columns; A holds input cells

class Random {
 public:
  // An acyclic sheet reads only cells before the formula's own (and the inputs): there a result
  // that comes out as it was stops the run of what reads it.
  Random(uint32_t seed, bool acyclic) : engine_(seed), acyclic_(acyclic) {}
  int Below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  std::string Column() { return std::string(1, kColumns[Below(6)]); }
  std::string Row() { return std::to_string(1 + Below(kRows)); }
  // Any cell of the sheet, or mostly an input cell.
  std::string Cell() { return std::string(1, static_cast<char>('A' + Below(7))) + Row(); }
  std::string Input() { return OneIn(5) ? Cell() : "A" + Row(); }
  // A cell that a formula at (column, row) reads: mostly one before it, so that the sheet has
  // long chains and only now and then a circle.
  std::string Before(int column, int row) {
    if (acyclic_ && column == 1 && row == 1) return "A" + Row();
    if (!acyclic_ && (OneIn(12) || (column == 1 && row == 1))) return Cell();
    const int r = 1 + Below(row);
    const int c = r < row ? Below(7) : Below(column);
    return std::string(1, static_cast<char>('A' + c)) + std::to_string(r);
  }
  std::string RangeBefore(int row) {
    if (acyclic_) {
      if (row == 1) return "A1..A" + Row();
      const int r1 = 1 + Below(row - 1), r2 = std::min(row - 1, r1 + Below(6));
      const int c1 = Below(3), c2 = c1 + Below(3);
      return std::string(1, static_cast<char>('A' + c1)) + std::to_string(r1) + ".." +
             std::string(1, static_cast<char>('A' + c2)) + std::to_string(r2);
    }
    const int c1 = Below(3), c2 = c1 + Below(3);
    const int r1 = 1 + Below(row), r2 = std::min(row, r1 + Below(6));
    if (OneIn(10)) return Range();
    return std::string(1, static_cast<char>('A' + c1)) + std::to_string(r1) + ".." +
           std::string(1, static_cast<char>('A' + c2)) + std::to_string(r2);
  }
  std::string Range() {
    const int c1 = Below(7), c2 = std::min(6, c1 + Below(3));
    const int r1 = 1 + Below(kRows), r2 = r1 + Below(6);
    return std::string(1, static_cast<char>('A' + c1)) + std::to_string(r1) + ".." +
           std::string(1, static_cast<char>('A' + c2)) + std::to_string(r2);
  }
  std::string Number() { return std::to_string(Below(40) - 5); }

 private:
  std::mt19937 engine_;
  bool acyclic_;
};

std::string RandomFormula(Random& r, int column, int row) {
  const auto cell = [&] { return r.Before(column, row); };
  const auto range = [&] { return r.RangeBefore(row); };
  switch (r.Below(14)) {
    case 0:
      return "+" + cell();
    case 1:
      return "+" + cell() + "*2+" + cell();
    case 2:
      return "@SUM(" + range() + ")";
    case 3:
      return "@MAX(" + range() + ")-@MIN(" + range() + ")";
    case 4:
      return "@COUNT(" + range() + ")+" + cell();
    case 5:
      return "@IF(" + cell() + ">5," + cell() + "," + cell() + "-1)";
    case 6:
      return "@ROUND(" + cell() + "/3,1)";
    case 7:
      return "@ROUND(@RAND*100,0)+" + cell();
    case 8:
      return "@INDEX(" + range() + ",0,0)+@AVG(" + range() + ")";
    case 9:
      return "+<<APP>>" + r.Cell();
    case 10:
      return r.Number();
    case 11:
      return "+" + cell() + "+" + cell() + "+" + cell();
    case 12:
      return "@ISERR(" + cell() + ")+@ABS(" + cell() + ")";
    default:
      return "@SUM(" + range() + ")/@MAX(1,@COUNT(" + range() + "))";
  }
}

std::string RandomSource(Random& r) {
  std::string s = "input A1..A" + std::to_string(kRows) + "\n";
  if (r.OneIn(2)) s += "set iterations = " + std::to_string(2 + r.Below(4)) + "\n";
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= 6; ++column)
      if (!r.OneIn(5))
        s += std::string(1, kColumns[column - 1]) + std::to_string(row) + ": " +
             RandomFormula(r, column, row) + "\n";
  s += "input " + r.Column() + std::to_string(kRows + 1) + ".." + r.Column() +
       std::to_string(kRows + 3) + "\n";
  s += "name \\A J1\nJ1: '{LET " + r.Cell() + "," + r.Number() + "}{RECALC " + r.Range() +
       "}{LET A" + r.Row() + "," + r.Number() + "}\n";
  return s;
}

// Keys for one step of what a user does.
std::string RandomStep(Random& r, bool& saved) {
  const std::string go = "{GOTO}" + r.Input() + "~";
  switch (r.Below(20)) {
    case 0:
      return "{CALC}";
    case 1: {
      // More entries than the table of changed cells holds, or fewer, under manual recalculation.
      std::string keys = "/WGRM";
      const int n = r.OneIn(2) ? 1 + r.Below(8) : 28 + r.Below(8);
      for (int i = 0; i < n; ++i) keys += "{GOTO}" + r.Input() + "~" + r.Number() + "~";
      return keys + (r.OneIn(3) ? "/WGRA" : "{CALC}/WGRA");
    }
    case 2:
      return "{GOTO}A" + r.Row() + "~/WIR~";
    case 3:
      return "{GOTO}A" + r.Row() + "~/WDR~";
    case 4:
      return "/C" + r.Cell() + "~" + r.Cell() + "~";
    case 5:
      return "/M" + r.Cell() + "~" + r.Cell() + "~";
    case 6:
      return "/RE" + r.Cell() + "~";
    case 7:
      return "/RV" + r.Range() + "~" + r.Cell() + "~";
    case 8:
      return "/RD" + r.Range() + "~";
    case 9:
      return "/DF" + r.Range() + "~" + r.Number() + "~1~100~";
    case 10: {
      const std::string keys = saved ? "/FS~R/FAL" : "/FS~/FAL";
      saved = true;
      return keys;
    }
    case 11:
      return "{ALT+A}";
    case 12:
      return go + "{EDIT}{BACKSPACE}" + std::to_string(r.Below(9)) + "~";
    default:
      return go + r.Number() + "~";
  }
}

std::string MakeImage(const std::string& text, std::string& error) {
  maker::AppSource source;
  maker::SourceError problem;
  maker::BuiltProgram built;
  if (!maker::ReadSource(text, source, problem) ||
      !maker::BuildProgram(source, true, built, problem)) {
    error = problem.message;
    return {};
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  program::WriteMenuSection(file, built.menus);
  program::WriteProgramSection(file, built.section);
  file.Flush();
  return std::string(bytes->begin(), bytes->end());
}

// The cells after every step of a run, recalculating one way or the other.
std::vector<std::string> CellsAfterEachStep(const std::string& image,
                                            const std::vector<std::string>& steps,
                                            bool by_dependents) {
  auto owned = std::make_unique<host::MemoryHost>();
  host::MemoryHost* host = owned.get();
  host->Screen().SetRows(25);
  host->Files().AddFile("C:\\APP.EXE", image);
  Runtime runtime(std::move(owned), host, HostOptions{}, program::BuildSettings{"APP", false});
  runtime.SetOwnExecutable("C:\\APP.EXE");
  std::vector<std::string> snapshots;
  runtime.StartUp().Hooks().main_loop = [&] {
    start::MainLoop& loop = runtime.Worksheet().Loop();
    loop.Hooks().load_program();
    // The other way is the interpreter alone: a check-mode pass, every formula interpreted.
    runtime.Worksheet().Engine().Recalc().UseDependents(by_dependents);
    runtime.Worksheet().Engine().Eval().UsePlans(by_dependents);
    runtime.Random().Seed(20240611);
    for (const std::string& step : steps) {
      TypeKeyScript(ParseKeyScript(step).keys, host->Keys());
      while (!host->Keys().ScriptDone()) loop.Turn();
      std::ostringstream cells;
      runtime.WriteCells(cells);
      snapshots.push_back(cells.str());
    }
    runtime.End().End();
  };
  runtime.Run("");
  return snapshots;
}

// The first line where two dumps differ, side by side.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string la, lb;
  while (true) {
    const bool ha = static_cast<bool>(std::getline(x, la));
    const bool hb = static_cast<bool>(std::getline(y, lb));
    if (!ha && !hb) return "";
    if (!ha || !hb || la != lb)
      return "index: " + (ha ? la : "<none>") + "\npass:  " + (hb ? lb : "<none>");
  }
}

class RecalcDifferential : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RecalcDifferential, TheIndexAndThePlansGiveEveryValueTheInterpretedCheckModePassGives) {
  Random r(GetParam(), GetParam() % 2 == 0);
  const std::string source = RandomSource(r);
  std::string error;
  const std::string image = MakeImage(source, error);
  ASSERT_FALSE(image.empty()) << error << "\n" << source;
  bool saved = false;
  std::vector<std::string> steps;
  // Each step ends with Escapes: a refused command's message, or a prompt that a random address
  // left open, is put away before the next step.
  for (int i = 0; i < 40; ++i) steps.push_back(RandomStep(r, saved) + "{ESC 4}");

  const std::vector<std::string> by_index = CellsAfterEachStep(image, steps, true);
  const std::vector<std::string> by_pass = CellsAfterEachStep(image, steps, false);
  ASSERT_EQ(by_index.size(), steps.size()) << steps[std::min(by_index.size(), steps.size() - 1)];
  ASSERT_EQ(by_pass.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    ASSERT_EQ(by_index[i], by_pass[i]) << "after step " << i << ": " << steps[i] << "\n"
                                       << FirstDifference(by_index[i], by_pass[i]) << "\n"
                                       << source;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RecalcDifferential, ::testing::Range(1u, 121u));

}  // namespace
}  // namespace sheetrun::app
