#pragma once
// A whole run of an application for the benchmarks, as sheetrun runs it: the program made in
// memory by the maker, started by app::Runtime over the in-memory host or over real files in a
// directory of its own, and fed its keys in steps. Each step's keys are typed when the program
// waits for a key after the step before, as a person types after seeing the screen; the time of
// a step runs from its keys to the next wait (the work, the screen and all), and the first step
// is the start: start-up, loading and the first screen.
#include <stdlib.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/HostOptions.h"
#include "app/KeyScript.h"
#include "app/Runtime.h"
#include "host/Host.h"
#include "host/linux/LinuxFileSystem.h"
#include "host/memory/MemoryHost.h"
#include "maker/AppSource.h"
#include "maker/ProgramBuilder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/MenuSection.h"
#include "program/ProgramSectionWriter.h"

namespace sheetrun::bench {

// A stand-alone application's image (its menu and program sections, as sheetmk appends them to
// the runner) made from source text; empty when the source does not build.
inline std::string ApplicationImage(std::string_view source_text) {
  maker::AppSource source;
  maker::SourceError error;
  maker::BuiltProgram built;
  if (!maker::ReadSource(source_text, source, error) ||
      !maker::BuildProgram(source, true, built, error)) {
    return {};
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  program::WriteMenuSection(file, built.menus);
  program::WriteProgramSection(file, built.section);
  file.Flush();
  return std::string(bytes->begin(), bytes->end());
}

// The BIOS keyboard of a stepped run. It records when each step began and ended.
class StepKeyboard : public host::Keyboard {
 public:
  using Clock = std::chrono::steady_clock;

  explicit StepKeyboard(std::vector<std::vector<uint16_t>> steps) : steps_(std::move(steps)) {}

  // The start step begins.
  void Start() { began_ = Clock::now(); }

  bool KeyWaiting() override { return !buffer_.empty(); }
  uint16_t ReadKeyWord() override {
    if (buffer_.empty()) return 0;
    const uint16_t word = buffer_.front();
    buffer_.pop_front();
    return word;
  }
  bool StoreKeyWord(uint16_t key_word) override {
    if (buffer_.size() >= host::MemoryKeyboard::kBufferCapacity) return false;
    buffer_.push_back(key_word);
    return true;
  }
  uint8_t ShiftByte() override { return 0; }
  bool WaitForKey(int) override {
    const Clock::time_point now = Clock::now();
    seconds_.push_back(std::chrono::duration<double>(now - began_).count());
    if (next_ == steps_.size()) return false;
    const std::vector<uint16_t>& keys = steps_[next_++];
    buffer_.insert(buffer_.end(), keys.begin(), keys.end());
    began_ = Clock::now();
    return true;
  }

  // The time of each step that ended: the start first, then one for each step of keys.
  const std::vector<double>& Seconds() const { return seconds_; }

 private:
  std::vector<std::vector<uint16_t>> steps_;
  size_t next_ = 0;
  std::deque<uint16_t> buffer_;
  Clock::time_point began_ = Clock::now();
  std::vector<double> seconds_;
};

// The in-memory host with the stepped keyboard, and the real file system in place of the
// in-memory one when a run is given it.
class StepHost : public host::Host {
 public:
  StepHost(std::vector<std::vector<uint16_t>> steps, std::unique_ptr<host::DosFileSystem> files)
      : keys_(std::move(steps)), files_(std::move(files)) {
    memory_.Screen().SetRows(25);
  }

  host::TextScreen& Screen() override { return memory_.Screen(); }
  StepKeyboard& Keys() override { return keys_; }
  host::BreakSignal& Break() override { return memory_.Break(); }
  host::DosFileSystem& Files() override {
    return files_ ? *files_ : static_cast<host::DosFileSystem&>(memory_.Files());
  }
  host::Environment& Env() override { return memory_.Env(); }
  host::Clock& Time() override { return memory_.Time(); }
  host::Speaker& Sound() override { return memory_.Sound(); }
  host::ParallelPrinter& Printers() override { return memory_.Printers(); }
  host::SerialPort& Serial() override { return memory_.Serial(); }
  host::ExpandedMemory& Ems() override { return memory_.Ems(); }
  host::Graphics& Graph() override { return memory_.Graph(); }
  host::CommandShell& Shell() override { return memory_.Shell(); }

  host::MemoryHost& Memory() { return memory_; }

 private:
  host::MemoryHost memory_;
  StepKeyboard keys_;
  std::unique_ptr<host::DosFileSystem> files_;
};

// The key words of a key script ("{CALC}", "5~"); empty for a script that does not parse.
inline std::vector<uint16_t> Keys(std::string_view script) {
  std::vector<uint16_t> words;
  for (const app::ScriptedKey& key : app::ParseKeyScript(script).keys) {
    if (key.kind == app::ScriptedKey::Kind::kKey) words.push_back(key.key_word);
  }
  return words;
}

// A directory of real files for one benchmark, drive C: of its runs; removed at the end.
class RunDirectory {
 public:
  RunDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sheetrun-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~RunDirectory() { std::filesystem::remove_all(path_); }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
  }
  std::unique_ptr<host::DosFileSystem> FileSystem() const {
    return std::make_unique<host::LinuxFileSystem>(std::map<int, std::string>{{3, path_}});
  }

 private:
  std::string path_;
};

// What one run did: its exit code, the time of each step (the start first), its last message,
// and the cells of HostOptions::cells_range at the end, as --cells-out writes them.
struct RunResult {
  int exit_code = 0;
  std::vector<double> seconds;
  std::string failure;
  std::string cells;
};

// Runs the stand-alone application C:\<name>.EXE: `image` is put in memory, or, with a
// directory, is already a file there and every file of the run is a real one. The command tail
// is the application's (a data file name, or nothing); `prepare` sees the run before it starts.
inline RunResult RunSteps(const std::string& name, const std::string* image,
                          const RunDirectory* directory, std::vector<std::vector<uint16_t>> steps,
                          const app::HostOptions& options = {}, std::string_view command_tail = "",
                          const std::function<void(app::Runtime&)>& prepare = {}) {
  auto owned =
      std::make_unique<StepHost>(std::move(steps), directory ? directory->FileSystem() : nullptr);
  StepHost* host = owned.get();
  const std::string path = "C:\\" + name + ".EXE";
  if (image != nullptr) host->Memory().Files().AddFile(path, *image);
  app::Runtime runtime(std::move(owned), nullptr, options, program::BuildSettings{name, false});
  runtime.SetOwnExecutable(path);
  if (prepare) prepare(runtime);
  host->Keys().Start();
  RunResult result;
  result.exit_code = runtime.Run(command_tail);
  result.seconds = host->Keys().Seconds();
  if (result.exit_code != 0) result.failure = runtime.FailureText();
  if (options.cells_range) {
    std::ostringstream cells;
    runtime.WriteCells(cells);
    result.cells = cells.str();
  }
  return result;
}

}  // namespace sheetrun::bench
