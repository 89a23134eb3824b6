// Pipes given to the program as files, while their writer stays open and never writes: the data
// file on the command line, File Import and File # Load each show "Can't open file" with the name
// at once, and the run goes on (a read of such a pipe would wait for ever).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::e2e {
namespace {

class PipeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    { std::ofstream(scratch / "app.src") << "A1: 'Devices\ninput B1..B3\n"; }
    ProgramRun made = RunProgram(SHEETMK_BINARY, {"app.src", "-o", "APP.OVR"}, scratch.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
    for (const char* name : {"pipe.qsf", "pipe.prn", "pipe.dif"}) {
      const std::string path = (scratch / name).string();
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << name;
      int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(fd, 0) << name;
      writers.push_back(fd);
    }
  }
  void TearDown() override {
    for (int fd : writers) close(fd);
  }

  // The screen after the keys, and the program's exit code.
  std::vector<std::string> Screen(const std::string& keys, const std::vector<std::string>& files) {
    std::vector<std::string> arguments = {"--headless",   "--keys",     keys,
                                          "--screen-out", "screen.txt", "APP"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    ProgramRun run = RunProgram(SHEETRUN_BINARY, arguments, scratch.Path());
    EXPECT_EQ(run.exit_code, 0) << run.error_output;
    return ReadLines(scratch / "screen.txt");
  }
  static bool Shows(const std::vector<std::string>& screen, const std::string& text) {
    return std::any_of(screen.begin(), screen.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }

  ScratchDirectory scratch;
  std::vector<int> writers;
};

TEST_F(PipeRun, APipeAsDataFileImportOrDifFileIsRefusedAtOnce) {
  struct Case {
    const char* what;
    std::string keys;
    std::vector<std::string> files;
    const char* name;  // the file the message names
  };
  const Case cases[] = {
      {"data file", "{PAUSE 1}", {"pipe.qsf"}, "\\PIPE.QSF"},
      {"import", "/FIT{ESC}pipe~", {}, "\\PIPE.PRN"},
      {"DIF load", "/F#L{ESC}pipe~", {}, "\\PIPE.DIF"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> screen = Screen(c.keys, c.files);
    ASSERT_FALSE(screen.empty()) << c.what;
    EXPECT_EQ(screen[0].rfind("Can't open file: C:\\", 0), 0u) << c.what << ": " << screen[0];
    EXPECT_NE(screen[0].find(c.name), std::string::npos) << c.what << ": " << screen[0];
    EXPECT_FALSE(Shows(screen, "read-only")) << c.what;
  }
  // After the refused data file the run goes on with the worksheet.
  std::vector<std::string> after = Screen("~{PAUSE 1}", {"pipe.qsf"});
  EXPECT_TRUE(Shows(after, "Devices"));
  EXPECT_FALSE(Shows(after, "Can't open file"));
}

}  // namespace
}  // namespace sheetrun::e2e
