// The data file that a run loads at start, over the memory host: a file that cannot be read sends
// the run to the "Enter Data File Name" prompt, and the file named there is the run's data file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Runtime.h"
#include "e2e/E2e.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::app {
namespace {

constexpr const char* kLoanSource = R"(set confirm-quit = yes
set recalculation = manual
A3: 'Amount
input B3
)";

class StartUpLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    { std::ofstream(scratch / "loan.src") << kLoanSource; }
    e2e::ProgramRun made =
        e2e::RunProgram(SHEETMK_BINARY, {"loan.src", "-o", "LOAN.OVR"}, scratch.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
    program = e2e::ReadText(scratch / "LOAN.OVR");
    // The runner reads the menus from its own executable: here a file of only the menu section.
    { std::ofstream(scratch / "menus.exe"); }
    ASSERT_EQ(
        e2e::RunProgram(SHEETMK_BINARY, {"--append-menus", "menus.exe"}, scratch.Path()).exit_code,
        0);
    menus = e2e::ReadText(scratch / "menus.exe");
    // Two data files of the application, B3 8 in one and 9 in the other.
    for (const char* keys : {"{DOWN 2}{RIGHT}8~/FS~", "{DOWN 2}{RIGHT}9~/FS~R"}) {
      e2e::ProgramRun saved =
          e2e::RunProgram(SHEETRUN_BINARY, {"--headless", "--keys", keys, "LOAN"}, scratch.Path());
      ASSERT_EQ(saved.exit_code, 0) << saved.error_output;
      data.push_back(e2e::ReadText(scratch / "loan.qsf"));
      ASSERT_GT(data.back().size(), 0u);
    }
  }

  // A run of LOAN with BAD.QSF as its data file: the whole of BAD.QSF is locked by another
  // handle, so that reading it fails with a device error; GOOD.QSF reads.
  struct Run {
    int exit_code = -1;
    ScreenDump screen;
    std::string cells;
    std::string data_file;
    int critical_errors = 0;
  };
  Run RunWithUnreadableDataFile(std::string_view keys) {
    auto owned = std::make_unique<host::MemoryHost>();
    host::MemoryHost* host = owned.get();
    host->Files().AddFile("C:\\SHEETRUN.EXE", menus);
    host->Files().AddFile("C:\\LOAN.OVR", program);
    host->Files().AddFile("C:\\BAD.QSF", data[0]);
    host->Files().AddFile("C:\\GOOD.QSF", data[1]);
    host::OpenResult holder =
        host->Files().Open("C:\\BAD.QSF", host::DosAccess::kRead, host::DosShare::kDenyNone,
                           host::DosDisposition::kOpenExisting);
    EXPECT_NE(holder.file, nullptr);
    if (holder.file) {
      EXPECT_EQ(holder.file->Lock(0, static_cast<int64_t>(data[0].size())), host::DosError::kNone);
    }
    KeyScript script = ParseKeyScript(keys);
    EXPECT_EQ(script.error, "");
    Runtime runtime(std::move(owned), host, HostOptions{}, program::BuildSettings{}, script.keys);
    runtime.SetOwnExecutable("C:\\SHEETRUN.EXE");
    Run run;
    run.exit_code = runtime.Run("LOAN BAD");
    run.screen = runtime.FinalScreen();
    std::ostringstream cells;
    runtime.WriteCells(cells);
    run.cells = cells.str();
    run.data_file = runtime.Paths().data_file;
    run.critical_errors = host->Files().CriticalErrorCount();
    holder.file.reset();  // before the run's host goes
    return run;
  }

  e2e::ScratchDirectory scratch;
  std::string menus;
  std::string program;
  std::vector<std::string> data;
};

TEST_F(StartUpLoad, AnUnreadableDataFileAsksForAnotherName) {
  Run run = RunWithUnreadableDataFile("");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.screen.text_rows[1], "Enter Data File Name");
  EXPECT_EQ(run.screen.text_rows[2].substr(0, 24), "BAD.QSF         GOOD.QSF");
  EXPECT_EQ(run.critical_errors, 1);

  // The file named there loads, and a start has nothing unsaved for Quit to ask about.
  run = RunWithUnreadableDataFile("good~/QY");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.data_file, "C:\\GOOD.QSF");
  EXPECT_NE(run.cells.find("B3,number,plain,9,"), std::string::npos) << run.cells;
  EXPECT_EQ(run.screen.text_rows[1], "");
  EXPECT_EQ(run.critical_errors, 1);
}

}  // namespace
}  // namespace sheetrun::app
