/*
 * Checks what reaches the memory host's screen when stored display settings are applied and the
 * start screen and loading message are drawn. ApplyDisplaySettings moves the settings block into
 * the Video object, the drawing calls then work through that object, and the tests read back rows,
 * attributes or the Video fields.
 */
#include "start/ProgramScreen.h"

#include <gtest/gtest.h>

#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/memory/MemoryHost.h"
#include "screen/Video.h"

namespace sheetrun::start {
namespace {

namespace so = program::settings_offset;

struct ProgramScreen : ::testing::Test {
  // Declaration order matters: text is built on stack, and video on host and text.
  host::MemoryHost host;
  cells::ValueStack stack;
  cells::TextBuilder text{stack};
  screen::Video video{host.Screen(), host.Graph(), text};
};

TEST_F(ProgramScreen, StartScreenLinesInTheirSlotsAndTheNoticeLast) {
  program::SettingsBlock s = program::SettingsBlock::Delivered();
  ApplyDisplaySettings(video, s, true);
  std::array<std::string, program::kStartScreenLines> lines;
  lines[0] = "{5}Budget";
  lines[2] = "plain";
  // Braces without a slot number are plain text and stay, while the {5} above is taken off and
  // picks a colour.
  lines[3] = "{x}not a slot";
  // Index 24 falls on the same row as the notice, and the notice must win.
  lines[24] = "never shown";
  ShowStartScreen(video, text, lines, "sheetrun notice");
  EXPECT_EQ(host.Screen().RowText(0).substr(0, 6), "Budget");
  EXPECT_EQ(host.Screen().RowAttributes(0).substr(0, 2), "1F") << "slot 5 of the colour table";
  EXPECT_EQ(host.Screen().RowText(2).substr(0, 5), "plain");
  EXPECT_EQ(host.Screen().RowText(3).substr(0, 13), "{x}not a slot");
  EXPECT_EQ(host.Screen().RowText(24).substr(0, 15), "sheetrun notice");
  EXPECT_EQ(stack.Top(), 0);
  ShowLoadingMessage(video, text, 30, 12, " Loading. Please Wait... ");
  // Column and row arguments count from 1, so 30 and 12 land at offset 29 of row 11.
  EXPECT_EQ(host.Screen().RowText(11).substr(29, 25), " Loading. Please Wait... ");
}

TEST_F(ProgramScreen, StoredDisplayFlagsAndRowLimits) {
  program::SettingsBlock s = program::SettingsBlock::Delivered();
  s.SetWord(so::kLastScreenRow, 49);
  s.SetWord(so::kEgaDisplay, -1);
  ApplyDisplaySettings(video, s, false);
  EXPECT_EQ(video.display_flags.ega_display, -1);
  EXPECT_LE(video.last_screen_row, 42) << "50 lines need VGA";
  s.SetWord(so::kEgaDisplay, 0);
  s.SetWord(so::kMonoDisplay, -1);
  ApplyDisplaySettings(video, s, false);
  // The block still asks for last row 49, but with the mono flag set the screen falls back to 24.
  EXPECT_EQ(video.last_screen_row, 24);
  EXPECT_EQ(video.colours[0], s.ColourTableBytes(so::kMonochromeColours)[0]);
}

}  // namespace
}  // namespace sheetrun::start
