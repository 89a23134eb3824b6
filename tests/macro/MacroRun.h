#pragma once
// Whole runs of small applications with macros, in this process over the memory host: the source
// is made into a program by the maker, the keys are typed in, and what the run left (its screen,
// its cells, the tones, the files, the shell's commands) is there to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "e2e/E2e.h"
#include "host/memory/MemoryHost.h"
#include "maker/Maker.h"

namespace sheetrun::macro::testing {

struct MacroRunResult {
  int exit_code = -1;
  app::ScreenDump screen;
  // address -> kind, state, value as stored, value as shown
  std::map<std::string, std::vector<std::string>> cells;
  std::vector<host::ToneRecord> tones;
  std::vector<std::string> shell_commands;
  std::map<std::string, std::string> files;  // the C: files asked for, after the run

  std::string Stored(const std::string& address) const {
    auto it = cells.find(address);
    return it == cells.end() || it->second.size() < 3 ? std::string("<none>") : it->second[2];
  }
  std::string Kind(const std::string& address) const {
    auto it = cells.find(address);
    return it == cells.end() || it->second.empty() ? std::string("<none>") : it->second[0];
  }
  std::string State(const std::string& address) const {
    auto it = cells.find(address);
    return it == cells.end() || it->second.size() < 2 ? std::string("<none>") : it->second[1];
  }
  const std::string& Row(int row) const { return screen.text_rows[static_cast<size_t>(row - 1)]; }
  // The mode word at the end of the status line.
  std::string Mode() const {
    const std::string& line = Row(25);
    const size_t last = line.find_last_of(' ');
    return last == std::string::npos ? line : line.substr(last + 1);
  }
};

class MacroRunTest : public ::testing::Test {
 protected:
  using Setup = std::function<void(app::Runtime& runtime, host::MemoryHost& host)>;

  // Makes the program and runs it with the keys; `setup` sees the run before it starts.
  MacroRunResult Run(const std::string& source, const std::string& keys, const Setup& setup = {},
                     const std::vector<std::string>& files_after = {}, const Setup& inspect = {}) {
    const std::string program = Make(source);
    auto owned = std::make_unique<host::MemoryHost>();
    host::MemoryHost* host = owned.get();
    host->Files().AddFile("C:\\SHEETRUN.EXE", Menus());
    host->Files().AddFile("C:\\APP.OVR", program);
    for (const auto& [name, bytes] : files_before) host->Files().AddFile(name, bytes);
    app::KeyScript script = app::ParseKeyScript(keys);
    EXPECT_EQ(script.error, "") << keys;
    app::Runtime runtime(std::move(owned), host, app::HostOptions{}, program::BuildSettings{},
                         script.keys);
    runtime.SetOwnExecutable("C:\\SHEETRUN.EXE");
    if (setup) setup(runtime, *host);
    MacroRunResult result;
    result.exit_code = runtime.Run("APP");
    result.screen = runtime.FinalScreen();
    if (result.screen.text_rows.size() < 25) result.screen.text_rows.resize(25);
    std::ostringstream cells;
    runtime.WriteCells(cells);
    std::istringstream lines(cells.str());
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
      std::vector<std::string> fields = SplitCsv(line);
      if (fields.empty()) continue;
      const std::string address = fields.front();
      fields.erase(fields.begin());
      result.cells[address] = fields;
    }
    if (inspect) inspect(runtime, *host);
    result.tones = host->Sound().Tones();
    result.shell_commands = host->Shell().Commands();
    for (const std::string& name : files_after) {
      if (std::optional<std::string> text = host->Files().FileText(name))
        result.files[name] = *text;
    }
    return result;
  }

  // Files put on C: before the next run.
  std::map<std::string, std::string> files_before;

 private:
  std::string Make(const std::string& source) {
    const std::filesystem::path src = scratch_ / "app.src";
    const std::filesystem::path out = scratch_ / "APP.OVR";
    { std::ofstream(src) << source; }
    std::ostringstream stdout_text;
    std::ostringstream stderr_text;
    const int made = maker::MakerMain({src.string(), "-o", out.string()}, SHEETMK_BINARY,
                                      stdout_text, stderr_text);
    EXPECT_EQ(made, 0) << stderr_text.str();
    return e2e::ReadText(out);
  }

  std::string Menus() {
    const std::filesystem::path runner = scratch_ / "menus.exe";
    if (!std::filesystem::exists(runner)) {
      { std::ofstream(runner) << ""; }
      std::ostringstream ignored;
      EXPECT_EQ(
          maker::MakerMain({"--append-menus", runner.string()}, SHEETMK_BINARY, ignored, ignored),
          0);
    }
    return e2e::ReadText(runner);
  }

  static std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted) {
        if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else if (c == '"') {
          quoted = false;
        } else {
          field += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == ',') {
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    fields.push_back(field);
    return fields;
  }

  e2e::ScratchDirectory scratch_;
};

}  // namespace sheetrun::macro::testing
