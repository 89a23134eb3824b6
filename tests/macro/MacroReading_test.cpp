// How macro text reads as keys: key names and their counts, literal braces, the tones of {BEEP},
// the end of a macro at a cell that is no label, and the start-up macros' order.
#include <gtest/gtest.h>

#include "macro/MacroRun.h"

namespace sheetrun::macro::testing {
namespace {

// \0 types its keys at A1; the cells below A50 are free for the macro.
std::string TypingMacro(const std::string& text) {
  return "name \\0 A50\nA50: '{HOME}" + text + "\n";
}

class MacroReading : public MacroRunTest {};

TEST_F(MacroReading, KeyNamesWithCountsMoveThePointer) {
  struct Case {
    const char* keys;
    const char* cell;  // where "x" landed
  };
  const Case cases[] = {
      {"{DOWN 0}", "A1"},     {"{DOWN -3}", "A1"},  {"{DOWN 40000}", "A2"},
      {"{DOWN}", "A2"},       {"{down}", "A2"},     {"{D 2}", "A3"},
      {"{DOWN 1+2}", "A4"},   {"{DOWN 2.9}", "A3"}, {"{DOWN @NA}", "A2"},
      {"{DOWN \"x\"}", "A2"}, {"{R 2}{L}", "B1"},   {"{RIGHT}{LEFT 2}", "A1"},
  };
  for (const Case& c : cases) {
    MacroRunResult r = Run(TypingMacro(std::string(c.keys) + "x~"), "");
    EXPECT_EQ(r.Stored(c.cell), "x") << c.keys;
  }
}

TEST_F(MacroReading, BracesAndTildesTypeThemselvesOrNothing) {
  MacroRunResult r = Run(TypingMacro("a{}b{{}c{~}d~"), "");
  EXPECT_EQ(r.Stored("A1"), "ab{c~d");
}

TEST_F(MacroReading, BeepSoundsTheToneOfItsRemainder) {
  struct Case {
    const char* item;
    int hz;  // 0: no tone
    bool bell_off;
  };
  const Case cases[] = {
      {"{beep 2}", 3350, false}, {"{BEEP -1}", 3600, false}, {"{BEEP}", 1040, false},
      {"{BEEP 0}", 520, false},  {"{BEEP 7}", 3600, false},  {"{BEEP 1e300}", 520, false},
      {"{BEEP x}", 520, false},  {"{BEEP 2}", 0, true},
  };
  for (const Case& c : cases) {
    std::string source = TypingMacro(std::string(c.item) + "x~");
    if (c.bell_off) source += "set bell-off = yes\n";
    MacroRunResult r = Run(source, "");
    std::vector<int> tones;
    for (const host::ToneRecord& t : r.tones) tones.push_back(t.frequency_hz);
    EXPECT_EQ(tones, c.hz == 0 ? std::vector<int>{} : std::vector<int>{c.hz}) << c.item;
    // The macro went on.
    EXPECT_EQ(r.Stored("A1"), "x") << c.item;
  }
}

TEST_F(MacroReading, AMacroEndsAtACellThatIsNoLabel) {
  // A blank cell below, a number below, and an empty label stepped over.
  MacroRunResult blank = Run("name \\0 A50\nA50: '{LET B1,1}\nA52: '{LET B2,1}\n", "");
  EXPECT_EQ(blank.Stored("B1"), "1");
  EXPECT_EQ(blank.Stored("B2"), "<none>");
  MacroRunResult number = Run("name \\0 A50\nA50: '{LET B1,1}\nA51: 5\nA52: '{LET B2,1}\n", "");
  EXPECT_EQ(number.Stored("B2"), "<none>");
  MacroRunResult empty = Run("name \\0 A50\nA50: '{LET B1,1}\nA51: '\nA52: '{LET B2,1}\n", "");
  EXPECT_EQ(empty.Stored("B2"), "1");
  // Reading goes on through the cells of the macro.
  MacroRunResult cells = Run("name \\0 A50\nA50: '{HOME}ab\nA51: 'c~\n", "");
  EXPECT_EQ(cells.Stored("A1"), "abc");
}

TEST_F(MacroReading, TheStartUpMacrosRunAtThenZeroThenOne) {
  const std::string source =
      "name \\@ A50\nA50: '{LET B1,1}\n"
      "name \\0 A60\nA60: '{LET B2,B1+1}\n"
      "name \\1 A70\nA70: '{LET B3,B2+1}\n";
  MacroRunResult r = Run(source, "");
  EXPECT_EQ(r.Stored("B1"), "1");
  EXPECT_EQ(r.Stored("B2"), "2");
  EXPECT_EQ(r.Stored("B3"), "3");
  // Only the defined ones run; Esc in READY starts "\1" again.
  MacroRunResult esc = Run("name \\1 A70\nA70: '{LET B3,B3+1}\n", "{ESC}{ESC}");
  EXPECT_EQ(esc.Stored("B3"), "3");
}

TEST_F(MacroReading, CharactersBelowThirtyTwoBeepAndAreSkipped) {
  MacroRunResult r = Run("name \\0 A50\nA50 hex: 27 7B 48 4F 4D 45 7D 61 01 62 7E\n", "");
  EXPECT_EQ(r.Stored("A1"), "ab");
  EXPECT_EQ(r.tones.size(), 1u);
}

TEST_F(MacroReading, AnUnknownNameOrAnOpenBraceIsAnErrorOfTheMacro) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"{NOSUCH}", "Error in macro command: A50 {NOSUCH}{LET B9,1}"},
      {"{LET B1,1", "Error in macro command: A50 {LET B1,1{LET B9,1}"},
      {"{LET B1}", "Error in macro command: A50 {LET B1}{LET B9,1}"},
      {"{LET B1,1,2}", "Error in macro command: A50 {LET B1,1,2}{LET B9,1}"},
      {"{LET ZZZ99999,1}", "Target cell is of wrong type: A50 {LET ZZZ99999,1}{LET B9,1}"},
      {"{GRAPHON nosuch}", "Error in macro command: A50 {GRAPHON nosuch}{LET B9,1}"},
      {"{GRAPHON a,b,c}", "Error in macro command: A50 {GRAPHON a,b,c}{LET B9,1}"},
  };
  for (const Case& c : cases) {
    MacroRunResult r = Run(std::string("name \\0 A50\nA50: '") + c.text + "{LET B9,1}\n", "");
    EXPECT_EQ(r.Row(1), c.message) << c.text;
    // The message ended the macro.
    EXPECT_EQ(r.Stored("B9"), "<none>") << c.text;
  }
}

}  // namespace
}  // namespace sheetrun::macro::testing
