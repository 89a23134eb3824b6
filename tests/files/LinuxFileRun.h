#pragma once
// Runs of the file layer over real files: a scratch directory mapped as drive D:, a worksheet to
// fill, what another run would read back, and child processes that report by exit code.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/FileRun.h"
#include "host/linux/LinuxFileSystem.h"

namespace sheetrun::files::testing {

namespace stdfs = std::filesystem;

class TempDirectory {
 public:
  TempDirectory() : start_(stdfs::current_path()) {
    std::string pattern = (stdfs::temp_directory_path() / "sheetrun-files-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  // The file system under test makes the directory the working one: the tests after this one
  // get theirs back.
  ~TempDirectory() {
    std::error_code ignored;
    stdfs::current_path(start_, ignored);
    stdfs::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : stdfs::directory_iterator(path_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  stdfs::path start_;
  std::string path_;
};

// D: is the directory.
inline std::unique_ptr<host::LinuxFileSystem> DriveD(const std::string& root) {
  auto fs = std::make_unique<host::LinuxFileSystem>(std::map<int, std::string>{{4, root}});
  fs->SetCurrentDrive(4);
  return fs;
}

// The value of A1 in the file, plain or packed, read as another run would; -1 when it does not
// load.
inline double LoadedA1(const std::string& root, const std::string& name) {
  for (int16_t compatible : {0, -1}) {
    auto fs = DriveD(root);
    FileRun reader(*fs);
    reader.settings.SetWord(program::settings_offset::kCompatibleFiles, compatible);
    if (reader.files.Retrieve(name, LoadRequest{true, CombineMode::kCopy, 1, 1, {}}) != 1) continue;
    const MemoryCell* c = reader.sheet.At(1, 1);
    return c ? c->number : -1;
  }
  return -1;
}

inline void FillSheet(MemoryWorksheet& sheet, double a1, int labels) {
  sheet.Number(1, 1, a1);
  for (int i = 0; i < labels; ++i) sheet.Label(2, i + 1, "row " + std::to_string(i) + " text");
}

// A child process reports through its exit code; nothing of gtest runs in it.
inline int WaitChild(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status)
                           : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace sheetrun::files::testing
