// Graph lines of an application source: what they make in the program, what is refused, and the
// listing that makes the same program again.
#include "maker/GraphSource.h"

#include <gtest/gtest.h>

#include <array>

#include "graph/NamedGraphs.h"
#include "maker/AppSource.h"
#include "maker/Lister.h"
#include "maker/ProgramBuilder.h"
#include "program/ProgramCells.h"
#include "program/StateImage.h"

namespace sheetrun::maker {
namespace {

namespace st = program::state_offset;

// The lines act in order on one current graph. "graph name" keeps a copy of it as it stands, so
// zeta holds the bar settings, and after the reset ALPHA holds the pie that also stays current. In
// this raw string the legend has two backslashes, which the source reader turns into one.
constexpr const char* kSource = R"(A1: 'North
B1: 10
set title-first = "From the settings"
graph type bar
graph x A1..A3
graph range a B1..B3
graph labels a C1..C3 above
graph format all symbols
graph legend a "\\B1"
graph scale y manual 0 250
graph scale y format C0
graph scale x indicator no
graph grid both
graph colour yes
graph skip 2
graph name zeta
graph reset
graph type pie
graph range a B1..B3
graph title second "Current"
graph name ALPHA
)";

bool Build(std::string_view text, BuiltProgram& built, SourceError& error) {
  AppSource source;
  return ReadSource(text, source, error) && BuildProgram(source, false, built, error);
}

// Copies the fixed-size graph block out of the state and decodes it. The current titles are not
// looked for here: the test reads them from the string slots.
graph::GraphSettings CurrentGraph(const program::StateImage& state) {
  std::array<uint8_t, graph::GraphSettings::kBlockSize> block{};
  std::copy_n(state.Bytes().begin() + st::kGraphSettings, block.size(), block.begin());
  graph::GraphSettings s;
  s.DecodeBlock(block);
  return s;
}

TEST(GraphSource, LinesMakeTheCurrentGraphAndNamedGraphsInNameOrder) {
  BuiltProgram built;
  SourceError error;
  ASSERT_TRUE(Build(kSource, built, error)) << error.line << ": " << error.message;
  const program::ProgramSection& p = built.section;
  const graph::GraphSettings current = CurrentGraph(p.state);
  EXPECT_EQ(current.type, graph::GraphType::kPie);
  // Range a is entry 0 of the data ranges, and B1..B3 is column 2, rows 1 to 3.
  EXPECT_EQ(current.data[0], (cells::CellRange{2, 1, 2, 3}));
  // The current graph's own title line takes its slot; the settings' title stays beside it.
  EXPECT_EQ(p.strings.Slot(program::StringSlots::kSecondTitle), "Current");
  EXPECT_EQ(p.strings.Slot(program::StringSlots::kFirstTitle), "From the settings");
  EXPECT_EQ(p.state.Word(st::kGraphCount), 2);
  std::vector<std::string> names;
  graph::GraphSettings zeta;
  // Named graphs travel as cells in a column of their own, whose text carries both the name and
  // the encoded settings. Other cells, such as A1 and B1, are passed over.
  for (const program::ProgramCell& c : program::ListProgramCells(p.state, p.cells, p.texts)) {
    if (c.column != cells::kGraphColumn) continue;
    names.push_back(graph::NamedGraphs::NameOf(c.text));
    if (names.back() == "ZETA") zeta = *graph::NamedGraphs::Decode(c.text);
  }
  // Names are stored in capitals and sorted: zeta was named first in the source but comes out
  // after ALPHA.
  EXPECT_EQ(names, (std::vector<std::string>{"ALPHA", "ZETA"}));
  EXPECT_EQ(zeta.type, graph::GraphType::kBar);
  EXPECT_EQ(zeta.placements[0], graph::Placement::kAbove);
  // "format all" reaches all six ranges, not just range a, which is the only one given data.
  EXPECT_EQ(zeta.formats, (std::array<int16_t, 6>{2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(zeta.legends[0], "\\B1");
  EXPECT_TRUE(zeta.YManual());
  EXPECT_EQ(zeta.y_upper, 250);
  EXPECT_EQ(zeta.x_indicator, 0);
  EXPECT_EQ(zeta.grid_colour, 7);
  EXPECT_EQ(zeta.skip, 2);
  EXPECT_NE(zeta.y_format, graph::kDefaultScaleFormat);
}

// The listing need not repeat the source's wording or order; what counts is that building it gives
// equal state, strings, cells and texts. All four are compared because graph data is spread over
// them: the block in the state, the titles in the strings, and the named graphs among the cells.
TEST(GraphSource, TheListingMakesTheSameProgram) {
  BuiltProgram built;
  SourceError error;
  ASSERT_TRUE(Build(kSource, built, error));
  const std::string listed = ListProgram(built.section, nullptr);
  EXPECT_NE(listed.find("graph name ZETA\n"), std::string::npos) << listed;
  // Graphs listed as raw records or raw bytes could still pass the comparisons below, so these two
  // checks insist on readable graph lines.
  EXPECT_EQ(listed.find("record 797"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("raw state"), std::string::npos) << listed;
  BuiltProgram again;
  ASSERT_TRUE(Build(listed, again, error)) << error.line << ": " << error.message << "\n" << listed;
  EXPECT_EQ(again.section.state, built.section.state);
  EXPECT_EQ(again.section.strings, built.section.strings);
  EXPECT_EQ(again.section.cells, built.section.cells);
  EXPECT_EQ(again.section.texts, built.section.texts);
}

TEST(GraphSource, AStateWithoutAGraphBlockListsBackExactly) {
  // A program made before graphs had their block: the listing says it in raw bytes.
  BuiltProgram built;
  SourceError error;
  ASSERT_TRUE(Build("A1: 1\n", built, error));
  // The block is cleared after the build, in the finished program. If rebuilding the listing put a
  // fresh default block there instead of keeping the zeros, the state comparison would fail.
  for (int i = 0; i < st::kGraphSettingsSize; ++i)
    built.section.state.SetByte(st::kGraphSettings + i, 0);
  const std::string listed = ListProgram(built.section, nullptr);
  BuiltProgram again;
  ASSERT_TRUE(Build(listed, again, error)) << error.message << "\n" << listed;
  EXPECT_EQ(again.section.state, built.section.state);
}

TEST(GraphSource, WrongLinesSayWhatIsWrong) {
  struct Case {
    std::string line;
    const char* message;
  };
  // Several cases sit one step outside a limit: range g after f, skip 0 below 1, a title of 40
  // characters against 39, a legend of 20 against 19, and a name of 16 against 15. The format Q9
  // is quoted back in lower case.
  const Case cases[] = {
      {"graph type donut", "none, line, bar, xy, stacked-bar or pie expected"},
      {"graph range g A1..A2", "a range letter a to f expected"},
      {"graph range a A0", "a cell or range expected"},
      {"graph skip 0", "a skip factor from 1 to 8192 expected"},
      {"graph title first \"" + std::string(40, 'x') + "\"", "a title holds at most 39 characters"},
      {"graph legend a \"" + std::string(20, 'x') + "\"", "a legend holds at most 19 characters"},
      {"graph name A_NAME_OF_16_CHS", "a graph name of 1 to 15 characters expected"},
      {"graph scale z auto", "graph scale x or graph scale y expected"},
      {"graph scale y format Q9", "unknown format \"q9\""},
      {"graph bogus",
       "unknown graph line: type, x, range, labels, placement, format, title, "
       "legend, grid, colour, scale, skip, name or reset expected"},
  };
  for (const Case& c : cases) {
    AppSource source;
    SourceError error;
    // Only ReadSource is called, so these lines must be refused while the text is read, before any
    // program is built.
    EXPECT_FALSE(ReadSource(c.line + "\n", source, error)) << c.line;
    EXPECT_EQ(error.line, 1) << c.line;
    EXPECT_EQ(error.message, c.message) << c.line;
  }
  AppSource source;
  SourceError error;
  // Names are compared without regard to case, so "a" collides with "A", and the message gives the
  // capital form.
  EXPECT_FALSE(ReadSource("graph name A\ngraph name a\n", source, error));
  EXPECT_EQ(error.message, "the graph name A is given twice");
}

}  // namespace
}  // namespace sheetrun::maker
