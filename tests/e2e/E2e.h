#pragma once
// Running the built programs as a user would: a scratch directory per test, the program started
// there with arguments, its exit code, what it wrote to stderr and the files it left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace sheetrun::e2e {

struct ProgramRun {
  int exit_code = -1;
  std::string error_output;
  std::string output;  // what it wrote to standard output
};

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sheetrun-e2e-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream text(ReadText(path));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// Runs `program` with `arguments` in `directory`, without a terminal (stdin from /dev/null).
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::filesystem::path& directory) {
  ProgramRun run;
  std::filesystem::path errors = directory / ".stderr";
  std::filesystem::path printed = directory / ".stdout";
  pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    FILE* in = std::freopen("/dev/null", "r", stdin);
    FILE* err = std::freopen(errors.c_str(), "w", stderr);
    FILE* out = std::freopen(printed.c_str(), "w", stdout);
    if (in == nullptr || err == nullptr || out == nullptr) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.exit_code = WEXITSTATUS(status);
  }
  run.error_output = ReadText(errors);
  run.output = ReadText(printed);
  std::filesystem::remove(errors);
  std::filesystem::remove(printed);
  return run;
}

// What a shell command prints (tmux's capture-pane, say).
inline std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[512];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  pclose(pipe);
  return text;
}

// What a headless run of an application leaves: its exit, the screen (text rows, then attribute
// rows) and the cells as --cells-out writes them.
struct HeadlessSession {
  ProgramRun run;
  std::vector<std::string> screen;
  std::vector<std::string> cells;
};

// PROGRAM.OVR made by sheetmk from `source` in the directory.
inline ProgramRun MakeApplication(const std::filesystem::path& directory,
                                  const std::string& program, const std::string& source) {
  { std::ofstream(directory / (program + ".src")) << source; }
  return RunProgram(SHEETMK_BINARY, {program + ".src", "-o", program + ".OVR"}, directory);
}

// The application run headless with the keys; `options` are host options put before the keys.
inline HeadlessSession RunHeadless(const std::filesystem::path& directory,
                                   const std::string& program, const std::string& keys,
                                   const std::vector<std::string>& options = {}) {
  std::vector<std::string> arguments = {"--headless"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  for (const char* word :
       {"--keys", keys.c_str(), "--screen-out", "screen.txt", "--cells-out", "cells.csv"}) {
    arguments.emplace_back(word);
  }
  arguments.push_back(program);
  HeadlessSession s;
  s.run = RunProgram(SHEETRUN_BINARY, arguments, directory);
  s.screen = ReadLines(directory / "screen.txt");
  s.cells = ReadLines(directory / "cells.csv");
  return s;
}

// The --cells-out line of a cell without its address, "<none>" when the cell is not there.
inline std::string CellLine(const HeadlessSession& s, const std::string& address) {
  for (const std::string& line : s.cells)
    if (line.starts_with(address + ",")) return line.substr(address.size() + 1);
  return "<none>";
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// Whole runs in a scratch directory of their own: applications made there by sheetmk and run
// headless, with the screen padded to its 25 rows.
class ApplicationRunTest : public ::testing::Test {
 protected:
  void Make(const std::string& program, const std::string& source) {
    ProgramRun made = MakeApplication(scratch.Path(), program, source);
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
  }
  HeadlessSession Run(const std::string& program, const std::string& keys) {
    HeadlessSession s = RunHeadless(scratch.Path(), program, keys);
    EXPECT_EQ(s.run.exit_code, 0) << s.run.error_output;
    if (s.screen.size() < 25) s.screen.resize(25);
    return s;
  }
  static std::string Cell(const HeadlessSession& s, const std::string& address) {
    return CellLine(s, address);
  }

  ScratchDirectory scratch;
};

}  // namespace sheetrun::e2e
