/*
 * Checks the commands that erase, format, align, mark and recalculate a range of cells. Format
 * codes are first applied to bare attribute words; the later tests run the commands against a cell
 * store. Answers to menus, range prompts and keys are queued before a command is called, and the
 * hooks write to fixture members, so a test sees both the changed cells and the calls made
 * outward. Many tests also check what must stay unchanged when a cell is protected, secured or of
 * the wrong kind.
 */
#include "commands/RangeCommands.h"

#include <gtest/gtest.h>

#include <vector>

#include "commands/EditFixture.h"
#include "commands/FormatCodes.h"

namespace sheetrun::commands {
namespace {

namespace bios = host::bios;
namespace fc = format_code;
namespace cf = cells::cell_flags;
using cells::AttributeWords;
using cells::CellRange;

TEST(FormatCodes, EachCodeSetsItsBits) {
  struct Case {
    const char* what;
    std::vector<FormatChoice> choices;  // applied in turn to a cell on the global format
    AttributeWords after;
  };
  // In the currency, fixed, comma and percent cases a nonzero number of decimals appears as 0x20
  // plus the number, and zero decimals as 0x80. Currency 2 is 0x8210 | 0x22 = 0x8232, and currency
  // 0 is 0x8210 | 0x80 = 0x8290. The date and time cases are 0x0800 plus the code less 21: 22
  // gives 0x0801 and 30 gives 0x0809.
  const Case cases[] = {
      {"currency 0", {{fc::kCurrency, 0}}, {0, 0, 0x8290}},
      {"currency 2", {{fc::kCurrency, 2}}, {0, 0, 0x8232}},
      {"fixed 0", {{fc::kFixed, 0}}, {0, 0, 0x0080}},
      {"scientific 3", {{fc::kScientific, 3}}, {0, 0, 0x0043}},
      {"comma 1", {{fc::kComma, 1}}, {0, 0, 0x8031}},
      {"percent 1", {{fc::kPercent, 1}}, {0, 0, 0x0421}},
      {"general", {{fc::kGeneral}}, {0, 0x0100, 0x0100}},
      {"+/-", {{fc::kBar}}, {0, 0x1000, 0}},
      {"logical", {{fc::kLogical}}, {0, 0x2000, 0}},
      {"date 1", {{22}}, {0, 0, 0x0801}},
      {"time 4", {{30}}, {0, 0, 0x0809}},
      {"hide", {{fc::kHide}}, {0x0080, 0, 0}},
      {"plus after fixed 2 keeps the fixed format",
       {{fc::kFixed, 2}, {fc::kPlus}},
       {0, 0x0800, 0x0022}},
      {"a main format after hide shows the cell", {{fc::kHide}, {fc::kFixed, 2}}, {0, 0, 0x0022}},
      {"parentheses, then accounting",
       {{fc::kComma, 2}, {fc::kParentheses}, {fc::kAccounting}},
       {0, 0, 0x1032}},
      {"point, zero suppress and blank add",
       {{fc::kFixed, 0}, {fc::kPoint}, {fc::kZeroSuppress}, {fc::kBlank}},
       {0, 0, 0x41A0}},
      {"reset returns to the global format",
       {{fc::kCurrency, 2}, {fc::kHide}, {fc::kReset}},
       {0, 0x0200, 0}},
  };
  for (const Case& c : cases) {
    AttributeWords w{0, 0x0200, 0};  // a cell that uses the window's global format
    // The choices share one set of words, since a later code may add to the earlier bits or clear
    // them. As a cell's words these lose 0x0200 in every case but the reset, even for hide alone.
    for (const FormatChoice& choice : c.choices) ApplyFormatCode(choice, w, true);
    EXPECT_EQ(w, c.after) << c.what;
  }
  AttributeWords global{0, 0x0200, 0};
  ApplyFormatCode({fc::kFixed, 2}, global, false);
  EXPECT_EQ(global, (AttributeWords{0, 0x0200, 0x0022})) << "a window's words keep bit 9";
}

class RangeCommandsTest : public testing::EditFixture {
 protected:
  RangeCommands::Hooks MakeHooks() {
    RangeCommands::Hooks h;
    // Read at the time of the call, so a test can switch to manual recalculation after the
    // commands are built.
    h.recalc_automatic = [this] { return automatic; };
    h.calculate_formula = [this](int c, int r) {
      calculated.push_back({static_cast<int16_t>(c), static_cast<int16_t>(r)});
    };
    // I9 is the one cell that counts as linked; the override test depends on it.
    h.is_link_target = [](int c, int r) { return c == 9 && r == 9; };
    h.refresh_links = [this] { ++refreshes; };
    h.set_default_label_prefix = [this](char p) { prefix = p; };
    return h;
  }
  AttributeWords Words(int c, int r) { return cells.AttributesOf(c, r); }

