// The status line's indicators, legends and texts, and the mode word.
#include "screen/StatusLine.h"

#include <gtest/gtest.h>

#include "host/Keyboard.h"
#include "screen/DisplayFixture.h"

namespace sheetrun::screen {
namespace {

using testing::DisplayTest;

class StatusLineTest : public DisplayTest {
 protected:
  void SetUp() override { display.RedrawScreen(); }
  std::string Line() { return Chars(25); }
};

TEST_F(StatusLineTest, EachIndicatorAtItsColumn) {
  struct Case {
    void (*set)(DisplayInputWords&);
    int column;
    const char* text;
  };
  // The sign of file_save_mode and of combine_mode picks between two words at the same column: -1
  // gives ALL or SUB, 1 gives BOTH or ADD.
  const Case cases[] = {
      {[](auto& i) { i.overwrite_mode = true; }, 3, "OVR"},
      {[](auto& i) { i.end_pending = true; }, 7, "END "},
      {[](auto& i) { i.file_save_mode = -1; }, 11, "ALL"},
      {[](auto& i) { i.file_save_mode = 1; }, 11, "BOTH"},
      {[](auto& i) { i.combine_mode = -1; }, 16, "SUB"},
      {[](auto& i) { i.combine_mode = 1; }, 16, "ADD"},
      {[](auto& i) { i.shift_byte = host::kScrollLock; }, 20, "SCR"},
      {[](auto& i) { i.shift_byte = host::kNumLock; }, 24, "NUM"},
      {[](auto& i) { i.shift_byte = host::kCapsLock; }, 28, "CAP"},
      {[](auto& i) { i.macro_running = true; }, 32, "CMD"},
      {[](auto& i) { i.calc_pending = true; }, 36, "CALC"},
      {[](auto& i) { i.read_only = true; }, 41, "RO"},
  };
  for (const Case& c : cases) {
    // Clearing the words drops the indicator of the case before, so the expected line holds a
    // single indicator beside READY.
    inputs = {};
    c.set(inputs);
    display.DrawStatusLine();
    std::string expected(75, ' ');
    // Columns count from 1 and string positions from 0. As many blanks are replaced as the text is
    // long, so the string stays at 75: CALC at column 36 takes positions 35 to 38, and READY still
    // starts at column 76.
    expected.replace(static_cast<size_t>(c.column - 1), std::string_view(c.text).size(), c.text);
    expected += "READY";
    EXPECT_EQ(Line(), expected) << c.text;
    EXPECT_EQ(AttributeAt(25, c.column), Slot(kStatusLine)) << c.text;
  }
  inputs = {};
  display.DrawStatusLine();
  EXPECT_EQ(Line(), std::string(75, ' ') + "READY");
  // With no indicator on, the mode word keeps its own colour slot while the empty part of the line
  // falls back to the normal text slot.
  EXPECT_EQ(AttributeAt(25, 76), Slot(kModeWord));
  EXPECT_EQ(AttributeAt(25, 1), Slot(kNormalText));
}

TEST_F(StatusLineTest, ModeWordsRightAlignedAndReplacedByTheIndicatorText) {
  struct Case {
    int mode;
    const char* indicator;
    const char* tail;
    int slot;
  };
  // Each tail is the 11 characters of columns 70 to 80. A quoted indicator is shown without its
  // quotes, and in wait mode it takes the mode word slot instead of the error slot; a pair of
  // quotes alone blanks the word.
  const Case cases[] = {
      {kWaitMode, "", "       WAIT", kErrorMessage},
      {kPointMode, "", "      POINT", kModeWord},
      {kEditMode, "", "       EDIT", kModeWord},
      {kMenuMode, "", "       MENU", kModeWord},
      {kFindMode, "", "       FIND", kModeWord},
      {3, "", "      READY", kModeWord},
      {kMenuMode, "CHOOSE", "     CHOOSE", kModeWord},
      {kWaitMode, "\"LOAN\"", "       LOAN", kModeWord},
      {kReadyMode, "\"\"", "           ", kNormalText},  // a blank indicator
  };
  for (const Case& c : cases) {
    display.panel_texts.indicator = c.indicator;
    display.DrawModeIndicator(kPointMode);  // a longer word first: the next one clears it
    display.DrawModeIndicator(c.mode);
    EXPECT_EQ(Chars(25, 70, 11), c.tail) << c.mode << " " << c.indicator;
    EXPECT_EQ(AttributeAt(25, 80), Slot(c.slot)) << c.mode << " " << c.indicator;
    // The mode number follows the call even when an indicator text hides the word for it.
    EXPECT_EQ(display.ModeNo(), c.mode);
  }
}

TEST_F(StatusLineTest, LongIndicatorStartsAtColumnOneAndIsCut) {
  display.panel_texts.indicator = std::string(90, 'x');
  display.DrawModeIndicator(kReadyMode);
  EXPECT_EQ(Line(), std::string(80, 'x'));
}

TEST_F(StatusLineTest, ModeWordOnTopGoesToPanelLineOne) {
  display.switches.mode_on_top = -1;
  display.RedrawScreen();
  EXPECT_EQ(Chars(1, 76, 5), "READY");
  EXPECT_EQ(Line(), std::string(80, ' '));
  display.DrawModeIndicator(kMenuMode);
  // MENU ends at column 80 and so starts at 77. The blank at column 76 shows that the R of the
  // longer READY was cleared.
  EXPECT_EQ(Chars(1, 75, 6), "  MENU");
  EXPECT_EQ(AttributeAt(1, 75), Slot(kTitleLine));
}

TEST_F(StatusLineTest, FirstHeldShiftKeyShowsItsLegend) {
  display.panel_texts.legend_alt = "Alt: |Loan menu|";
  display.panel_texts.legend_shift = "Shift legend";
  inputs.shift_byte = host::kAlt | host::kLeftShift;
  display.DrawStatusLine();
  // The part between bars is centred on the whole line: 80 less 9 leaves 71, split as 36 before
  // and 35 after, so Loan menu starts at column 37. The legend also takes the place of the mode
  // word.
  EXPECT_EQ(Line(), "Alt: " + std::string(31, ' ') + "Loan menu" + std::string(35, ' '));
  EXPECT_EQ(AttributeAt(25, 1), Slot(kStatusLine));
  // Ctrl is held first and has no legend: the usual line.
  inputs.shift_byte = host::kCtrl | host::kRightShift | host::kNumLock;
  display.DrawStatusLine();
  EXPECT_EQ(Chars(25, 24, 3), "NUM");
  inputs.shift_byte = host::kRightShift;
  display.DrawStatusLine();
  EXPECT_EQ(Chars(25, 1, 13), "Shift legend ");
}

TEST_F(StatusLineTest, StatusTextReplacesTheIndicators) {
  display.panel_texts.status = "Press F1 for help";
  inputs.calc_pending = true;
  display.DrawStatusLine();
  // The text has 17 characters and 63 blanks follow, so both CALC and READY are gone. A later
  // DrawModeIndicator still writes over the end of the line, with MENU at columns 77 to 80.
  EXPECT_EQ(Line(), "Press F1 for help" + std::string(63, ' '));
  display.DrawModeIndicator(kMenuMode);
  EXPECT_EQ(Line(), "Press F1 for help" + std::string(59, ' ') + "MENU");
}

TEST_F(StatusLineTest, SwitchedOffLeavesTheLineBlank) {
  display.switches.status_line_off = -1;
  inputs.calc_pending = true;
  display.RedrawScreen();
  // The switch silences this direct call as well as the redraw.
  display.DrawModeIndicator(kMenuMode);
  EXPECT_EQ(Line(), std::string(80, ' '));
}

}  // namespace
}  // namespace sheetrun::screen
