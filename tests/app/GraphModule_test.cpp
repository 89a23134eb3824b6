// Graphs in whole runs over the memory host: F10 and View draw the current graph until a key,
// Graph Save writes the PIC file (and a PNG beside it when asked), named graphs are created and
// used from the menu, the ranges follow row insertion, and {GRAPHON}/{GRAPHOFF} show and remove.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/Runtime.h"
#include "e2e/E2e.h"
#include "host/PngImage.h"
#include "host/memory/MemoryHost.h"
#include "program/StateImage.h"

namespace sheetrun::app {
namespace {

constexpr const char* kSalesSource = R"(A1: 'North
A2: 'South
A3: 'East
B1: 10
B2: 20
B3: 15
graph type bar
graph x A1..A3
graph range a B1..B3
graph title first "Sales"
graph name SALES
)";

constexpr uint8_t kPicHeader[17] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44,
                                    0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06};
constexpr host::ToneRecord kBell{1400, 85};

class GraphRun : public ::testing::Test {
 protected:
  void Make(const std::string& source) {
    { std::ofstream(scratch / "app.src") << source; }
    e2e::ProgramRun made =
        e2e::RunProgram(SHEETMK_BINARY, {"app.src", "-o", "APP.OVR"}, scratch.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
    program = e2e::ReadText(scratch / "APP.OVR");
    { std::ofstream(scratch / "menus.exe"); }
    ASSERT_EQ(
        e2e::RunProgram(SHEETMK_BINARY, {"--append-menus", "menus.exe"}, scratch.Path()).exit_code,
        0);
    menus = e2e::ReadText(scratch / "menus.exe");
  }

  // A run of APP with the keys; the host and the run stay for looking at afterwards.
  void Run(std::string_view keys, HostOptions options = {}) {
    auto owned = std::make_unique<host::MemoryHost>();
    host = owned.get();
    host->Files().AddFile("C:\\SHEETRUN.EXE", menus);
    host->Files().AddFile("C:\\APP.OVR", program);
    for (const auto& [name, bytes] : files) host->Files().AddFile(name, bytes);
    if (free_bytes) host->Files().SetFreeSpace(3, *free_bytes, 1 << 20);
    host->Graph().SetPictureSink([this](host::GraphMode mode, int width, int height,
                                        std::span<const uint8_t> pixels) {
      shown.push_back({mode, width, height, std::vector<uint8_t>(pixels.begin(), pixels.end())});
    });
    KeyScript script = ParseKeyScript(keys);
    ASSERT_EQ(script.error, "");
    runtime = std::make_unique<Runtime>(std::move(owned), host, options, program::BuildSettings{},
                                        script.keys);
    runtime->SetOwnExecutable("C:\\SHEETRUN.EXE");
    EXPECT_EQ(runtime->Run("APP"), 0);
  }

  // The bytes of a file of the memory host; nothing when it is missing.
  std::optional<std::string> File(const std::string& name) {
    host::OpenResult r = host->Files().Open(name, host::DosAccess::kRead, host::DosShare::kDenyNone,
                                            host::DosDisposition::kOpenExisting);
    if (!r.file) return std::nullopt;
    std::string bytes(static_cast<size_t>(r.file->Size()), '\0');
    r.file->Read(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    return bytes;
  }
  std::vector<std::string> Files() {
    std::vector<host::DirectoryEntry> entries;
    host->Files().FindFiles("C:\\*.*", 0, entries);
    std::vector<std::string> names;
    for (const host::DirectoryEntry& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  int Bells() const {
    int n = 0;
    for (const host::ToneRecord& t : host->Sound().Tones()) n += t == kBell ? 1 : 0;
    return n;
  }
  std::string Screen() const {
    std::string text;
    for (const std::string& row : runtime->FinalScreen().text_rows) text += row + "\n";
    return text;
  }
  GraphModule& Graph() { return runtime->Worksheet().Graph(); }

  struct Shown {
    host::GraphMode mode;
    int width, height;
    std::vector<uint8_t> pixels;
  };
  e2e::ScratchDirectory scratch;
  std::string program;
  std::string menus;
  std::map<std::string, std::string> files;
  std::optional<uint64_t> free_bytes;
  host::MemoryHost* host = nullptr;
  std::unique_ptr<Runtime> runtime;
  std::vector<Shown> shown;
};

TEST_F(GraphRun, F10ShowsTheGraphUntilAKeyThenTheWorksheet) {
  Make(kSalesSource);
  Run("{F10}x");
  ASSERT_EQ(shown.size(), 1u);
  // The memory host's screen has 50 lines: the display is VGA.
  EXPECT_EQ(shown[0].mode, host::GraphMode::kVga);
  EXPECT_EQ(shown[0].width, 640);
  EXPECT_EQ(shown[0].height, 480);
  EXPECT_EQ(shown[0].pixels[static_cast<size_t>(240 * 640 + 91)], 15) << "the plot's left edge";
  EXPECT_EQ(host->Graph().Mode(), host::GraphMode::kText);
  EXPECT_FALSE(Graph().GraphShown());
  // The key that ended the graph was taken by it, not typed into a cell.
  EXPECT_EQ(runtime->FinalScreen().text_rows[0].substr(0, 4), "A1: ");
  EXPECT_EQ(runtime->FinalScreen().text_rows[1].find('x'), std::string::npos);
  EXPECT_EQ(Bells(), 0);
}

TEST_F(GraphRun, AGraphWithoutATypeOnlyBeeps) {
  Make("A1: 1\n");
  Run("{F10}/GV");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Bells(), 2);
  EXPECT_EQ(host->Graph().Mode(), host::GraphMode::kText);
}

TEST_F(GraphRun, SaveWritesThePicFileAndNothingForAGraphThatCannotBeDrawn) {
  Make(kSalesSource);
  Run("/GSsales~RGSnone~Q");
  std::optional<std::string> pic = File("C:\\SALES.PIC");
  ASSERT_TRUE(pic);
  ASSERT_GT(pic->size(), 17u);
  EXPECT_TRUE(std::equal(std::begin(kPicHeader), std::end(kPicHeader), pic->begin()));
  EXPECT_EQ(static_cast<uint8_t>(pic->back()), 0x60);
  EXPECT_NE(pic->find(std::string("\xA8\x00Sales\x00", 8)), std::string::npos);
  // After Reset Graph there is nothing to draw: a beep, and no file is opened.
  EXPECT_FALSE(File("C:\\NONE.PIC"));
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"APP.OVR", "SALES.PIC", "SHEETRUN.EXE"}));
}