  screen::WindowSet windows;
  bool no_tab_stops = true;
  bool automatic = true;
  std::vector<cells::CellRef> calculated;
  int refreshes = 0;
  // Starts as 0 so that a prefix set through the hook can be told from none.
  char prefix = 0;
  RangeCommands commands{entry, screen, windows, no_tab_stops, hooks, MakeHooks()};
};

TEST_F(RangeCommandsTest, EraseEmptiesWhatItMayAndSaysOnceWhatItMayNot) {
  Label(1, 1, "text");
  InputCell(1, 2, 12);
  Number(1, 3, 5);  // protected
  FixedLabel(1, 4, "fixed");
  protection.GlobalProtection() = 1;
  ranges = {{1, 1, 1, 4}};
  // Queued beforehand because the message waits for Enter inside the call to Erase.
  Type({bios::kEnter});
  EXPECT_EQ(commands.Erase(), 1);
  EXPECT_EQ(Row(1), "Protected cell");
  EXPECT_EQ(Beeps(), 1) << "shown once";
  EXPECT_EQ(Shown(1, 1), "text") << "a protected label stays";
  EXPECT_EQ(Shown(1, 2), "") << "the input cell reads as empty";
  // The input cell is emptied and not removed, since removal would also lose the attribute bits
  // that mark it as an input cell.
  EXPECT_TRUE(Exists(1, 2));
  EXPECT_EQ(Words(1, 2).w0 & 0x6000, 0x4000) << "and keeps its attributes";
  EXPECT_EQ(Shown(1, 3), "5");
  EXPECT_EQ(Shown(1, 4), "fixed");

  protection.GlobalProtection() = 0;
  // The same range again with protection off, straight through the eraser and without prompts; now
  // the labels and the number go too.
  const EraseResult erased = commands.Eraser().EraseRange({1, 1, 1, 4});
  EXPECT_FALSE(erased.Refused());
  EXPECT_EQ(Shown(1, 1), "");
  EXPECT_EQ(Shown(1, 3), "");
  EXPECT_EQ(Shown(1, 4), "");
  EXPECT_FALSE(Exists(1, 5)) << "missing cells stay missing";
}

TEST_F(RangeCommandsTest, FormatGivesEveryCellOfTheRangeTheFormat) {
  Number(1, 1, 5);
  FixedLabel(1, 2, "label");
  // Starts at a value other than 0, so the check below proves that success sets it.
  int msg = -1;
  EXPECT_TRUE(commands.FormatRange({fc::kCurrency, 0}, {1, 1, 1, 3}, msg));
  EXPECT_EQ(msg, 0);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(Words(1, r).w2, 0x8290) << r;
  EXPECT_EQ(cells::KindOf(Flags(1, 2)), cells::CellKind::kText) << "the label has its own entry";
  EXPECT_EQ(Text(1, 2), "label");
  EXPECT_EQ(State(1, 3), cells::ValueState::kBlank) << "a created cell reads as empty";
}

TEST_F(RangeCommandsTest, ASecuredFixedLabelKeepsTheRangeUnformatted) {
  Number(1, 1, 5);
  FixedLabel(1, 2, "label");
  protection.SecurityFlags() = entry::security::kConstantAlways;
  int msg = 0;
  EXPECT_FALSE(commands.FormatRange({fc::kFixed, 2}, {1, 1, 1, 2}, msg));
  EXPECT_EQ(msg, entry::kMsgSecuredCell);
  // The number stands before the secured label, yet it has no format either: the whole range must
  // be checked before the first cell is changed.
  EXPECT_EQ(Words(1, 1).w2, 0);
}

TEST_F(RangeCommandsTest, AFullAttributeTableRefusesTheFormatAndChangesNothing) {
  // 256 sets in use, each by a cell of its own.
  for (int i = 0; i < 256; ++i) {
    Number(2, i + 1, i);
    // Each pass makes a different set, with i as its third word, and gives it to a cell so that it
    // is in use. FindCell must come before SetCellAttributes, which works on the found cell.
    const int index = store.FindOrAddAttributes(0, 0x0200, static_cast<uint16_t>(i));
    ASSERT_GE(index, 0) << i;
    ASSERT_TRUE(store.FindCell(2, i + 1));
    store.SetCellAttributes(index);
  }
  const std::vector<AttributeWords> before = {Words(2, 1), Words(2, 2)};
  int msg = 0;
  // The format cannot reuse a set made above: those keep 0x0200 in the second word, and a main
  // format clears it in a cell.
  EXPECT_FALSE(commands.FormatRange({fc::kFixed, 3}, {2, 1, 2, 2}, msg));
  EXPECT_EQ(reporter.shown, (std::vector<int>{9})) << "Attribute Table overflow, shown";
  EXPECT_TRUE(reporter.ended.empty()) << "the program goes on";
  EXPECT_EQ(Words(2, 1), before[0]);
  EXPECT_EQ(Words(2, 2), before[1]);
}

TEST_F(RangeCommandsTest, LabelChangesTheTextCellsOnly) {
  Number(1, 1, 5);
  Label(1, 2, "left");
  FixedLabel(1, 3, "fixed");
  const AttributeWords number = Words(1, 1);
  EXPECT_TRUE(commands.LabelRange(2, {1, 1, 1, 3}));
  EXPECT_EQ(Words(1, 1), number) << "a number cell is left";
  EXPECT_EQ(cells.PrefixOf(1, 2), '^');
  EXPECT_EQ(cells.PrefixOf(1, 3), '^');
  // Unlike a format, a new alignment leaves the fixed label inline.
  EXPECT_EQ(cells::KindOf(Flags(1, 3)), cells::CellKind::kInlineText);

  choices = {3};
  EXPECT_EQ(commands.GlobalLabel(), 1);
  // Choice 3 of the global menu gives the same prefix as code 2 does for a range, so the two
  // numberings must not be mixed.
  EXPECT_EQ(prefix, '^');
}

TEST_F(RangeCommandsTest, TabStopsModAndTheirBits) {
  Number(1, 1, 5);
  FixedLabel(1, 2, "fixed");
  Number(1, 3, 7);
  ASSERT_TRUE(cells.ChangeFlags(1, 3, cf::kFormula, 0));
  EXPECT_TRUE(commands.TabRange(true, {1, 1, 1, 2}));
  EXPECT_EQ(Words(1, 1).w0 & 0x0100, 0x0100);
  // The fixed label has its tab stop in the cell flags, while the number has it in its first
  // attribute word.
  EXPECT_EQ(Flags(1, 2) & 0x0004, 0x0004);
  EXPECT_TRUE(commands.TabRange(false, {1, 1, 1, 2}));
  EXPECT_EQ(Words(1, 1).w0 & 0x0100, 0);

  EXPECT_TRUE(commands.ModifyRange(0x6000, {1, 1, 1, 3}));
  EXPECT_EQ(Words(1, 1).w0 & 0x6000, 0x6000) << "periods";
  EXPECT_EQ(Words(1, 3).w0 & 0x6000, 0) << "a formula cell is left";

  choices = {1};
  ranges = {{1, 1, 1, 1}};
  EXPECT_EQ(commands.TabStops(), 1);
  // The flag starts as true and is shared with the command, so setting a tab stop has to clear it
  // here.
  EXPECT_FALSE(no_tab_stops) << "Tab looks for tab stops again";
}

TEST_F(RangeCommandsTest, DeOvrGivesTheFormulasBack) {
  Number(1, 1, 5);
  Number(9, 9, 6);
  for (const auto& [c, r] : {std::pair{1, 1}, std::pair{9, 9}})
    ASSERT_TRUE(cells.ChangeFlags(c, r, cf::kFormula | cf::kOverride, 0));
  automatic = false;
  // The result tells whether a linked cell was among the overrides. This call does not refresh the
  // links itself, as the count is still just 1 after the menu command at the end.
  EXPECT_TRUE(commands.RemoveOverridesIn({1, 1, 9, 9})) << "I9 is linked";
  EXPECT_EQ(Flags(1, 1) & cf::kOverride, 0);
  EXPECT_EQ(calculated.size(), 2u) << "manual recalculation computes them at once";
  ranges = {{1, 1, 1, 1}};
  // The call above has removed the override, so it is set again for the menu command to find.
  ASSERT_TRUE(cells.ChangeFlags(1, 1, cf::kOverride, 0));
  EXPECT_EQ(commands.RemoveOverrides(), 1);
  EXPECT_EQ(wholesale, 1) << "no link among them: the change state is 99";
  ranges = {{9, 9, 9, 9}};
  ASSERT_TRUE(cells.ChangeFlags(9, 9, cf::kOverride, 0));
  EXPECT_EQ(commands.RemoveOverrides(), 1);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(RangeCommandsTest, EscapesGoBackAMenu) {
  // No range is queued, which the prompt takes as Esc. A finished command returns 1, and one left
  // by Esc returns 0 here.
  EXPECT_EQ(commands.Erase(), 0);
  choices = {0};
  EXPECT_EQ(commands.Format(), 0);
  choices = {-1};
  EXPECT_EQ(commands.Label(), -1);
  choices = {2};  // Mod Blank, then Esc at the range: the menu again, then Esc
  EXPECT_EQ(commands.Modify(), 0);
  EXPECT_EQ(menus_seen.back(), RangeCommands::kModifyMenu);
}

TEST_F(RangeCommandsTest, GlobalFormatChangesTheWindowsWords) {
  choices = {fc::kGeneral};
  EXPECT_EQ(commands.GlobalFormat(), 1);
  const screen::WorksheetWindow& w = windows.Current();
  // Only this bit is tested, because a window's words keep bit 9 as well.
  EXPECT_EQ(w.global_format_a & 0x0100, 0x0100);
  EXPECT_EQ(w.global_format_b, 0x0100);
}

}  // namespace
}  // namespace sheetrun::commands
