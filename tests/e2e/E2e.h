#pragma once
// Running the built programs as a user would: a scratch directory per test, the program started
// there with arguments, its exit code, what it wrote to stderr and the files it left.
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace sheetrun::e2e