TEST_F(GraphRun, AnExistingPicFileIsKeptOnCancelAndReplacedOnReplace) {
  Make(kSalesSource);
  files["C:\\SALES.PIC"] = "old";
  Run("/GSsales~CQ");
  EXPECT_EQ(File("C:\\SALES.PIC"), "old");
  Run("/GSsales~RQ");
  ASSERT_TRUE(File("C:\\SALES.PIC"));
  EXPECT_EQ(File("C:\\SALES.PIC")->substr(0, 2), std::string("\x01\x00", 2));
}

TEST_F(GraphRun, AFullDiskIsReportedOnceAndLeavesNoFile) {
  Make(kSalesSource);
  files["C:\\SALES.PIC"] = "old";
  free_bytes = 100;
  Run("/GSsales~R");
  EXPECT_EQ(File("C:\\SALES.PIC"), "old");
  EXPECT_EQ(Files(), (std::vector<std::string>{"APP.OVR", "SALES.PIC", "SHEETRUN.EXE"}));
  const std::string screen = Screen();
  const size_t at = screen.find("No space left on device");
  EXPECT_NE(at, std::string::npos) << screen;
  EXPECT_EQ(screen.find("No space left on device", at + 1), std::string::npos);
}

TEST_F(GraphRun, APngBesideThePicWhenTheRunIsAskedForIt) {
  Make(kSalesSource);
  HostOptions options;
  options.pic_png = true;
  Run("/GSsales~Q", options);
  ASSERT_TRUE(File("C:\\SALES.PIC"));
  std::optional<std::string> png = File("C:\\SALES.PNG");
  ASSERT_TRUE(png);
  host::RgbImage image;
  ASSERT_TRUE(host::DecodePng(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png->data()), png->size()), image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 350);
  EXPECT_EQ(image.At(91, 175), (host::Rgb{0xFF, 0xFF, 0xFF}));
}

TEST_F(GraphRun, NamedGraphsAreCreatedUsedAndDrawnFromTheMenu) {
  Make(kSalesSource);
  // Reset Graph, then Name Use brings SALES back and draws it at once; a key, and the menu again.
  Run("/GRGNUSALES~xNCcopy~Q");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Graph().Settings().type, graph::GraphType::kBar);
  EXPECT_EQ(Graph().Named().Names(), (std::vector<std::string>{"COPY", "SALES"}));
  const program::StateImage& state = runtime->Worksheet().Loaded().state;
  EXPECT_EQ(state.Word(program::state_offset::kGraphCount), 2);
  EXPECT_EQ(state.Word(program::state_offset::kGraphSettings + 104), 2);  // the type, kept
}

TEST_F(GraphRun, RowInsertionMovesTheRangesOfEveryGraph) {
  Make(kSalesSource);
  Run("");
  // What insertion above row 2 does to every stored address.
  runtime->Worksheet().References().Adjust([](cells::CellRange& r) {
    if (r.first_column == 0) return;
    if (r.first_row >= 2) ++r.first_row;
    if (r.last_row >= 2) ++r.last_row;
  });
  EXPECT_EQ(Graph().Settings().x, (cells::CellRange{1, 1, 1, 4}));
  EXPECT_EQ(Graph().Settings().data[0], (cells::CellRange{2, 1, 2, 4}));
  EXPECT_EQ(Graph().Settings().data[1], cells::CellRange{});
  std::optional<graph::GraphSettings> sales = Graph().Named().Use("SALES");
  ASSERT_TRUE(sales);
  EXPECT_EQ(sales->x, (cells::CellRange{1, 1, 1, 4}));
  // The worksheet state follows, so saved parameters carry the moved ranges.
  const program::StateImage& state = runtime->Worksheet().Loaded().state;
  EXPECT_EQ(state.Word(program::state_offset::kGraphSettings + 6), 4);
}

TEST_F(GraphRun, GraphOnShowsAndKeepsTheGraphUpUntilGraphOff) {
  Make(kSalesSource + std::string("graph reset\n"));
  Run("");
  EXPECT_FALSE(Graph().GraphOn(std::string("NOSUCH"), true));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(Graph().GraphOn(std::string("sales"), false));  // NODISPLAY: current, not shown
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(Graph().GraphOn(std::nullopt, true));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(Graph().GraphShown());
  EXPECT_EQ(host->Graph().Mode(), host::GraphMode::kVga);
  Graph().GraphOff();
  EXPECT_FALSE(Graph().GraphShown());
  EXPECT_EQ(host->Graph().Mode(), host::GraphMode::kText);
}

}  // namespace
}  // namespace sheetrun::app
