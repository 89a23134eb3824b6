// System over the memory host: the interpreter is asked for with the return notice, the same
// worksheet is drawn again afterwards and goes on taking keys, and an interpreter that cannot be
// started gives its message.
#include <gtest/gtest.h>

#include "app/MemoryRun.h"

namespace sheetrun::app {
namespace {

constexpr const char* kSource = R"(A1: 'Shell test
input B2..B3
)";

class SystemRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    made_ = new testing::MadeProgram(testing::MadeProgram::Of(kSource));
  }
  static void TearDownTestSuite() { delete made_; }
  void SetUp() override { ASSERT_EQ(made_->error, ""); }
  static testing::MadeProgram* made_;
};
testing::MadeProgram* SystemRun::made_ = nullptr;

TEST_F(SystemRun, TheInterpreterRunsWithTheNoticeAndTheWorksheetComesBack) {
  testing::MemoryRun run(*made_, "{DOWN}{RIGHT}/S42~");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.host->Shell().Commands(), (std::vector<std::string>{""}));
  EXPECT_EQ(run.host->Shell().Notices(),
            (std::vector<std::string>{"Type EXIT [Enter] to return to SHEETRUN"}));
  // Back in READY on the same cell: the entry typed afterwards lands there.
  EXPECT_EQ(run.Row(1), "B2: U (V) 42");
  EXPECT_EQ(run.Row(4).substr(0, 9), "        A");
  EXPECT_EQ(run.Row(25).substr(75), "READY");
}

TEST_F(SystemRun, AnInterpreterThatCannotStartIsReportedAndTheRunGoesOn) {
  testing::MemoryRun run(*made_, "/S");
  run.host->Shell().SetStatus(host::CommandShell::kCouldNotStart);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Row(1), "Error -- Unable to load file: COMMAND.COM");
}

TEST_F(SystemRun, ACommandsOwnExitStatusIsNoFailureToStart) {
  testing::MemoryRun run(*made_, "/S");
  run.host->Shell().SetStatus(127);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Row(1), "A1:  (F) 'Shell test");
}

}  // namespace
}  // namespace sheetrun::app
