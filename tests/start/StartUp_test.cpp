/*
 * Drives complete runs from command tail to exit code and checks the order of the start-up steps,
 * the paths they work out, the error endings and the clean-up. Tests steer a run through the hooks
 * of StartUp, which have to be set before Run because the program has already ended when Run
 * returns. State that exists only during the run, such as the installed break handler, is checked
 * inside the hooks; the rest is checked afterwards.
 */
#include "start/StartUp.h"

#include <gtest/gtest.h>

#include "cells/ValueStack.h"
#include "program/InternalError.h"
#include "start/ForwardingFileSystem.h"
#include "start/StartFixture.h"

namespace sheetrun::start {
namespace {

// Lets the tail "budget" find a program: the name is completed to BUDGET.OVR in the current
// directory, C:\WORK.
void AddProgram(StartFixture& run) {
  run.host.Files().AddFile("C:\\WORK\\BUDGET.OVR", "program");
  run.host.Files().ChangeDirectory("C:\\WORK");
}

TEST(StartUp, InitRunsItsStepsInOrderAndTheMainLoopLast) {
  StartFixture run;
  AddProgram(run);
  // The seed is the time of day in hundredths of a second, here 4953025; the date plays no part.
  run.host.Time().Set(host::DateTime{1991, 5, 17, 13, 45, 30, 25});
  run.start_up.memory_budget = MemoryBudget{256, 1024};
  std::vector<std::string> steps;
  StartUpHooks& hooks = run.start_up.Hooks();
  hooks.seed_random = [&](uint32_t seed) { steps.push_back("seed " + std::to_string(seed)); };
  hooks.detect_enhanced_keyboard = [&] {
    // Break handling must already be in place when the keyboard is looked at.
    EXPECT_TRUE(run.host.Break().Installed());
    steps.push_back("keyboard");
  };
  hooks.size_memory = [&](const MemoryBudget& budget) {
    EXPECT_EQ(budget.conventional_kb, 256);
    EXPECT_EQ(budget.ems_kb, 1024);
    steps.push_back("memory");
  };
  hooks.prepare_formula_tables = [&] {
    // The first cell is set to 1F before the run, so reading 07 here shows that the screen was
    // reset before this step.
    EXPECT_EQ(run.host.Screen().RowAttributes(0).substr(0, 2), "07");
    steps.push_back("formula tables");
  };
  hooks.open_program_file = [&] {
    // Both paths must be complete before the program file is opened.
    EXPECT_EQ(run.paths.start_directory, "C:\\WORK");
    EXPECT_EQ(run.paths.program_file, "C:\\WORK\\BUDGET.OVR");
    steps.push_back("program file");
    return true;
  };
  hooks.main_loop = [&] { steps.push_back("main loop"); };
  run.host.Screen().At(0, 0) = {'X', 0x1F};
  EXPECT_EQ(run.Run("budget"), 0);
  const std::vector<std::string> expected = {
      "seed " + std::to_string(((13 * 60 + 45) * 60 + 30) * 100 + 25),
      "keyboard",
      "memory",
      "formula tables",
      "program file",
      "main loop"};
  EXPECT_EQ(steps, expected);
  EXPECT_TRUE(run.messages.shown.empty());
}

TEST(StartUp, VmPathGetsItsBackslash) {
  struct Case {
    std::optional<std::string> value;
    std::string vm_path;
  } cases[] = {{std::nullopt, ""}, {"", ""}, {"D:\\SWAP", "D:\\SWAP\\"}, {"D:\\", "D:\\"}};
  for (const Case& c : cases) {
    StartFixture run;
    if (c.value) run.host.Env().Set("VMPATH", *c.value);
    // The path must be set even when the tail names no program.
    run.Run("");
    EXPECT_EQ(run.paths.vm_path, c.vm_path);
  }
}

TEST(StartUp, AProgramFileThatDoesNotOpenEndsTheRun) {
  StartFixture run;
  AddProgram(run);
  bool looped = false;
  run.start_up.Hooks().open_program_file = [] { return false; };
  run.start_up.Hooks().main_loop = [&] { looped = true; };
  // A false result is enough to end the run with code 1, before the main loop.
  EXPECT_EQ(run.Run("budget"), 1);
  EXPECT_FALSE(looped);
}

TEST(StartUp, TheCommandTailIsCutAtItsBufferSize) {
  for (size_t blanks : {130u, 140u}) {
    StartFixture run;
    AddProgram(run);
    // With 140 blanks the tail has 150 characters; the first 143 hold only "budget" and blanks, so
    // no data file is named. In the shorter case the name comes out in upper case behind the
    // current directory.
    run.Run("budget" + std::string(blanks, ' ') + "data");
    // 6 + 130 + 4 characters fit into 143; 6 + 140 do not leave room for the name.
    EXPECT_EQ(run.paths.data_file, blanks == 130u ? "C:\\WORK\\DATA" : "") << blanks;
  }
}

// Fails the current directory call for every drive and leaves the other calls to the base class,
// so just this one step goes wrong.
class NoCurrentDirectory : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  host::DosError CurrentDirectory(int, std::string&) override {
    return host::DosError::kInvalidDrive;
  }
};

TEST(StartUp, AnUnreadableStartDirectoryIsAnUnexpectedError) {
  host::MemoryHost memory;
  // Declared before the fixture, which refers to it and so has to be destroyed first.
  NoCurrentDirectory files(memory.Files());
  StartFixture run(program::BuildSettings{}, &files);
  bool parsed = false;
  run.start_up.Hooks().open_program_file = [&] { return parsed = true; };
  EXPECT_EQ(run.Run("budget"), 1);
  EXPECT_EQ(run.messages.shown, std::vector<std::string>{"Unexpected error: INIT 102"});
  EXPECT_FALSE(parsed);
}

TEST(StartUp, AnInternalErrorIsShownAndTheRunEndsInOrder) {
  StartFixture run;
  AddProgram(run);
  run.start_up.Hooks().main_loop = [&] {
    // Leaves a text on the stack, so the error message has to be shown correctly on top of
    // unfinished work.
    run.text.PushText("left over");
    cells::ValueStack::Fail("Push");
  };
  EXPECT_EQ(run.Run("budget"), 1);
  EXPECT_EQ(run.messages.shown, std::vector<std::string>{"Internal error: TEXTBLD Push"});
  // The error ending must take the break handler out just as a normal one does.
  EXPECT_FALSE(run.host.Break().Installed());
}

struct EndProgramTest : ::testing::Test {
  void SetUp() override {
    run.host.Files().AddDirectory("C:\\START");
    run.host.Files().AddDirectory("C:\\ELSEWHERE");
    run.host.Files().AddFile("C:\\START\\BUDGET.OVR", "program");
    run.host.Files().ChangeDirectory("C:\\START");
  }
  StartFixture run;
};

TEST_F(EndProgramTest, PutsEverythingBackAndRunsTheExitActionsLastFirst) {
  std::vector<std::string> actions;
  // Lives outside the hook, so leaving the main loop does not destroy the file object; the closing
  // checked below has to come from the end of the program.
  std::unique_ptr<host::DosFile> kept;
  run.start_up.Hooks().main_loop = [&] {
    kept = run.opener.Open(OpenKind::kUpdate, "C:\\START\\BUDGET.OVR");
    run.end.AddFileCloser([&] { actions.push_back("closer"); });
    run.end.AddExitAction([&] { actions.push_back("first"); });
    run.end.AddExitAction([&] {
      actions.push_back("failing");
      // A throwing action must not stop the ones after it or change the exit code: "first" still
      // runs and the code stays 0.
      throw std::runtime_error("clean-up failed");
    });
    run.end.AddExitAction([&] {
      // Open files are closed before the exit actions run, even though kept still holds its
      // object.
      EXPECT_EQ(run.host.Files().OpenCount("C:\\START\\BUDGET.OVR"), 0);
      actions.push_back("last");
    });
    run.video.colours.Set(screen::kNormalText, 0x1E);
    run.video.HideCursor();
    run.host.Screen().SetCursorPosition(10, 20);
    run.host.Files().ChangeDirectory("C:\\ELSEWHERE");
    // Drives count from 1 for A, so 4 is D. The end has to undo both the directory change on C and
    // the switch of drive.
    run.host.Files().AddDrive(4);
    run.host.Files().SetCurrentDrive(4);
  };
  EXPECT_EQ(run.Run("budget"), 0);
  EXPECT_EQ(actions, (std::vector<std::string>{"closer", "last", "failing", "first"}));
  EXPECT_EQ(run.video.colours[screen::kNormalText], 0x07);
  EXPECT_TRUE(run.host.Screen().CursorVisible());
  EXPECT_EQ(run.host.Screen().CursorRow(), 0);
  EXPECT_EQ(run.host.Screen().CursorColumn(), 0);
  EXPECT_FALSE(run.host.Break().Installed());
  EXPECT_EQ(run.host.Files().OpenCount("C:\\START\\BUDGET.OVR"), 0);
  EXPECT_EQ(run.host.Files().CurrentDrive(), 3);
  EXPECT_EQ(run.path_services.CurrentDirectory(), "C:\\START");
  EXPECT_TRUE(run.end.Ending());
}

// The before-end callback runs ahead of any clearing, so it sees the C in both cases; afterwards
// the C is gone only if screen_drawn was set.
TEST_F(EndProgramTest, ClearsTheScreenOnlyWhenTheProgramHadDrawnIt) {
  for (bool drawn : {false, true}) {
    // Each case needs its own fixture, since a run leaves its ending state and screen behind.
    StartFixture fresh;
    fresh.host.Files().AddFile("C:\\BUDGET.OVR", "program");
    std::string before_end;
    fresh.end.SetBeforeEnd([&] { before_end = fresh.host.Screen().RowText(3).substr(0, 4); });
    fresh.start_up.Hooks().main_loop = [&] {
      fresh.host.Screen().At(3, 0) = {'C', 0x1F};
      fresh.end.screen_drawn = drawn;
    };
    fresh.Run("budget");
    EXPECT_EQ(before_end, "C   ");
    EXPECT_EQ(fresh.host.Screen().At(3, 0).character, drawn ? ' ' : 'C') << drawn;
  }
}

// The counting action runs first, being added last, and then the one that calls End again. If that
// call started the list over, ran would go past 2.
TEST_F(EndProgramTest, AnEndFromInsideTheEndOnlyUnwinds) {
  int ran = 0;
  run.end.AddExitAction([&] {
    ++ran;
    run.end.End();
  });
  run.end.AddExitAction([&] { ++ran; });
  EXPECT_EQ(run.Run("budget"), 0);
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace sheetrun::start
