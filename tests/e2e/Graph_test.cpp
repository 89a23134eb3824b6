// Graphs as a user meets them: F10 in a headless run written out with --graph-out, and F10 in a
// real terminal (tmux), where the graph comes as block characters and the worksheet comes back
// on a key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/E2e.h"
#include "host/PngImage.h"

namespace sheetrun::e2e {
namespace {

// SetUp makes SALES.OVR from this text for the fixture's tests. The graph is complete without
// typing: three labels in column A stand against three values in column B. North also serves the
// terminal test as the sign that the worksheet is on the screen.
constexpr const char* kSource = R"(A1: 'North
A2: 'South
A3: 'East
B1: 10
B2: 20
B3: 15
graph type bar
graph x A1..A3
graph range a B1..B3
graph title first "Sales by region"
)";

class GraphE2e : public ::testing::Test {
 protected:
  // The inner braces close the stream, so the text is on disk before sheetmk reads it. A failed
  // ASSERT here keeps the test body from running.
  void SetUp() override {
    { std::ofstream(scratch / "sales.src") << kSource; }
    ProgramRun made = RunProgram(SHEETMK_BINARY, {"sales.src", "-o", "SALES.OVR"}, scratch.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
  }
  // A file that does not decode is recorded with EXPECT, as ASSERT cannot be used in a function
  // that returns a value. Callers therefore ASSERT the size before they read a pixel.
  static host::RgbImage Png(const std::filesystem::path& path) {
    const std::string bytes = ReadText(path);
    host::RgbImage image;
    EXPECT_TRUE(host::DecodePng(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        image))
        << path;
    return image;
  }
  ScratchDirectory scratch;
};

TEST_F(GraphE2e, AHeadlessF10WritesEachGraphShownAsAPng) {
  // Each F10 shows the graph and each x ends it. The first graph takes the given name, the second
  // gets -2 before the extension.
  ProgramRun run =
      RunProgram(SHEETRUN_BINARY,
                 {"--headless", "--graph-out", "graph.png", "--keys", "{F10}x{F10}x", "SALES"},
                 scratch.Path());
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  for (const char* name : {"graph.png", "graph-2.png"}) {
    const host::RgbImage image = Png(scratch / name);
    ASSERT_EQ(image.width, 640) << name;  // the headless screen has 50 lines: VGA
    ASSERT_EQ(image.height, 480) << name;
    EXPECT_EQ(image.At(91, 240), (host::Rgb{0xFF, 0xFF, 0xFF})) << "the plot's left edge";
  }
  // Two showings give two files; a third would mean that the closing key or the end of the run
  // wrote one too.
  EXPECT_FALSE(std::filesystem::exists(scratch / "graph-3.png"));
}

TEST_F(GraphE2e, AGraphOutThatCannotBeWrittenIsReported) {
  ProgramRun run = RunProgram(
      SHEETRUN_BINARY,
      {"--headless", "--graph-out", "no/such/dir/graph.png", "--keys", "{F10}x", "SALES"},
      scratch.Path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("cannot write no/such/dir/graph.png"), std::string::npos)
      << run.error_output;
}

// This runs the built example instead of kSource, so it needs no fixture. If the example is
// absent, copy_file throws and the test fails rather than being skipped.
TEST(SalesExample, ItsGraphsAreOfferedByNameAndDrawnFromTheGraphMenu) {
  ScratchDirectory scratch;
  std::filesystem::copy_file(
      std::filesystem::path(SHEETRUN_BINARY).parent_path() / "examples" / "SALES.OVR",
      scratch / "SALES.OVR");
  // Typed sales for the North, then each named graph from Name Use, each ended by a key.
  ProgramRun run =
      RunProgram(SHEETRUN_BINARY,
                 {"--headless", "--graph-out", "sales.png", "--screen-out", "screen.txt", "--keys",
                  "{DOWN 3}{RIGHT}120~{RIGHT}130~{F10}x/GNUREGIONS~xNUSHARE~xNUSTACK~xNUTREND~x"
                  "NU",
                  "SALES"},
                 scratch.Path());
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  // F10 writes sales.png and the four named graphs write -2 to -5. After each x the Graph menu is
  // back, which is why the next keys start at N without a slash.
  for (const char* name :
       {"sales.png", "sales-2.png", "sales-3.png", "sales-4.png", "sales-5.png"}) {
    EXPECT_TRUE(std::filesystem::exists(scratch / name)) << name;
  }
  const std::vector<std::string> screen = ReadLines(scratch / "screen.txt");
  ASSERT_GE(screen.size(), 3u);
  // The last keys, NU, leave the prompt open so that the screen dump holds the list of names.
  EXPECT_EQ(screen[1], "Graph Name to Use");
  EXPECT_EQ(screen[2], "REGIONS         SHARE           STACK           TREND");
}

// Block characters U+2580 to U+259F, as UTF-8 (E2 96 80 .. E2 96 9F).
int BlockCharacters(const std::string& screen) {
  int n = 0;
  // Stepping by single bytes cannot count a character twice, since E2 is a lead byte and never
  // occurs inside a UTF-8 sequence. Adding 2 to i, rather than subtracting from the size, keeps an
  // empty screen from wrapping around.
  for (size_t i = 0; i + 2 < screen.size(); ++i) {
    const auto a = static_cast<uint8_t>(screen[i]), b = static_cast<uint8_t>(screen[i + 1]),
               c = static_cast<uint8_t>(screen[i + 2]);
    if (a == 0xE2 && b == 0x96 && c >= 0x80 && c <= 0x9F) ++n;
  }
  return n;
}

TEST_F(GraphE2e, InATerminalF10ShowsTheGraphAsBlocksAndAKeyBringsTheWorksheetBack) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  // A socket name with the process id gives this run its own tmux server, so kill-server below
  // leaves other sessions alone.
  const std::string tmux = "tmux -L sheetrun-graph-" + std::to_string(getpid());
  // The sleep keeps the pane open if the program ends early, so its last output can still be
  // captured.
  const std::string command =
      "cd " + scratch.Path().string() + " && " + std::string(SHEETRUN_BINARY) + " SALES; sleep 30";
  ASSERT_EQ(
      std::system((tmux + " new-session -d -x 80 -y 25 -e LANG=C.UTF-8 '" + command + "'").c_str()),
      0);
  // Polls up to 100 times, 50 ms apart, so about 5 seconds plus the captures. The last screen is
  // returned even when the condition was never met, and the checks at the end then fail with that
  // screen as their message.
  auto wait_for = [&](auto done) {
    std::string screen;
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      screen = Output(tmux + " capture-pane -p");
      if (done(screen)) break;
    }
    return screen;
  };
  const std::string worksheet =
      wait_for([](const std::string& s) { return s.find("North") != std::string::npos; });
  std::system((tmux + " send-keys F10").c_str());
  const std::string graph = wait_for([](const std::string& s) { return BlockCharacters(s) > 50; });
  std::system((tmux + " send-keys x").c_str());
  // Both conditions are needed: a screen caught halfway through redrawing could show North with
  // blocks still around it.
  const std::string back = wait_for([](const std::string& s) {
    return s.find("North") != std::string::npos && BlockCharacters(s) == 0;
  });
  // Nothing between the session's start and this line can leave the test early, so the server is
  // stopped even after a wait that ran out.
  std::system((tmux + " kill-server 2>/dev/null").c_str());
  EXPECT_NE(worksheet.find("North"), std::string::npos) << worksheet;
  EXPECT_GT(BlockCharacters(graph), 50) << graph;
  EXPECT_EQ(graph.find("North"), std::string::npos) << graph;
  EXPECT_NE(back.find("North"), std::string::npos) << back;
  EXPECT_EQ(BlockCharacters(back), 0) << back;
}

}  // namespace
}  // namespace sheetrun::e2e
