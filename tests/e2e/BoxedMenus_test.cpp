// The delivered command menu in the boxed layout of an 80-column screen: the whole bar is on
// panel line 1 and its last item is highlighted where it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

TEST(BoxedMenus, TheCommandBarShowsAndHighlightsEveryItem) {
  ScratchDirectory scratch;
  { std::ofstream(scratch / "boxed.src") << "set interface = boxes\nA1: 'Hello\n"; }
  ASSERT_EQ(RunProgram(SHEETMK_BINARY, {"boxed.src", "-o", "BOXED.OVR"}, scratch.Path()).exit_code,
            0);
  ProgramRun run = RunProgram(
      SHEETRUN_BINARY, {"--headless", "--keys", "/{LEFT}", "--screen-out", "screen.txt", "BOXED"},
      scratch.Path());
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const std::vector<std::string> screen = ReadLines(scratch / "screen.txt");
  ASSERT_EQ(screen.size(), 50u);
  const std::string& bar = screen[0];
  const size_t quit = bar.find(" Quit");
  ASSERT_NE(quit, std::string::npos) << bar;
  ASSERT_LE(quit + 6, 72u) << "the bar keeps to the panel";
  // Two hex digits per column: the highlight covers "Quit" and a blank either side of it.
  const std::string& attributes = screen[25];
  const std::string pointer = attributes.substr(2 * quit, 2);
  for (size_t column = quit; column < quit + 6; ++column) {
    EXPECT_EQ(attributes.substr(2 * column, 2), pointer) << column;
  }
  EXPECT_NE(attributes.substr(2 * (quit - 1), 2), pointer);
  EXPECT_NE(attributes.substr(0, 2), pointer);
}

}  // namespace
}  // namespace sheetrun::e2e
