// The swap file of a run with little memory, on real files: the run moves to its data file's
// directory, makes "VM.TMP" there and goes back to where it started at the end; what it removes
// then is its own file, never a file of the user's under the same name where it started, and a
// link planted at the name is stepped over, not followed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "e2e/E2e.h"
#include "e2e/NumbersWk1.h"

namespace sheetrun::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 3000;

// VMPATH of the person running the tests must not move the swap file elsewhere.
class WithoutVmPath {
 public:
  WithoutVmPath() {
    if (const char* value = std::getenv("VMPATH")) saved_ = value;
    unsetenv("VMPATH");
  }
  ~WithoutVmPath() {
    if (saved_) setenv("VMPATH", saved_->c_str(), 1);
  }
  WithoutVmPath(const WithoutVmPath&) = delete;
  WithoutVmPath& operator=(const WithoutVmPath&) = delete;

 private:
  std::optional<std::string> saved_;
};

std::set<std::string> Names(const fs::path& directory) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class SwapFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(start);
    fs::create_directory(data);
    { std::ofstream(start / "swap.src") << "A1: 'Swap\n"; }
    ProgramRun made = RunProgram(SHEETMK_BINARY, {"swap.src", "-o", "SWAP.OVR"}, start);
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
    { std::ofstream(data / "data.wk1", std::ios::binary) << NumbersWk1(kRows); }
  }

  // Started in a/ with the data file in b/: 3000 cells and the text pages need more than the
  // four pages of 64 KB, and with no expanded memory the rest go to the swap file.
  ProgramRun RunWithLittleMemory() {
    return RunProgram(SHEETRUN_BINARY,
                      {"--headless", "--conventional-kb", "64", "--ems-kb", "0", "--cells-out",
                       (scratch / "cells.csv").string(), "SWAP", "../b/data.wk1"},
                      start);
  }

  void ExpectEveryCell() {
    const std::vector<std::string> cells = ReadLines(scratch / "cells.csv");
    // The heading, the program's own label in A1, then A2 to A3000 from the file.
    ASSERT_EQ(cells.size(), 1u + kRows);
    EXPECT_TRUE(cells[2].starts_with("A2,number,plain,2,")) << cells[2];
    EXPECT_TRUE(cells.back().starts_with("A3000,number,plain,3000,")) << cells.back();
  }

  WithoutVmPath no_vm_path;
  ScratchDirectory scratch;
  fs::path start = scratch / "a";
  fs::path data = scratch / "b";
};

TEST_F(SwapFileRun, TheRunRemovesItsOwnSwapFileAndNotTheUsersInTheStartDirectory) {
  { std::ofstream(start / "vm.tmp") << "the user's notes"; }
  ProgramRun run = RunWithLittleMemory();
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  ExpectEveryCell();
  EXPECT_EQ(ReadText(start / "vm.tmp"), "the user's notes");
  EXPECT_EQ(Names(start), (std::set<std::string>{"SWAP.OVR", "swap.src", "vm.tmp"}));
  EXPECT_EQ(Names(data), (std::set<std::string>{"data.wk1"}));
}

TEST_F(SwapFileRun, ALinkAtTheSwapNameIsSteppedOverAndLeftAlone) {
  { std::ofstream(start / "notes.txt") << "the user's notes"; }
  fs::create_symlink(start / "notes.txt", data / "vm.tmp");
  fs::create_symlink(scratch / "nothing", data / "VM1.TMP");
  ProgramRun run = RunWithLittleMemory();
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  ExpectEveryCell();
  EXPECT_EQ(ReadText(start / "notes.txt"), "the user's notes");
  EXPECT_FALSE(fs::exists(scratch / "nothing"));
  EXPECT_TRUE(fs::is_symlink(data / "vm.tmp"));
  EXPECT_TRUE(fs::is_symlink(data / "VM1.TMP"));
  // The run's own file, "VM2.TMP", is gone again.
  EXPECT_EQ(Names(data), (std::set<std::string>{"data.wk1", "vm.tmp", "VM1.TMP"}));
}

}  // namespace
}  // namespace sheetrun::e2e
