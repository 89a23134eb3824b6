// Running out of memory when the swap file's disk is full (VMPATH on a drive without room), over
// the memory host: in the worksheet the user is asked to save and the save runs as File Save
// does; while the program is still loading no save can be offered and the run ends with the
// store's message. Every round waits for the user, so a run whose keys run out ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "e2e/E2e.h"
#include "e2e/NumbersWk1.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::app {
namespace {

constexpr const char* kSource = R"(A1: 'Rescue
input B1..B3
)";

constexpr const char* kOutOfMemory = "Out of memory. Press [Enter] and save your data";

class OutOfMemoryRescue : public ::testing::Test {
 protected:
  void SetUp() override {
    { std::ofstream(scratch / "rescue.src") << kSource; }
    e2e::ProgramRun made =
        e2e::RunProgram(SHEETMK_BINARY, {"rescue.src", "-o", "RESCUE.OVR"}, scratch.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
    program = e2e::ReadText(scratch / "RESCUE.OVR");
    { std::ofstream(scratch / "menus.exe"); }
    ASSERT_EQ(
        e2e::RunProgram(SHEETMK_BINARY, {"--append-menus", "menus.exe"}, scratch.Path()).exit_code,
        0);
    menus = e2e::ReadText(scratch / "menus.exe");
  }

  struct Run {
    int exit_code = -1;
    ScreenDump screen;
    std::string cells;
    std::optional<std::string> data_file;  // C:\RESCUE.QSF after the run
    int bells = 0;                         // one with each message
  };
  // A run of RESCUE with four conventional pages, no expanded memory and the swap file on the
  // full drive D:; `files` are put on C: first. `tight`: the memory and disk above, else plenty.
  Run RunRescue(std::string_view keys, const std::map<std::string, std::string>& files,
                bool tight = true) {
    auto owned = std::make_unique<host::MemoryHost>();
    host::MemoryHost* host = owned.get();
    host->Files().AddFile("C:\\SHEETRUN.EXE", menus);
    host->Files().AddFile("C:\\RESCUE.OVR", program);
    for (const auto& [name, bytes] : files) host->Files().AddFile(name, bytes);
    host->Files().AddDrive(4);
    host->Env().Set("VMPATH", "D:\\");
    HostOptions options;
    if (tight) {
      host->Files().SetFreeSpace(4, 0, 32u << 20);
      options.conventional_kb = 64;
      options.ems_kb = 0;
    }
    KeyScript script = ParseKeyScript(keys);
    EXPECT_EQ(script.error, "");
    Runtime runtime(std::move(owned), host, options, program::BuildSettings{}, script.keys);
    runtime.SetOwnExecutable("C:\\SHEETRUN.EXE");
    Run run;
    run.exit_code = runtime.Run("RESCUE");
    run.screen = runtime.FinalScreen();
    std::ostringstream cells;
    runtime.WriteCells(cells);
    run.cells = cells.str();
    run.data_file = host->Files().FileText("C:\\RESCUE.QSF");
    run.bells = static_cast<int>(host->Sound().Tones().size());
    return run;
  }

  // A cell's value as stored ("" for a missing cell), from the cells of a run.
  static std::string Stored(const std::string& cells, const std::string& address) {
    std::istringstream lines(cells);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with(address + ",")) continue;
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
      return fields.size() > 3 ? fields[3] : std::string();
    }
    return {};
  }

  e2e::ScratchDirectory scratch;
  std::string menus;
  std::string program;
  // Combined at C1, these need two cell pages more than four conventional pages leave.
  const std::map<std::string, std::string> big{{"C:\\BIG.WK1", e2e::NumbersWk1(3000)}};
  static constexpr const char* kTypeAndCombine = "{RIGHT}42~{RIGHT}/FCCEbig.wk1~";
  // A message drops the keys typed ahead of it: the keys that answer one come after a pause.
  static constexpr const char* kCancelledRound = "{PAUSE 1}~{ESC}{ESC}{ESC}";
  static constexpr const char* kSavedRound = "{PAUSE 1}~~";
};

TEST_F(OutOfMemoryRescue, TheMessageAsksForASaveAgainUntilTheUserSaves) {
  // Message, save cancelled; message, save cancelled; the message again, and no key left.
  Run run = RunRescue(std::string(kTypeAndCombine) + kCancelledRound + kCancelledRound, big);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.screen.text_rows[0].substr(0, 47), kOutOfMemory);
  EXPECT_EQ(run.bells, 3);
  EXPECT_FALSE(run.data_file.has_value());
}

TEST_F(OutOfMemoryRescue, TheSaveOfTheRescueWritesTheDataFile) {
  Run run = RunRescue(std::string(kTypeAndCombine) + kCancelledRound + kSavedRound, big);
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_TRUE(run.data_file.has_value());
  // The run went on in the worksheet with what it had combined before memory ran out.
  EXPECT_EQ(Stored(run.cells, "B1"), "42");
  EXPECT_EQ(Stored(run.cells, "C1"), "1");
  EXPECT_EQ(Stored(run.cells, "C3000"), "");
  EXPECT_NE(run.screen.text_rows[0].substr(0, 47), kOutOfMemory);
  EXPECT_TRUE(run.screen.text_rows[24].ends_with("READY")) << run.screen.text_rows[24];

  // The saved file holds the typed value and the combined ones.
  Run again = RunRescue("", {{"C:\\RESCUE.QSF", *run.data_file}}, false);
  for (const std::string address : {"B1", "C1", "C100"}) {
    EXPECT_EQ(Stored(again.cells, address), Stored(run.cells, address)) << address;
  }
  EXPECT_EQ(Stored(again.cells, "C100"), "100");
}

TEST_F(OutOfMemoryRescue, WhileTheProgramLoadsTheRunEndsWithTheStoresMessage) {
  // The data file itself does not fit: there is no worksheet yet to save.
  Run fits = RunRescue("{RIGHT}/FCCEbig.wk1~/FS~", big, false);
  ASSERT_TRUE(fits.data_file.has_value());
  const std::string data = *fits.data_file;
  // Keys that would save, were a save offered.
  Run run = RunRescue(kSavedRound, {{"C:\\RESCUE.QSF", data}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.screen.text_rows[0], "Out of memory");
  // Nothing was saved over the file with what had been read of it.
  EXPECT_EQ(run.data_file, data);
}

TEST_F(OutOfMemoryRescue, AFileGetThatRunsOutEndsTheRunAndLeavesTheDataFile) {
  // A data file that fits, then a File Get of one that does not: what memory holds then is part
  // of the other file, and no save is offered that could put it over the data file.
  Run first = RunRescue("{RIGHT}7~/FS~", {}, false);
  ASSERT_TRUE(first.data_file.has_value());
  const std::string data = *first.data_file;
  std::map<std::string, std::string> files = big;
  files["C:\\RESCUE.QSF"] = data;
  Run run = RunRescue(std::string("/FGbig.wk1~") + kSavedRound + "R", files);
  EXPECT_EQ(run.exit_code, 1);
  // One message, the store's own, and the run ended: no save was offered.
  EXPECT_EQ(run.bells, 1);
  EXPECT_TRUE(run.data_file == data) << "the data file was saved over";
}

}  // namespace
}  // namespace sheetrun::app
