// The Graph menu's edits of the settings, and named graphs as records of the cell store.
#include "graph/GraphSettings.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"
#include "commands/RangeNames.h"
#include "graph/GraphEdits.h"
#include "graph/NamedGraphs.h"

namespace sheetrun::graph {
namespace {

using cells::CellRange;

// The first column or row of the range becomes X and the next six at most become A to F. Of nine
// columns, 1 is X, 2 to 7 are A to F, and 8 and 9 are dropped.
TEST(GraphEdits, GroupMakesXAndUpToSixRangesFromOneRange) {
  struct Case {
    const char* what;
    CellRange range;
    GroupOrder order;
    CellRange x;
    std::vector<CellRange> data;  // A, B, ...; the rest cleared
  };
  const Case cases[] = {
      {"A1..D10 columnwise",
       {1, 1, 4, 10},
       GroupOrder::kColumnwise,
       {1, 1, 1, 10},
       {{2, 1, 2, 10}, {3, 1, 3, 10}, {4, 1, 4, 10}}},
      {"nine columns: only A to F",
       {1, 1, 9, 2},
       GroupOrder::kColumnwise,
       {1, 1, 1, 2},
       {{2, 1, 2, 2}, {3, 1, 3, 2}, {4, 1, 4, 2}, {5, 1, 5, 2}, {6, 1, 6, 2}, {7, 1, 7, 2}}},
      {"rowwise", {2, 5, 6, 7}, GroupOrder::kRowwise, {2, 5, 6, 5}, {{2, 6, 6, 6}, {2, 7, 6, 7}}},
      {"a reversed range is normalised",
       {4, 10, 1, 1},
       GroupOrder::kColumnwise,
       {1, 1, 1, 10},
       {{2, 1, 2, 10}, {3, 1, 3, 10}, {4, 1, 4, 10}}},
  };
  for (const Case& c : cases) {
    GraphSettings s;
    // Filled with a range that no case expects, so a data range that GroupRanges forgets to clear
    // shows up in the comparison below.
    s.data.fill({9, 9, 9, 9});
    GroupRanges(s, c.range, c.order);
    EXPECT_EQ(s.x, c.x) << c.what;
    for (size_t n = 0; n < 6; ++n) {
      EXPECT_EQ(s.data[n], n < c.data.size() ? c.data[n] : CellRange{}) << c.what << " " << n;
    }
  }
}

// Each reset works on its own copy of s, so what one item clears cannot hide what another one
// should have kept.
TEST(GraphEdits, ResetsKeepWhatTheirItemLeaves) {
  GraphSettings s;
  s.type = GraphType::kBar;
  s.x = {1, 1, 1, 4};
  s.data[0] = s.labels[0] = {2, 1, 2, 4};
  s.titles = {"one", "two", "x", "y"};
  s.legends[0] = "Plan";
  s.grid_colour = 7;
  s.skip = 3;
  s.y_indicator = 0;

  GraphSettings ranges = s;
  ResetGraph(ranges, reset_item::kRanges);
  EXPECT_EQ(ranges.x, CellRange{});
  EXPECT_EQ(ranges.data[0], CellRange{});
  EXPECT_EQ(ranges.labels[0], CellRange{});
  EXPECT_EQ(ranges.titles, s.titles);  // Reset Ranges keeps the titles and the type
  EXPECT_EQ(ranges.type, GraphType::kBar);

  GraphSettings all = s;
  ResetGraph(all, reset_item::kGraph);
  EXPECT_EQ(all.type, GraphType::kNone);
  EXPECT_EQ(all.titles, (std::array<std::string, 4>{}));
  EXPECT_EQ(all.legends[0], "");
  EXPECT_EQ(all.grid_colour, 0);
  // Skip goes back to 1, not 0.
  EXPECT_EQ(all.skip, 1);
  EXPECT_EQ(all.y_indicator, 0);  // the indicators stay

  GraphSettings options = s;
  ResetGraph(options, reset_item::kOptions);
  EXPECT_EQ(options.type, GraphType::kBar);
  EXPECT_EQ(options.data[0], s.data[0]);
  EXPECT_EQ(options.labels[0], CellRange{});
  EXPECT_EQ(options.titles[GraphSettings::kXTitle], "");

  GraphSettings b = s;
  ResetGraph(b, reset_item::kFirstRange);
  EXPECT_EQ(b.data[0], CellRange{});
  EXPECT_EQ(b.x, s.x);
  // An item that does not exist is answered with false.
  EXPECT_FALSE(ResetGraph(b, 99));
}

TEST(GraphEdits, LegendsFromARangeTextsAndFormats) {
  GraphSettings s;
  // Legends are stored as a backslash and a cell address, not as the cell's text, so they have to
  // be resolved when the graph is drawn.
  LegendsFromRange(s, {2, 1, 2, 6});
  EXPECT_EQ(s.legends,
            (std::array<std::string, 6>{"\\B1", "\\B2", "\\B3", "\\B4", "\\B5", "\\B6"}));
  // 39 characters and a closing zero fill a title's 40 bytes in the block; a legend has 20 bytes,
  // hence 19 characters.
  EXPECT_EQ(CutTitle(std::string(50, 'x')).size(), 39u);
  EXPECT_EQ(CutLegend(std::string(25, 'x')).size(), 19u);
  SetFormat(s, 1, 4);  // Graph, Neither: 4 modulo 4
  EXPECT_EQ(s.formats, (std::array<int16_t, 6>{0, 0, 0, 0, 0, 0}));
  SetFormat(s, 3, 2);  // B, Symbols
  // Item 1 stands for the whole graph, so the ranges begin at 2 and item 3 reaches formats[1].
  // SetPlacement below takes the index itself, counted from 0.
  EXPECT_EQ(s.formats[1], range_format::kSymbols);
  SetColour(s, true);
  SetGrid(s, 3);
  // The grid choice 3 and the colour bit 4 share this field: 3 + 4 = 7. Setting one has to leave
  // the other alone.
  EXPECT_EQ(s.grid_colour, 7);
  SetGrid(s, 4);  // Clear keeps the colour bit
  EXPECT_EQ(s.grid_colour, grid_colour::kColour);
  SetPlacement(s, 2, 5);
  EXPECT_EQ(s.placements[2], Placement::kAbove);
}

TEST(GraphSettingsBlock, EveryFieldSitsAtItsOffset) {
  GraphSettings s;
  s.x = {1, 2, 3, 4};
  s.data[1] = {5, 6, 7, 8};
  s.labels[5] = {9, 10, 11, 12};
  s.type = GraphType::kPie;
  s.formats[2] = 1;
  s.placements[3] = Placement::kLeft;
  s.y_upper = 2.5;
  s.skip = 8192;
  s.y_format = {1, 2, 3};
  s.y_indicator = 0;
  std::array<uint8_t, GraphSettings::kBlockSize> b{};
  s.EncodeBlock(b);
  // Words are stored low byte first.
  auto word = [&](int at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); };
  EXPECT_EQ(word(0), 1);
  EXPECT_EQ(word(6), 4);
  // The data ranges are not stored one after another: all six first columns come first, then the
  // six first rows, last columns and last rows, 12 bytes each. B is the second entry of each
  // group, hence the + 2.
  EXPECT_EQ(word(8 + 2), 5);   // B's first column
  EXPECT_EQ(word(20 + 2), 6);  // B's first row
  EXPECT_EQ(word(32 + 2), 7);
  EXPECT_EQ(word(44 + 2), 8);
  EXPECT_EQ(word(56 + 10), 9);  // F's data-label range
  EXPECT_EQ(word(104), 5);
  EXPECT_EQ(word(108 + 4), 1);
  EXPECT_EQ(word(120 + 6), 3);
  // The double is stored low byte first as well, so its sign and exponent sit in the last two of
  // its eight bytes, just before skip at 166.
  EXPECT_EQ(b[158 + 7], 0x40);  // 2.5: 0x4004000000000000
  EXPECT_EQ(b[158 + 6], 0x04);
  EXPECT_EQ(word(166), 8192);
  EXPECT_EQ(word(174), 1);
  EXPECT_EQ(word(178), 3);
  // Nothing above sets this word: the 1 comes from fresh settings, which tells it apart from the 0
  // stored for y_indicator right after it.
  EXPECT_EQ(word(180), 1);
  EXPECT_EQ(word(182), 0);
  GraphSettings back;
  back.DecodeBlock(b);
  EXPECT_EQ(back, s);
}

// The order of the members matters: names is built from h, and graphs from both, so each has to be
// declared after what it uses.
struct NamedFixture : ::testing::Test {
  cells::testing::StoreHarness h;
  commands::RangeNames names{h.store, h.builder};
  NamedGraphs graphs{h.store, h.builder, names};
};

TEST_F(NamedFixture, CreateUseReplaceAndDelete) {
  GraphSettings s;
  s.type = GraphType::kLine;
  s.titles[0] = "Sales";
  // The longest legend in the last of the six places, so its closing zero is the last byte of the
  // block.
  s.legends[5] = std::string(19, 'L');
  s.data[0] = {2, 1, 2, 9};
  EXPECT_EQ(graphs.Create("sales", s), CreateResult::kCreated);
  EXPECT_EQ(graphs.Create("ACTUAL", s), CreateResult::kCreated);
  // Names are kept in capitals and listed alphabetically, not in the order of creation: SALES was
  // made first.
  EXPECT_EQ(graphs.Names(), (std::vector<std::string>{"ACTUAL", "SALES"}));
  // A second Create of a name replaces it; the count stays.
  s.type = GraphType::kBar;
  EXPECT_EQ(graphs.Create("Sales", s), CreateResult::kReplaced);
  EXPECT_EQ(graphs.Count(), 2);
  std::optional<GraphSettings> used = graphs.Use("SALES");
  ASSERT_TRUE(used);
  // The settings that come back are those of the second Create, with the type Bar.
  EXPECT_EQ(*used, s);
  EXPECT_FALSE(graphs.Use("NOSUCH"));
  EXPECT_EQ(graphs.Create("A_NAME_OF_16_CHS", s), CreateResult::kBadName);
  EXPECT_TRUE(graphs.Delete("actual"));
  EXPECT_FALSE(graphs.Delete("actual"));
  EXPECT_EQ(graphs.Names(), (std::vector<std::string>{"SALES"}));
  graphs.Reset();
  EXPECT_EQ(graphs.Count(), 0);
  EXPECT_TRUE(graphs.Names().empty());
}

TEST_F(NamedFixture, TheRecordIsTheNameThenFourHundredSixtyFourBytes) {
  GraphSettings s;
  s.titles[0] = "T";
  s.legends[0] = "L";
  const std::string record = NamedGraphs::RecordText("AB", s);
  ASSERT_EQ(record.size(), 2u + 464u);
  EXPECT_EQ(record.substr(0, 2), "AB");
  // Titles start at 184 in the block. Four of 40 bytes take 160, which puts the first legend at
  // 344, and six legends of 20 bytes end at 464.
  EXPECT_EQ(record[2 + 184], 'T');
  EXPECT_EQ(record[2 + 184 + 1], '\0');
  EXPECT_EQ(record[2 + 184 + 160], 'L');
  // The name's length is what the record's length leaves, whatever bytes follow it.
  EXPECT_EQ(NamedGraphs::NameOf(record), "AB");
  // A record shorter than the 464 bytes of a block cannot hold one, so Decode returns nothing.
  EXPECT_FALSE(NamedGraphs::Decode(record.substr(0, 100)));
}

TEST_F(NamedFixture, AFullTableRefusesTheCreateAndKeepsWhatItHas) {
  graphs.max_graphs = 2;
  GraphSettings s;
  EXPECT_EQ(graphs.Create("A", s), CreateResult::kCreated);
  EXPECT_EQ(graphs.Create("B", s), CreateResult::kCreated);
  EXPECT_EQ(graphs.Create("C", s), CreateResult::kTableFull);
  EXPECT_EQ(graphs.Create("A", s), CreateResult::kReplaced);  // a known name still may
  EXPECT_EQ(graphs.Names(), (std::vector<std::string>{"A", "B"}));
  // The refusal is told by the return value alone; no error reaches the reporter.
  EXPECT_TRUE(h.reporter.shown.empty());
}

}  // namespace
}  // namespace sheetrun::graph
