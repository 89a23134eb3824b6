#pragma once
// A whole run of an application over the memory host: the program is made by sheetmk from a
// source once, put on C: with the runner's menus, and run with scripted keys. The run's objects
// stay for looking inside once the keys have run out.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/Runtime.h"
#include "e2e/E2e.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::app::testing {

// The program file and the runner's menu section made from a source.
struct MadeProgram {
  std::string program;
  std::string menus;
  std::string error;

  static MadeProgram Of(const std::string& source) {
    MadeProgram made;
    e2e::ScratchDirectory scratch;
    { std::ofstream(scratch / "app.src") << source; }
    e2e::ProgramRun run =
        e2e::RunProgram(SHEETMK_BINARY, {"app.src", "-o", "APP.OVR"}, scratch.Path());
    if (run.exit_code != 0) {
      made.error = run.error_output;
      return made;
    }
    made.program = e2e::ReadText(scratch / "APP.OVR");
    { std::ofstream(scratch / "menus.exe"); }
    e2e::RunProgram(SHEETMK_BINARY, {"--append-menus", "menus.exe"}, scratch.Path());
    made.menus = e2e::ReadText(scratch / "menus.exe");
    return made;
  }
};

class MemoryRun {
 public:
  // files: more files for C: (or other drives) before the run.
  MemoryRun(const MadeProgram& made, std::string_view keys,
            const std::map<std::string, std::string>& files = {},
            host::MemoryHostOptions host_options = {}, HostOptions options = {}) {
    auto owned = std::make_unique<host::MemoryHost>(host_options);
    host = owned.get();
    host->Files().AddFile("C:\\SHEETRUN.EXE", made.menus);
    host->Files().AddFile("C:\\APP.OVR", made.program);
    for (const auto& [name, bytes] : files) host->Files().AddFile(name, bytes);
    KeyScript script = ParseKeyScript(keys);
    EXPECT_EQ(script.error, "");
    runtime = std::make_unique<Runtime>(std::move(owned), host, options, program::BuildSettings{},
                                        script.keys);
    runtime->SetOwnExecutable("C:\\SHEETRUN.EXE");
  }

  int Run(std::string_view tail = "APP") {
    exit_code = runtime->Run(tail);
    screen = runtime->FinalScreen();
    return exit_code;
  }
  const std::string& Row(int row) const { return screen.text_rows[static_cast<size_t>(row - 1)]; }
  // Two hexadecimal digits per cell.
  std::string Attributes(int row, int column, int count) const {
    return screen.attribute_rows[static_cast<size_t>(row - 1)].substr(
        static_cast<size_t>(column - 1) * 2, static_cast<size_t>(count) * 2);
  }
  Session& Worksheet() { return runtime->Worksheet(); }

  host::MemoryHost* host = nullptr;
  std::unique_ptr<Runtime> runtime;
  int exit_code = -1;
  ScreenDump screen;
};

}  // namespace sheetrun::app::testing
